/*
 * Drives the UI through game::ScenarioRunner the way a script would: a runner is built on a
 * temporary directory, loaded, fed script lines, then checked through its JSON dump, the log and
 * the settings. RunScript hands back an empty string on success and an error text otherwise, while
 * dump output goes to the stream passed in. The tests that use game windows first run the loader
 * to its end. Toggle presses are checked once against an in-memory settings object and once
 * against the stored game settings across two launches.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Json.h"
#include "framework/ui/GameUI.h"
#include "game/ui/Messages.h"
#include "game/core/GameSettings.h"
#include "game/ui/SmallScreens.h"
#include "support/TestSupport.h"

namespace {

using framework::GameUI;
using framework::Language;

// Keeps the settings in plain public fields, so a test can read straight away what a button press
// changed without going through storage.
class StandInSettings : public game::IUISettings {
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

class UICommandsTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;
    // A fixture member outlives the runner local to a test body, so the address given to
    // BindSettings stays valid until that runner is gone.
    StandInSettings settings;
};

TEST_F(UICommandsTest, TheLoaderShowsProgressAndClosesTheLoadingWindowWhenLoaded) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    runner.RunFrames(3);
    auto* loading = runner.Loader()->GetLoadingWindow();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->IsOpened());
    EXPECT_FLOAT_EQ(loading->Progress(), runner.Loader()->Progress());
    auto dump = runner.Dump();
    ASSERT_EQ(dump["windows"].size(), 1u);
    EXPECT_EQ(dump["windows"][0]["type"], "LoadingWindow");
    EXPECT_EQ(dump["windows"][0]["state"], "Opened");
    // Opened before the player's language is applied, its text follows once it is.
    runner.RunFrames(8);
    // Eleven frames in, loading must still be under way, or the text check below would look at a
    // window already closed.
    ASSERT_TRUE(loading->IsOpened());
    EXPECT_EQ(runner.Dump()["ui"]["LoadingWindow"]["LoadingWindow/LoadingText"], "Loading...");
    ASSERT_TRUE(testing_support::LoadWithoutIntro(runner));
    EXPECT_TRUE(loading->IsClosed());
    EXPECT_TRUE(GameUI::IsInitialized);
    // Loaded: the HUD is the one window, at the bottom of the stack.
    const auto windows = runner.Dump()["windows"];
    ASSERT_EQ(windows.size(), 1u);
    EXPECT_EQ(windows[0]["type"], "HUD");
    EXPECT_EQ(windows[0]["top"], true);
}

TEST_F(UICommandsTest, PressGoesThroughThePointerRouteAndRefusesWhenCovered) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(testing_support::LoadWithoutIntro(runner));
    game::SettingsWindow::BindSettings(&settings);
    GameUI::Get<game::SettingsWindow>()->Open();
    std::ostringstream out;
    // The two presses name their buttons differently, one directly under the screen and one
    // through its Window element; both forms must resolve.
    ASSERT_EQ(runner.RunScript("frames 30\npress SettingsWindow/MusicButton\npress SettingsWindow/Window/SoundButton\n"
                               "dump\n",
                               out),
              "");
    EXPECT_TRUE(settings.music);
    EXPECT_TRUE(settings.sound);
    // All of the output is parsed as one JSON document, so frames and press must write nothing to
    // the stream themselves.
    const auto dump = engine::Json::parse(out.str());
    ASSERT_EQ(dump["windows"].size(), 2u);
    EXPECT_EQ(dump["windows"][0]["type"], "HUD");
    EXPECT_EQ(dump["windows"][1]["type"], "SettingsWindow");
    EXPECT_EQ(dump["windows"][1]["top"], true);
    EXPECT_EQ(dump["ui"]["SettingsWindow"]["SettingsWindow/Window/MusicText"], "Music");

    // A full-screen window stacked on top takes the finger: the press does not reach the button.
    runner.Loader()->GetLoadingWindow()->Open(1.0f);
    // A covered press is not a script error: the result is still empty and only the log tells. A
    // click that got through would have flipped music back to false.
    ASSERT_EQ(runner.RunScript("press SettingsWindow/MusicButton\n", out), "");
    EXPECT_TRUE(settings.music);
    EXPECT_TRUE(log.Contains("press SettingsWindow/MusicButton: not clicked"));
    runner.Loader()->GetLoadingWindow()->Close();

    // tap-screen at the button's centre clicks it as well.
    auto* music = GameUI::Get<game::SettingsWindow>()->_musicButton;
    const glm::vec2 c = music->rectTransform()->ScreenCenter();
    ASSERT_EQ(runner.RunScript(fmt::format("tap-screen {} {}\n", c.x, c.y), out), "");
    // The toggle's course is false, true after the first press, unchanged by the covered one, and
    // false again after this tap.
    EXPECT_FALSE(settings.music);
}

TEST_F(UICommandsTest, BadLinesAndUnknownPathsAreReported) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    // These malformed lines run before loading, so they must be rejected without any game window:
    // a missing path, a missing coordinate and a coordinate that is no number.
    EXPECT_NE(runner.RunScript("press\n", out), "");
    EXPECT_NE(runner.RunScript("tap-screen 10\n", out), "");
    EXPECT_NE(runner.RunScript("tap-screen ten 10\n", out), "");
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_NE(runner.RunScript("press NoSuchWindow/Button\n", out).find("no screen NoSuchWindow"), std::string::npos);
    // Fetching the window without opening it is enough for its name to be found, so the next two
    // errors concern the element and not the screen.
    GameUI::Get<game::SettingsWindow>();
    EXPECT_NE(runner.RunScript("press SettingsWindow/Nothing\n", out).find("names no element"), std::string::npos);
    EXPECT_NE(runner.RunScript("press SettingsWindow/MusicText\n", out).find("is not a button"), std::string::npos);
}

TEST_F(UICommandsTest, TheMessageStripShowsInTheDump) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    auto* strip = GameUI::Get<game::MessageContainer>();
    strip->Show("one");
    strip->Show("two");
    // Messages are listed in the order shown, oldest first.
    EXPECT_EQ(runner.Dump()["messages"], (engine::Json{"one", "two"}));
    runner.RunSeconds(4.0);
    EXPECT_TRUE(runner.Dump()["messages"].empty());
}

}  // namespace

namespace {

class StoredSettingsPressTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;
};

TEST_F(StoredSettingsPressTest, PressingTheMusicToggleChangesTheStoredSettings) {
    {
        // The inner scope destroys this runner before the second one starts on the same directory.
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(runner.RunUntilLoaded());
        // Starting unmuted shows that the later true comes from the press.
        EXPECT_FALSE(game::GameSettings::IsMuteMusic());
        GameUI::Get<game::SettingsWindow>()->Open();
        std::ostringstream out;
        ASSERT_EQ(runner.RunScript("frames 30\npress SettingsWindow/MusicButton\nquit\n", out), "");
        EXPECT_TRUE(game::GameSettings::IsMuteMusic());
    }
    // The next launch reads what the press stored.
    game::ScenarioRunner again(testing_support::TestOptions(data));
    ASSERT_TRUE(again.RunUntilLoaded());
    EXPECT_TRUE(game::GameSettings::IsMuteMusic());
}

}  // namespace
