// The overlay: typing tips and their "tap" hint, delayed tips, the touch blocker, the finger and the arrow.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/SceneArt.h"
#include "engine/ui/Graphic.h"
#include "framework/localization/Localization.h"
#include "game/tutorial/TutorialAnchors.h"
#include "game/tutorial/TutorialArt.h"
#include "game/tutorial/TutorialFinger.h"
#include "TutorialFixture.h"

namespace {

using game::InteractionFlags;
using game::TutorialFinger;
using game::TutorialWindow;

// The overlay is already open when a test body starts. The helpers read its widgets directly, so
// the names and nesting of those objects matter to these tests.
class TutorialOverlayTest : public tutorialtest::TutorialFixture {
protected:
    TutorialOverlayTest() { overlay->Open(); }
    std::string Shown() const { return overlay->_tipText->text; }
    bool TapHint() const { return overlay->_tapText->gameObject().activeSelf(); }
    // Goes through a holder named after the element to its child called Button. Both must exist,
    // as the result of the lookup is dereferenced at once.
    framework::BaseButton* HudButton(const std::string& element) {
        return hud->gameObject().transform().Find(element + "/Button")->gameObject().GetComponent<framework::BaseButton>();
    }
};

TEST_F(TutorialOverlayTest, ATipTypesAtThirtyMillisecondsACharacterAndATapCompletesIt) {
    // At 30 ms a character, forty characters take 1.2 s, which is 72 frames of 1/60 s; the frame
    // counts below sit on either side of that mark.
    const std::string forty(40, 'x');
    overlay->ShowTip(forty, false);
    EXPECT_TRUE(overlay->IsTipShowed());
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(TapHint());
    overlay->ForceTip();  // the typing started in this very frame: nothing to complete yet
    EXPECT_TRUE(overlay->IsPlayingTipAnim());

    Frames(36);  // 0.6 s: half of it
    EXPECT_NEAR(static_cast<double>(overlay->VisibleCharacters()), 20.0, 1.0);
    EXPECT_TRUE(overlay->IsPlayingTipAnim());
    Frames(34);  // a frame short of 1.2 s
    EXPECT_TRUE(overlay->IsPlayingTipAnim());
    EXPECT_FALSE(TapHint());
    // 73 frames in all, about 1.217 s: one more than the 72 needed, so rounding in the summed time
    // cannot leave the last character out.
    Frames(3);
    EXPECT_EQ(Shown(), forty);
    EXPECT_FALSE(overlay->IsPlayingTipAnim());
    EXPECT_TRUE(TapHint());
    EXPECT_EQ(overlay->_tapText->text, "Tap");

    // The same text again must start typing from nothing. After 6 frames, 0.1 s, about 3 of the 40
    // characters show, and because frames have passed since the start, ForceTip now completes the
    // tip and brings up the hint.
    overlay->ShowTip(forty, false);
    Frames(6);
    EXPECT_LT(overlay->VisibleCharacters(), 40);
    overlay->ForceTip();
    EXPECT_EQ(Shown(), forty);
    EXPECT_FALSE(overlay->IsPlayingTipAnim());
    EXPECT_TRUE(TapHint());
}

TEST_F(TutorialOverlayTest, TypingCountsCharactersNotBytesAndKeepsTagsWhole) {
    struct Case {
        std::string text;
        int characters;
        int shown;
        std::string prefix;
    };
    // The Cyrillic word is 6 characters though 12 bytes in UTF-8. A sprite tag counts as one
    // character, so with the space and two digits the second case has 4. Colour tags count as
    // none, and the opening one appears whole with the letters after it, before the closing one is
    // reached. A < that opens no tag is an ordinary character.
    const Case cases[] = {
        {"Привет", 6, 2, "Пр"},
        {"<sprite name=Soft> 40", 4, 1, "<sprite name=Soft>"},
        {"<color=#FF0000>red</color> end", 7, 2, "<color=#FF0000>re"},
        {"a < b", 5, 3, "a <"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TutorialWindow::CharacterCount(c.text), c.characters);
        overlay->ShowTip(c.text, false);
        // 1.8 frames a character: just past the c.shown-th.
        Frames(static_cast<int>(std::ceil(1.8 * c.shown + 0.1)));
        // For 2 characters the wait is ceil(3.7) = 4 frames, or 66.7 ms: past the second character
        // at 60 ms and short of the third at 90 ms.
        EXPECT_EQ(overlay->VisibleCharacters(), c.shown);
        EXPECT_EQ(Shown(), c.prefix);
    }
}

TEST_F(TutorialOverlayTest, ADelayedTipShowsWithItsFingerAfterItsDelayOfUpdates) {
    overlay->ShowTipWithDelay("intro_tutorial_step_4", 3.0f, {0.0f, -300.0f});
    EXPECT_TRUE(overlay->IsPlayingTipsDelay());
    EXPECT_FALSE(overlay->IsTipShowed());
    EXPECT_FALSE(overlay->_finger->activeSelf());
    // The delay runs on the time handed to UpdateMe, so it is driven directly here. 179 steps make
    // 2.98 s, just under the 3 s asked for.
    for (int i = 0; i < 179; ++i) overlay->UpdateMe(1.0f / 60.0f);
    EXPECT_FALSE(overlay->IsTipShowed());
    // 3 s of frame steps, give or take the rounding of their sum.
    overlay->UpdateMe(1.0f / 60.0f);
    overlay->UpdateMe(1.0f / 60.0f);
    EXPECT_TRUE(overlay->IsTipShowed());
    EXPECT_TRUE(overlay->_finger->activeSelf());
    EXPECT_EQ(overlay->_finger->GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(0.0f, -300.0f));
    EXPECT_TRUE(overlay->IsPlayingTipAnim());
    // Still true with the tip on screen and typing, so this flag does not mean that the tip is yet
    // to come; IsTipShowed tells that.
    EXPECT_TRUE(overlay->IsPlayingTipsDelay());
    EXPECT_EQ(overlay->FullTipText(), framework::Localization::Localized("intro_tutorial_step_4"));

    // Hidden before its time, a delayed tip does not come back later.
    overlay->ShowTipWithDelay("intro_tutorial_step_4", 1.0f, {0.0f, 0.0f});
    overlay->HideAll();
    // 120 steps are 2 s, twice the delay, so a tip that HideAll had failed to cancel would have
    // shown by now.
    for (int i = 0; i < 120; ++i) overlay->UpdateMe(1.0f / 60.0f);
    EXPECT_FALSE(overlay->IsTipShowed());
    EXPECT_FALSE(overlay->IsPlayingTipsDelay());
}

TEST_F(TutorialOverlayTest, TheBlockerSwallowsTouchesAndSwitchesSceneTapsOnlyWhenAsked) {
    int clicks = 0;
    framework::BaseButton* spawn = HudButton("SpawnButton");
    spawn->SetCallback([&] { ++clicks; });
    // The first argument turns the blocker on or off, the second says whether the scene tap flag
    // follows it. With false the HUD button is covered but the flag stays clear.
    overlay->SetTouchBlockerState(true, false);
    Click(spawn);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneTaps));
    overlay->SetTouchBlockerState(true, true);
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreSceneTaps));
    // Clearing the overlay hides the blocker but leaves the scene flags as they are.
    overlay->HideAll();
    EXPECT_FALSE(overlay->IsTouchBlocked());
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreSceneTaps));
    Click(spawn);
    EXPECT_EQ(clicks, 1);
    // HideAll left the flag set, so it takes a call with the second argument true to give scene
    // taps back.
    overlay->SetTouchBlockerState(false, true);
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneTaps));
}

