/*
 * Drives buttons with simulated taps, keys and frames, and checks when a click gets through and
 * what it sets off. Input enters through EventSystem or Input, and results come back through
 * callbacks and events that change locals captured by reference. The tutorial lock and the
 * any-click and click-sound events are static, shared by all buttons. Long presses need frames run
 * between pointer down and up, while hot keys are handled when a test calls the window's UpdateMe.
 * Windows are given their children first, then Init, then Open.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/EventSystem.h"
#include "framework/ui/ButtonClickRepeater.h"
#include "UiTestKit.h"

namespace {

using framework::BaseButton;
using framework::ButtonClickRepeater;
using uitest::TestWindow;

class ButtonsTest : public uitest::UiFixture {
protected:
    // A frame lasts a sixtieth of a second, so 60 frames are one second of held press.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine::HeadlessBackend::RunFrame();
    }
};

TEST_F(ButtonsTest, TheTutorialLockLetsOnlyTheAllowedButtonClickOnce) {
    auto* a = uitest::MakeButton(*root, "A", {100, 100}, {-200, 0});
    auto* b = uitest::MakeButton(*root, "B", {100, 100}, {200, 0});
    a->_clickSound = 3;
    b->_clickSound = 3;
    int aClicks = 0, bClicks = 0, any = 0;
    std::vector<int> sounds;
    a->SetCallback([&] { ++aClicks; });
    b->SetCallback([&] { ++bClicks; });
    BaseButton::AnyButtonClickedEvent().Subscribe([&] { ++any; });
    BaseButton::ClickSoundEvent().Subscribe([&](int s) { sounds.push_back(s); });

    // While a button is set here, clicks on others are dropped whole: no callback, no shared
    // event, no sound. The allowed button's own click clears the lock, so the next tap on A works
    // again.
    BaseButton::AllowedTutorialButton = b;
    engine::EventSystem::Tap(uitest::Center(*a));
    EXPECT_EQ(aClicks + any, 0);
    EXPECT_TRUE(sounds.empty());
    engine::EventSystem::Tap(uitest::Center(*b));
    EXPECT_EQ(bClicks, 1);
    EXPECT_EQ(BaseButton::AllowedTutorialButton, nullptr);
    engine::EventSystem::Tap(uitest::Center(*a));
    EXPECT_EQ(aClicks, 1);
    EXPECT_EQ(any, 2);
    EXPECT_EQ(sounds, (std::vector<int>{3, 3}));

    a->_clickSound = -1;  // silent
    // A disabled button refuses a simulated click just as it refuses a tap.
    a->SetInteractable(false);
    engine::EventSystem::Tap(uitest::Center(*a));
    a->SimulateClick();
    EXPECT_EQ(aClicks, 1);
    a->SetInteractable(true);
    a->SimulateClick();
    EXPECT_EQ(aClicks, 2);
    // Still the two sounds from before: the last click counted, but a sound of -1 is not
    // announced.
    EXPECT_EQ(sounds.size(), 2u);
}

TEST_F(ButtonsTest, HotKeysOnlyPressButtonsOfTheTopWindow) {
    auto* low = uitest::MakeWindow<TestWindow>(*root, "Low");
    auto* high = uitest::MakeWindow<uitest::OtherWindow>(*root, "High");
    auto* lowButton = uitest::MakeButton(low->gameObject(), "LowButton");
    int presses = 0;
    lowButton->HotKey = engine::KeyCode::Escape;
    lowButton->SetCallback([&] { ++presses; });
    low->Init();
    high->Init();
    low->Open();
    // The key is reported once and no frame runs afterwards; the three updates below differ only
    // in the windows and the button.
    engine::Input::ReportKeyDown(engine::KeyCode::Escape);
    low->UpdateMe(0.016f);
    EXPECT_EQ(presses, 1);
    high->Open();
    low->UpdateMe(0.016f);
    EXPECT_EQ(presses, 1);
    high->Close();
    // With High closed, Low is on top again, so the disabled button is what stops the press this
    // time.
    lowButton->SetInteractable(false);
    low->UpdateMe(0.016f);
    EXPECT_EQ(presses, 1);
}

TEST_F(ButtonsTest, ALongPressRepeatsWhileTheHandlerRedrawsAndStopsWhenUnusable) {
    auto* b = uitest::MakeButton(*root, "Upgrade");
    auto* repeater = b->gameObject().AddComponent<ButtonClickRepeater>();
    int clicks = 0;
    int money = 5;
    // Setting the interactable state on each click keeps the repeater going; the next test leaves
    // it out and gets a single repeat. With money at 5, the fifth click disables the button and
    // ends the series, at about 0.8, 1.0, 1.2, 1.4 and 1.6 seconds.
    b->SetCallback([&] {
        ++clicks;
        --money;
        b->SetInteractable(money > 0);  // the redraw after each click
    });
    std::vector<double> clickTimes;
    b->ClickedEvent->Subscribe([&] { clickTimes.push_back(engine::Time::Time_()); });
    const glm::vec2 at = uitest::Center(*b);
    const double pressedAt = engine::Time::Time_();
    engine::EventSystem::PointerDown(at);
    Frames(150);  // 2.5 s held
    // 0.8 s, then every 0.2 s until the money runs out after the fifth; each within one frame.
    ASSERT_EQ(clickTimes.size(), 5u);
    // A click can only fall on a frame, so it may be late by one; the tiny extra absorbs rounding.
    const double frame = 1.0 / 60.0 + 1e-6;
    EXPECT_NEAR(clickTimes[0] - pressedAt, 0.8, frame);
    for (std::size_t i = 1; i < clickTimes.size(); ++i)
        EXPECT_NEAR(clickTimes[i] - clickTimes[i - 1], 0.2, frame) << i;
    EXPECT_EQ(repeater->GetState(), ButtonClickRepeater::State::Waiting);
    money = 100;
    b->SetInteractable(true);
    // One second is longer than the first delay of 0.8, so a repeater that had started again would
    // show here.
    Frames(60);
    EXPECT_EQ(clicks, 5);  // no repeats until the next press
    engine::EventSystem::PointerUp(at);  // held far longer than a tap: the engine button still clicks on release
    EXPECT_EQ(clicks, 6);
}

TEST_F(ButtonsTest, WithoutARedrawTheRepeaterClicksOnceThenTheReleaseClicks) {
    auto* b = uitest::MakeButton(*root, "Plain");
    auto* repeater = b->gameObject().AddComponent<ButtonClickRepeater>();
    int clicks = 0;
    // Starts above 0 so that the check below cannot pass unless the handler stored the real
    // countdown.
    float leftDuringClick = 1.0f;
    b->SetCallback([&] {
        ++clicks;
        leftDuringClick = repeater->LeftDelay();
    });
    const glm::vec2 at = uitest::Center(*b);
    engine::EventSystem::PointerDown(at);
    // Two seconds would leave room for several repeats, yet only the one at 0.8 seconds comes.
    Frames(120);
    EXPECT_EQ(clicks, 1);
    EXPECT_LE(leftDuringClick, 0.0f);
    engine::EventSystem::PointerUp(at);
    EXPECT_EQ(clicks, 2);

    // A short tap finds the countdown above 0; Reset stops a running press.
    engine::EventSystem::PointerDown(at);
    // Ten frames use up about 0.17 of the 0.8 seconds.
    Frames(10);
    EXPECT_GT(repeater->LeftDelay(), 0.0f);
    repeater->Reset();
    Frames(60);
    EXPECT_EQ(clicks, 2);
    // Reset ends the repeater's countdown but not the button's own press, so the release still
    // clicks.
    engine::EventSystem::PointerUp(at);
    EXPECT_EQ(clicks, 3);
}

TEST_F(ButtonsTest, TheBackAreaClosesThroughTheCloseButtonOnlyOnAQuickTap) {
    auto* w = uitest::MakeWindow<TestWindow>(*root, "Dialog", {1000, 2000});
    auto* back = uitest::Rect(w->gameObject(), "Back", {1000, 2000});
    back->AddComponent<engine::Image>();
    back->AddComponent<framework::WindowBack>();
    auto* close = uitest::MakeButton<framework::CloseWindowButton>(w->gameObject(), "Close", {100, 100}, {400, 900});
    int closeSounds = 0;
    close->_clickSound = 1;
    BaseButton::ClickSoundEvent().Subscribe([&](int) { ++closeSounds; });
    w->Init();
    ASSERT_EQ(w->CloseButton, close);
    w->Open();
    engine::EventSystem::PointerDown({100, 100});
    // The limit for a quick tap lies between the two presses: 24 frames, 0.4 seconds, are too
    // long, while 23 frames, about 0.38, still close the window.
    Frames(24);  // 0.4 s
    engine::EventSystem::PointerUp({100, 100});
    EXPECT_TRUE(w->IsOpened());
    engine::EventSystem::PointerDown({100, 100});
    Frames(23);
    engine::EventSystem::PointerUp({100, 100});
    EXPECT_TRUE(w->IsClosed());
    // The tap on the back area sounds once, as the close button's own click; the press that was
    // too long made no sound.
    EXPECT_EQ(closeSounds, 1);
}

TEST_F(ButtonsTest, TransparentPixelsIgnoreClicksAndUnreadablePicturesAreReported) {
    auto* b = uitest::MakeButton(*root, "Round", {100, 100});
    int clicks = 0;
    b->SetCallback([&] { ++clicks; });
    b->_ignoreTransparentPixel = true;
    auto texture = std::make_shared<engine::Texture>();
    texture->width = texture->height = 2;
    // Alpha runs row by row from the bottom left. On a button of 100 by 100, the offset (-25, -25)
    // falls on the first value, 0, and (25, 25) on the last, 255.
    texture->alpha = {0, 255, 255, 255};  // the lower-left quarter is transparent
    b->_image->texture = texture;
    const glm::vec2 c = uitest::Center(*b);
    engine::EventSystem::Tap(c + glm::vec2(-25, -25));
    EXPECT_EQ(clicks, 0);
    engine::EventSystem::Tap(c + glm::vec2(25, 25));
    EXPECT_EQ(clicks, 1);

    // No texture is set on this one: the click goes through all the same, and the log names the
    // object.
    auto* other = uitest::MakeButton(*root, "Other", {100, 100}, {300, 0});
    other->_ignoreTransparentPixel = true;
    other->SetCallback([&] { ++clicks; });
    engine::EventSystem::Tap(uitest::Center(*other));
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(log.Contains("Image: Other is not readable", engine::LogLevel::Error));
}

TEST_F(ButtonsTest, CaptionsLocalizeAndPlainTextsStayAsTheyAre) {
    auto* b = uitest::MakeButton(*root, "Caption");
    b->_text = uitest::Rect(b->gameObject(), "Text", {100, 50})->AddComponent<engine::Text>();
    b->SetText("Not a key at all");
    EXPECT_EQ(b->Text(), "Not a key at all");
    b->_localizationToken = "some_token";
    b->UpdateLocalization();
    // A token without a translation is shown as it is.
    EXPECT_EQ(b->Text(), "some_token");
}

}  // namespace
