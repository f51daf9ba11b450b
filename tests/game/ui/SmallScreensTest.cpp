/*
 * Drives the settings window, the loading window, the tap marker and the safe-area component on a
 * live UI tree and reads back their sprites, colours, texts and positions. Settings go through a
 * fake bound by pointer, so a tap can be checked at both ends: the stored flag and the redrawn
 * button. Time moves only when a test steps it, which lets a window finish opening before it is
 * tapped.
 */
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "game/ui/SmallScreens.h"
#include "UiScreensFixture.h"

namespace {

using framework::GameUI;
using framework::Language;
using game::SettingsWindow;

// Stands in for the stored player settings.
class FakeSettings : public game::IUISettings {
public:
    bool music = false, sound = false;
    Language language = Language::En;
    bool IsMusicMuted() const override { return music; }
    void SetMusicMuted(bool m) override { music = m; }
    bool IsSoundMuted() const override { return sound; }
    void SetSoundMuted(bool m) override { sound = m; }
    Language GetLanguage() const override { return language; }
    void SetLanguage(Language l) override { language = l; }
};

class SmallScreensTest : public uiscreens::ScreensFixture {
protected:
    // The binding is made through a static call and would outlive the fixture, while the fake dies
    // with it. The destructor body runs before the members are destroyed, so the pointer is
    // cleared while it is still valid.
    ~SmallScreensTest() override { SettingsWindow::BindSettings(nullptr); }
    // Taps a point on the screen, the button's centre, instead of calling the button, so the event
    // system has to find it by position.
    void TapButton(framework::BaseButton* b) {
        engine::EventSystem::Tap(b->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter());
    }
    FakeSettings settings;
};

TEST_F(SmallScreensTest, SettingsShowAndToggleTheBoundSettings) {
    settings.music = true;
    SettingsWindow::BindSettings(&settings);
    auto* w = GameUI::Get<SettingsWindow>();
    ASSERT_NE(w, nullptr);
    w->Open();
    uiscreens::Step(0.3f);
    // The flags say muted while the sprites say playing, so the two are opposite: a music flag of
    // true shows Off, a sound flag of false shows On.
    EXPECT_EQ(w->_musicButton->Sprite(), "Off");
    EXPECT_EQ(w->_soundButton->Sprite(), "On");
    EXPECT_EQ(w->_englishButton->_image->color, engine::Colors::White);
    EXPECT_EQ(w->_russianButton->_image->color, engine::Colors::Grey);
    TapButton(w->_musicButton);
    EXPECT_FALSE(settings.music);
    EXPECT_EQ(w->_musicButton->Sprite(), "On");
    TapButton(w->_soundButton);
    EXPECT_TRUE(settings.sound);
    TapButton(w->_russianButton);
    EXPECT_EQ(settings.language, Language::Ru);
    EXPECT_EQ(w->_englishButton->_image->color, engine::Colors::Grey);
    EXPECT_EQ(w->_musicText->text, "music");  // a token without a translation shows as itself
    TapButton(w->CloseButton);
    EXPECT_TRUE(w->IsClosed());
}

TEST_F(SmallScreensTest, UnboundSettingsLeaveTheTogglesInertWithAWarning) {
    // Nothing is bound here, as the fixture's destructor resets the binding to null after each
    // test.
    auto* w = GameUI::Get<SettingsWindow>();
    w->Open();
    uiscreens::Step(0.3f);
    TapButton(w->_musicButton);
    EXPECT_TRUE(log.Contains("SettingsWindow has no settings bound", engine::LogLevel::Warning));
    EXPECT_EQ(w->_musicButton->Sprite(), "On");
}

TEST_F(SmallScreensTest, TheLoadingWindowOpensBeforeTheUIIsInitialisedWithoutAWarning) {
    auto* loading = GameUI::GetBeforeInit<game::LoadingWindow>();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->IsNotInitialized());
    loading->Open(0.05f);
    EXPECT_TRUE(loading->IsOpened());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    loading->UpdateProgress(0.4f);
    EXPECT_FLOAT_EQ(loading->Progress(), 0.4f);
    GameUI::Init();  // already initialised: left alone
    EXPECT_TRUE(loading->IsOpened());
}

TEST_F(SmallScreensTest, TheTapMarkerGoesWhereTheCityWasTapped) {
    auto* tap = GameUI::Get<game::TapUI>();
    tap->gameObject().SetActive(true);
    tap->ShowTap({320.0f, 480.0f});
    EXPECT_EQ(tap->rectTransform()->Position(), glm::vec2(320.0f, 480.0f));
    // The marker itself, not a corner of its holder, sits on the touch point.
    EXPECT_EQ(tap->_tap->GetComponent<engine::RectTransform>()->ScreenCenter(), glm::vec2(320.0f, 480.0f));
    EXPECT_TRUE(tap->_tap->activeSelf());
    EXPECT_EQ(tap->TapsShown(), 1);
    // Nobody hides the marker by hand: it has to switch itself off within these 0.4 seconds.
    uiscreens::Step(0.4f);
    EXPECT_FALSE(tap->_tap->activeSelf());
}

TEST_F(SmallScreensTest, TheSafeAreaMovesOnlyTheChosenSides) {
    engine::Screen::SetSafeArea({0.0f, 0.0f, 1000.0f, 1900.0f});  // a notch at the top
    auto* panel = engine::GameObject::Create("Panel", GameUI::Root);
    auto* rt = panel->AddComponent<engine::RectTransform>();
    auto* safe = panel->AddComponent<game::SafeArea>();
    safe->_top = true;
    safe->ApplySafeArea(engine::Screen::safeArea());
    EXPECT_EQ(rt->anchorMin, glm::vec2(0.0f, 0.0f));
    // Anchors are fractions of the screen: 1900 of a height of 2000 gives 0.95. The sides that
    // were not chosen keep 0 and 1.
    EXPECT_EQ(rt->anchorMax, glm::vec2(1.0f, 0.95f));
    safe->_y = false;  // the vertical extent ignored
    // The anchors are worked out afresh on each call, so the top returns to 1 although _top is
    // still true: _y switches off the whole axis.
    safe->ApplySafeArea(engine::Screen::safeArea());
    EXPECT_EQ(rt->anchorMax, glm::vec2(1.0f, 1.0f));

    // Adding the component is enough to make it try to apply the area, so the error comes without
    // a call to ApplySafeArea.
    engine::GameObject::Create("Bare")->AddComponent<game::SafeArea>();
    EXPECT_TRUE(log.Contains("Cannot apply safe area, there is no RectTransform on Bare", engine::LogLevel::Error));
}

}  // namespace