// The fingertip touches the button, and none of the button's texts lies under it.
void ExpectPointsAtButNotOverText(const TutorialFinger& finger, framework::BaseButton& button) {
    // TIP is a point in the finger's own space, so converting it through the finger's transform
    // keeps the check right when the finger is turned round.
    const glm::vec2 tip = finger.gameObject().GetComponent<engine::RectTransform>()->LocalToScreen(TutorialFinger::TIP);
    EXPECT_TRUE(button.gameObject().GetComponent<engine::RectTransform>()->ContainsScreenPoint(tip)) << button.gameObject().name();
    for (engine::Text* text : button.gameObject().GetComponentsInChildren<engine::Text>(false)) {
        // Where the letters are: the laid-out size, centred in the text's box.
        const auto* rt = text->gameObject().GetComponent<engine::RectTransform>();
        // The letters may fill only part of their box, so the smaller of text size and box is
        // taken on each axis: 80 by 20 of text in a box of 300 by 64 gives a half size of 40 by
        // 10.
        const glm::vec2 half = glm::min(text->GetPreferredValues(), rt->rect().size()) * 0.5f;
        const glm::vec2 local = rt->ScreenToLocal(tip) - rt->rect().center();
        EXPECT_FALSE(std::abs(local.x) <= half.x && std::abs(local.y) <= half.y)
            << "the finger covers " << text->gameObject().name() << " of " << button.gameObject().name();
    }
}

TEST_F(TutorialOverlayTest, TheFingerPointsAtAButtonsEdgeAndLeavesItsCaptionReadable) {
    using game::uibuild::Anchored;
    struct Case {
        const char* name;
        glm::vec2 anchor, position, size;
    };
    // A wide bottom button, a low one, and one against the top edge where the finger must turn round.
    for (const Case& c : {Case{"Bottom", {0.5f, 0.0f}, {0.0f, 120.0f}, {330.0f, 200.0f}},
                          Case{"Strip", {0.5f, 0.0f}, {0.0f, 300.0f}, {300.0f, 64.0f}},
                          Case{"Top", {1.0f, 1.0f}, {-75.0f, -60.0f}, {100.0f, 100.0f}}}) {
        engine::GameObject* holder = Anchored(hud->gameObject(), std::string(c.name) + "Holder", c.size, c.anchor, c.position);
        auto* button = game::uibuild::AddButton(*holder, c.name, c.size, {0.0f, 0.0f}, "Button", "spawn");
        TutorialFinger* finger = TutorialFinger::Show(button);
        ASSERT_NE(finger, nullptr) << c.name;
        ExpectPointsAtButNotOverText(*finger, *button);
        const glm::vec2 fingerCentre = finger->gameObject().GetComponent<engine::RectTransform>()->Position();
        const glm::vec2 buttonCentre = button->gameObject().GetComponent<engine::RectTransform>()->Position();
        // Screen y grows upward, so a lower y means a finger below the button. Both sides are
        // booleans: true for Top, false for the other two.
        EXPECT_EQ(fingerCentre.y < buttonCentre.y, std::string(c.name) == "Top") << c.name << ": above unless at the top";
    }
}

TEST_F(TutorialOverlayTest, OneFingerAtATimeRemovedByTheFirstClickOfItsButton) {
    framework::BaseButton* spawn = HudButton("SpawnButton");
    framework::BaseButton* cards = HudButton("CardsButton");
    TutorialFinger* first = TutorialFinger::Show(spawn);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(&first->transform().parent()->gameObject(), &spawn->gameObject());
    ExpectPointsAtButNotOverText(*first, *spawn);

    // This overload takes an element instead of a button and looks for the button inside it: given
    // the holder, it must still settle on cards as its target.
    TutorialFinger* second = TutorialFinger::Show(cards->gameObject().Parent() ? *cards->gameObject().Parent()
                                                                               : cards->gameObject());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(TutorialFinger::CurrentFinger(), second);
    EXPECT_EQ(second->TargetButton(), cards);
    // The replaced finger is switched off at once but has left the hierarchy only after the next
    // frame, so the lookup by name waits for Frames(1).
    EXPECT_FALSE(first->gameObject().activeSelf());
    Frames(1);
    EXPECT_EQ(spawn->gameObject().transform().Find("TutorialFinger"), nullptr);

    Click(spawn);  // not its button
    EXPECT_EQ(TutorialFinger::CurrentFinger(), second);
    Click(cards);
    EXPECT_EQ(TutorialFinger::CurrentFinger(), nullptr);
    Frames(1);
    EXPECT_EQ(cards->gameObject().transform().Find("TutorialFinger"), nullptr);

    // An element without any button gets no finger.
    EXPECT_EQ(TutorialFinger::Show(overlay->_tipsContainer ? *overlay->_tipsContainer : hud->gameObject()), nullptr);
}

TEST_F(TutorialOverlayTest, AnAnchorMarkPlacesTheFingerUnlessAnOffsetIsGivenButAlwaysSetsItsLook) {
    framework::BaseButton* spawn = HudButton("SpawnButton");
    auto* mark = spawn->gameObject().AddComponent<game::CustomTutorialFingerAnchor>();
    mark->Anchor = {40.0f, -10.0f};
    mark->Scale = glm::vec3(-1.0f, 1.0f, 1.0f);
    mark->Rotation = 90.0f;

    TutorialFinger* marked = TutorialFinger::Show(spawn);
    EXPECT_EQ(marked->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(40.0f, -10.0f));
    TutorialFinger* offset = TutorialFinger::Show(spawn, {-20.0f, -8.5f});
    EXPECT_EQ(offset->gameObject().GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(-20.0f, -8.5f));
    EXPECT_EQ(offset->transform().localScale, glm::vec3(-1.0f, 1.0f, 1.0f));
    EXPECT_NEAR(glm::degrees(glm::roll(offset->transform().localRotation)), 90.0f, 1e-3f);
}

TEST_F(TutorialOverlayTest, AFingerGoesWithItsButton) {
    framework::BaseButton* spawn = HudButton("SpawnButton");
    TutorialFinger::Show(spawn);
    // The finger is a child of the button and is destroyed with it. Once a frame has passed,
    // CurrentFinger must be null and not a pointer to the dead finger.
    engine::GameObject::Destroy(&spawn->gameObject());
    Frames(1);
    EXPECT_EQ(TutorialFinger::CurrentFinger(), nullptr);
    TutorialFinger::RemoveCurrent();  // nothing left to remove
}

TEST_F(TutorialOverlayTest, TheArrowSitsOnItsElementByTheElementsMark) {
    framework::BaseButton* cards = HudButton("CardsButton");
    auto* mark = cards->gameObject().AddComponent<game::CustomTutorialArrowAnchor>();
    mark->Anchor = {0.0f, 90.0f};
    mark->Rotation = 180.0f;
    overlay->ShowArrow(*cards);
    const glm::vec2 centre = cards->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter();
    auto* arrow = overlay->_arrow->GetComponent<engine::RectTransform>();
    EXPECT_TRUE(overlay->_arrow->activeSelf());
    EXPECT_NEAR(glm::length(arrow->Position() - (centre + glm::vec2(0.0f, 90.0f))), 0.0f, 1e-3f);
    overlay->HideAll();
    EXPECT_FALSE(overlay->_arrow->activeSelf());
}

TEST_F(TutorialOverlayTest, ALanguageChangeRetranslatesTheTipAndTheHint) {
    framework::Localization::ApplyLanguage(framework::Language::En);
    overlay->Open();
    overlay->ShowTip("intro_tutorial_step_5");
    // Does nothing in the frame the tip started in; the call after Frames(1) is the one that
    // completes it.
    overlay->ForceTip();
    Frames(1);
    overlay->ForceTip();
    framework::Localization::ApplyLanguage(framework::Language::Ru);
    overlay->UpdateLocalization();
    // The whole translated text is expected, so a tip that was complete stays complete through the
    // change instead of typing again.
    EXPECT_EQ(Shown(), framework::Localization::Localized("intro_tutorial_step_5"));
    EXPECT_EQ(overlay->_tapText->text, framework::Localization::Localized("tap"));
    EXPECT_NE(overlay->_tapText->text, "Tap");
}

}  // namespace

namespace {

// Every picture the overlay's templates name is painted by the tutorial's art (a clear one needs none),
// so no tip plate or finger is drawn as a bare white square.
TEST(TutorialArtTest, EveryPictureOfTheOverlayHasItsArt) {
    // The art registry is shared by the whole process, so it is emptied first, lest art registered
    // earlier hide a gap, and again at the end.
    engine::SceneArt::Reset();
    game::TutorialArt::Register();
    game::TemplateList templates;
    game::AddTutorialTemplates(templates);
    int pictures = 0;
    for (const auto& root : templates)
        for (const engine::Image* image : root->GetComponentsInChildren<engine::Image>(true)) {
            if (image->color.a == 0.0f) continue;
            ++pictures;
            EXPECT_TRUE(engine::SceneArt::FindPanel(image->sprite) || engine::SceneArt::FindSprite(image->sprite))
                << image->gameObject().name() << ": " << image->sprite;
        }
    // Keeps the loop from passing on an empty or fully transparent set of templates.
    EXPECT_GE(pictures, 4) << "the tip plate, two fingers and the arrow";
    engine::SceneArt::Reset();
}

}  // namespace
