/*
 * Checks how player settings are stored, how they steer sound, vibration and language, and how
 * they survive a relaunch. The early tests drive the settings and sound classes directly,
 * comparing the exact record kept in storage and the list of clips the silent audio player
 * recorded. The later ones run the whole game through ScenarioRunner, often twice over one data
 * folder, so the second run must find what the first one saved. State is largely global, reached
 * through static calls, so order matters: storage is filled before Load, and Init comes before the
 * mute switches are expected to reach the audio sources.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Json.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "engine/headless/SilentAudioPlayer.h"
#include "framework/localization/Localization.h"
#include "framework/ui/GameUI.h"
#include "game/ui/SmallScreens.h"
#include "game/core/GameLocalization.h"
#include "game/core/GameSettings.h"
#include "game/core/GameSounds.h"
#include "game/core/VibratorModel.h"
#include "support/TestSupport.h"

namespace {

using framework::Language;
using game::GameSettings;
using game::GameSoundType;

// Adds nothing to FreshState, which supplies the log that the tests search for warnings.
class SettingsTest : public testing_support::FreshState {};

TEST_F(SettingsTest, ANewRecordOnARussianDeviceStillRunsInEnglish) {
    engine::Application::SetSystemLanguage("ru");
    int raised = 0;
    GameSettings::LanguageChangedEvent().Subscribe([&] { ++raised; });
    GameSettings::Load();
    EXPECT_EQ(GameSettings::Language(), Language::En);
    EXPECT_FALSE(GameSettings::IsMuteMusic());
    EXPECT_FALSE(GameSettings::IsMuteSound());
    // Load must not raise the language event, even though it settles the language; a setter does
    // raise it.
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(engine::Storage::HasKey("settings"));  // loading writes nothing
    GameSettings::Save();
    // The comparison is on the exact text, so field order and the absence of spaces are part of
    // what is checked. English is stored as 1 and Russian as 0.
    EXPECT_EQ(engine::Storage::GetString("settings"), R"({"_language":1,"_muteMusic":false,"_muteSound":false})");
}

TEST_F(SettingsTest, AStoredRecordIsReadWithTheLanguageThePlayerChose) {
    // The extra _later field stands for a key this code does not know: it is ignored, without a
    // warning and without losing the other fields.
    engine::Storage::SetString("settings", R"({"_language":0,"_muteMusic":true,"_muteSound":false,"_later":3})");
    GameSettings::Load();
    EXPECT_EQ(GameSettings::Language(), Language::Ru);
    EXPECT_TRUE(GameSettings::IsMuteMusic());
    EXPECT_FALSE(GameSettings::IsMuteSound());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(SettingsTest, AnUnreadableRecordIsKeptAsideAndANewOneUsed) {
    // Languages past int read as 0 or 1 once cut to 32 bits.
    for (const std::string text : {"{\"_language\":1,", "[1,2]", R"({"_muteMusic":"yes"})", R"({"_language":7})",
                                   R"({"_language":0.5})", R"({"_language":4294967297,"_muteMusic":true})",
                                   R"({"_language":4294967296,"_muteMusic":true})",
                                   R"({"_language":-4294967295,"_muteMusic":true})",
                                   R"({"_language":18446744073709551615,"_muteMusic":true})",
                                   R"({"_language":-9223372036854775808,"_muteMusic":true})"}) {
        SCOPED_TRACE(text);
        // Load is not called in this loop. After Reset, the first Instance() call has to read the
        // record again, so each text starts from an unloaded state.
        GameSettings::Reset();
        // Without this, warnings from earlier texts would add up and the count of exactly one
        // below would fail on the second pass.
        log.Clear();
        engine::Storage::SetString("settings", text);
        // Several texts hold a mute flag of true beside a bad language, so false here shows the
        // whole record was dropped. This matters for 4294967297, which is 2^32 + 1: cut to 32 bits
        // it gives 1, English, and the language check alone would not notice.
        EXPECT_FALSE(GameSettings::Instance().IsMuteMusic());
        // Catches the opposite case: 4294967296 cut to 32 bits gives 0, which would come out as
        // Russian instead of the English default.
        EXPECT_EQ(GameSettings::Language(), Language::En);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
        // Selects the seven complete objects whose first field is the language; there the warning
        // must name that field. The cut-off object fails the closing brace test, while the array
        // and the "yes" record fail the prefix test.
        if (text.starts_with("{\"_language\"") && text.back() == '}' && !log.Lines().empty()) {
            EXPECT_NE(log.Lines().back().text.find("_language"), std::string::npos) << log.Lines().back().text;
        }
        // The copy under the second key must equal the original byte for byte, so the player's
        // data can still be recovered after the main key is overwritten.
        EXPECT_EQ(engine::Storage::GetString("settings_unreadable"), text);
        EXPECT_EQ(engine::Storage::GetString("settings"), text);  // untouched until the next change
    }
}

// Both mute setters share one sound event. The count goes to 1 on SetMuteMusic(false), which
// changes nothing, and to 2 on SetMuteSound(true). Setting Russian twice likewise gives two
// language events.
TEST_F(SettingsTest, EverySetterSavesAndRaisesEvenWhenUnchanged) {
    int sound = 0, language = 0;
    GameSettings::SoundChangedEvent().Subscribe([&] { ++sound; });
    GameSettings::LanguageChangedEvent().Subscribe([&] { ++language; });
    GameSettings::SetMuteMusic(false);
    EXPECT_EQ(sound, 1);
    EXPECT_TRUE(engine::Storage::HasKey("settings"));
    GameSettings::SetMuteSound(true);
    GameSettings::SetLanguage(Language::Ru);
    GameSettings::SetLanguage(Language::Ru);
    EXPECT_EQ(sound, 2);
    EXPECT_EQ(language, 2);
    EXPECT_EQ(engine::Storage::GetString("settings"), R"({"_language":0,"_muteMusic":false,"_muteSound":true})");
}

class SoundsTest : public testing_support::FreshState {
protected:
    SoundsTest() {
        sounds = game::GameSounds::Create(nullptr);
        // The cast gives null if the audio backend is not the silent player, so a test must assert
        // on player before it calls Clips().
        player = dynamic_cast<engine::SilentAudioPlayer*>(&engine::Audio::Player());
    }
    // Turns each recorded play into source:clip, with :loop added for looping ones, so one vector
    // comparison checks source, clip, order and count together.
    std::vector<std::string> Clips() const {
        std::vector<std::string> out;
        for (const auto& r : player->Played()) out.push_back(r.source + ":" + r.clip + (r.loop ? ":loop" : ""));
        return out;
    }
    game::GameSounds* sounds = nullptr;
    engine::SilentAudioPlayer* player = nullptr;
};

TEST_F(SoundsTest, PlaysByKindAndFollowsTheMuteSwitches) {
    ASSERT_NE(player, nullptr);
    ASSERT_EQ(game::GameSounds::Instance(), sounds);
    // Init comes first because it applies the mute settings to the sources; the next test shows
    // they are not applied before it.
    sounds->Init();
    sounds->PlaySound(GameSoundType::Pickup);
    sounds->PlaySound(GameSoundType::Pickup);  // overlapping effects both play
    sounds->PlaySound(GameSoundType::Tap);     // no entry: nothing, no report
    sounds->PlaySound(GameSoundType::None);
    sounds->PlayMusic(GameSoundType::Background);
    sounds->OnClickSound(3);
    sounds->OnWindowOpened();
    sounds->OnWindowClosed();
    EXPECT_EQ(Clips(), (std::vector<std::string>{"Sound:Pickup", "Sound:Pickup", "Music:Background:loop",
                                                 "Sound:ButtonClick", "Sound:Open", "Sound:Close"}));
    EXPECT_TRUE(sounds->MusicSource()->isPlaying());
    EXPECT_EQ(log.Lines().size(), 0u);

    // Empties the record so that the check below sees only what was played after the switches
    // changed.
    player->Clear();
    GameSettings::SetMuteSound(true);  // silences the effects source at once
    EXPECT_TRUE(sounds->SoundSource()->mute());
    sounds->PlaySound(GameSoundType::Pickup);
    GameSettings::SetMuteMusic(true);  // the loop goes on, unheard
    EXPECT_TRUE(sounds->MusicSource()->mute());
    EXPECT_TRUE(sounds->MusicSource()->isPlaying());
    sounds->PlayMusic(GameSoundType::Background);
    // A play request made while its source is muted leaves no record at all: neither the Pickup
    // nor the second PlayMusic shows up.
    EXPECT_TRUE(player->Played().empty());
    GameSettings::SetMuteSound(false);
    GameSettings::SetMuteMusic(false);
    EXPECT_FALSE(sounds->SoundSource()->mute());
    EXPECT_FALSE(sounds->MusicSource()->mute());
    sounds->PlaySound(GameSoundType::Crush);
    // Crush stands alone, so unmuting neither replays the skipped Pickup nor starts the running
    // loop again.
    EXPECT_EQ(Clips(), (std::vector<std::string>{"Sound:Crush"}));
}

TEST_F(SoundsTest, InitAppliesTheStoredSwitches) {
    engine::Storage::SetString("settings", R"({"_language":1,"_muteMusic":true,"_muteSound":false})");
    GameSettings::Load();
    EXPECT_FALSE(sounds->MusicSource()->mute());  // nothing happens before Init
    sounds->Init();
    EXPECT_TRUE(sounds->MusicSource()->mute());
    EXPECT_FALSE(sounds->SoundSource()->mute());
}

struct RecordingVibrator : engine::Vibrator {
    // Not owned. The device is handed over to SetDevice, so the calls are written to a list
    // outside it, which must still exist whenever Vibrate runs.
    std::vector<std::int64_t>* calls;
    explicit RecordingVibrator(std::vector<std::int64_t>* c) : calls(c) {}
    void Vibrate(std::int64_t ms) override { calls->push_back(ms); }
};

TEST_F(SettingsTest, VibratesOnlyWhereThereIsAVibrator) {
    game::VibratorModel::Vibrate(70);  // no vibrator: nothing at all
    EXPECT_TRUE(log.Lines().empty());
    game::VibratorModel::Reset();
    std::vector<std::int64_t> calls;
    engine::Vibrator::SetDevice(std::make_unique<RecordingVibrator>(&calls));
    game::VibratorModel::Vibrate(70);
    EXPECT_EQ(calls, (std::vector<std::int64_t>{70}));
}

// The values have a gap on purpose: Epic is 3 but sits at position 1 of its member list, so a name
// lookup that used the value as an index would fail.
enum class Quality { Common = 0, Epic = 3 };
enum class Plain { Police = 1 };

}  // namespace

// The unnamed namespace is closed before this point because a specialization must be declared in a
// namespace that encloses its template. It also has to come before the first use of the template
// with this type.
template <>
struct framework::EnumMembers<Quality> {
    static constexpr std::array<EnumMember<Quality>, 2> list{{{Quality::Common, "Common"}, {Quality::Epic, "Epic"}}};
};
// Plain gets member names but no LocalizationPrefix, to cover enums whose token is the bare name.
template <>
struct framework::EnumMembers<Plain> {
    static constexpr std::array<EnumMember<Plain>, 1> list{{{Plain::Police, "Police"}}};
};
template <>
struct game::LocalizationPrefix<Quality> {
    static constexpr std::string_view value = "quality_";
};

namespace {

TEST_F(SettingsTest, GameEnumsBecomeTokensWithTheirPrefix) {
    EXPECT_EQ(game::GameLocalization::GetToken(Quality::Epic), "quality_Epic");
    EXPECT_EQ(game::GameLocalization::GetToken(Plain::Police), "Police");
    EXPECT_EQ(game::GameLocalization::GetToken(game::CardQuality::Epic), "quality_Epic");
    EXPECT_EQ(game::GameLocalization::GetToken(game::BuildingType::Police), "building_Police");
    // Each entry lists Russian first and English second, matching the language values 0 and 1. The
    // keys are in lower case while the token is quality_Epic, so the lookups below also show that
    // case does not matter.
    framework::LocalizationsContainer::Instance().Localization = {{"quality_epic", {"Эпическая ##", "Epic ##"}},
                                                                   {"quality_epic_desc", {"редкая", "rare"}}};
    framework::Localization::ApplyLanguage(Language::En);
    // The argument replaces the ## mark: "Epic ##" with "card" becomes "Epic card".
    EXPECT_EQ(game::GameLocalization::Localized(Quality::Epic, {"card"}), "Epic card");
    // The description is found under the same token with _desc added.
    EXPECT_EQ(game::GameLocalization::LocalizedDescription(Quality::Epic), "rare");
    // Common has no entry in the table, so the token itself comes back as the text.
    EXPECT_EQ(game::GameLocalization::Localized(Quality::Common), "quality_Common");
}

class GameStartTest : public testing_support::FreshState {
protected:
    // One folder per test, shared by the runners in it; this is how a second runner acts as a
    // relaunch over the same saved data.
    testing_support::TempDir data;
};

TEST_F(GameStartTest, LoadingAppliesEnglishAndTheSettingsSwitchLanguageAtOnce) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_EQ(framework::Localization::CurrentLanguage(), Language::En);
    EXPECT_EQ(framework::Localization::Localized("loading"), "Loading...");
    // Subscribing after loading keeps the language applied at start out of the count, so 1 means
    // exactly one event for one change.
    int refreshed = 0;
    framework::Localization::LanguageChangedEvent().Subscribe([&] { ++refreshed; });
    GameSettings::SetLanguage(Language::Ru);
    EXPECT_EQ(framework::Localization::CurrentLanguage(), Language::Ru);
    EXPECT_EQ(framework::Localization::Localized("loading"), "Загрузка...");
    EXPECT_EQ(refreshed, 1);
    // The sound player was initialised by the loader: the switches reach its sources.
    GameSettings::SetMuteSound(true);
    ASSERT_NE(game::GameSounds::Instance(), nullptr);
    EXPECT_TRUE(game::GameSounds::Instance()->SoundSource()->mute());
    EXPECT_EQ(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(GameStartTest, TheLanguageChosenInTheSettingsHoldsAfterARelaunch) {
    // The device stays Russian for both launches. Since the first one still starts in English,
    // Russian in the second can only come from the saved choice.
    engine::Application::SetSystemLanguage("ru");
    {
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(testing_support::LoadWithoutIntro(runner));
        EXPECT_EQ(framework::Localization::CurrentLanguage(), Language::En) << "a first start is in English";
        std::ostringstream out;
        // RunScript returns an empty string on success and an error text otherwise. The second of
        // waiting comes between opening the window and pressing a button in it.
        ASSERT_EQ(runner.RunScript("press HUD/SettingsButton\nseconds 1\npress SettingsWindow/RussianButton\nquit\n", out), "");
    }
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(testing_support::LoadWithoutIntro(runner));
    EXPECT_EQ(GameSettings::Language(), Language::Ru);
    EXPECT_EQ(framework::Localization::CurrentLanguage(), Language::Ru);
    EXPECT_EQ(framework::Localization::Localized("loading"), "Загрузка...");
    // The flags say which language is on.
    std::ostringstream out;
    ASSERT_EQ(runner.RunScript("press HUD/SettingsButton\nseconds 1\n", out), "");
    auto* settings = framework::GameUI::Find<game::SettingsWindow>();
    // Stops the test before the marks are dereferenced if the window or either mark is absent.
    ASSERT_TRUE(settings && settings->_englishMark && settings->_russianMark);
    EXPECT_TRUE(settings->_russianMark->activeInHierarchy());
    EXPECT_FALSE(settings->_englishMark->activeInHierarchy());
    ASSERT_EQ(runner.RunScript("press SettingsWindow/EnglishButton\n", out), "");
    EXPECT_TRUE(settings->_englishMark->activeInHierarchy());
    EXPECT_FALSE(settings->_russianMark->activeInHierarchy());
}

TEST_F(GameStartTest, TheMusicStartsWhenLoadedAndTheInterfaceSoundsFollowItsEvents) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(testing_support::LoadWithoutIntro(runner));
    auto* player = dynamic_cast<engine::SilentAudioPlayer*>(&engine::Audio::Player());
    ASSERT_NE(player, nullptr);
    // Counts only what could be heard: plays recorded as muted are left out.
    auto played = [&] {
        std::vector<std::string> out;
        for (const auto& r : player->Played())
            if (!r.muted) out.push_back(r.source + ":" + r.clip + (r.loop ? ":loop" : ""));
        return out;
    };
    // The loading window closes, the loop starts once, the HUD opens.
    EXPECT_EQ(played(), (std::vector<std::string>{"Sound:Close", "Music:Background:loop", "Sound:Open"}));
    player->Clear();
    std::ostringstream out;
    // Every button clicks (a close button sounds as its window closes); the music switch silences the loop,
    // not the effects.
    ASSERT_EQ(runner.RunScript("press HUD/SettingsButton\nseconds 1\npress SettingsWindow/MusicButton\n"
                               "press SettingsWindow/CloseButton\nseconds 1\n",
                               out),
              "");
    // Three presses give four sounds: the settings button clicks and opens its window, the music
    // button clicks, and the close button gives only Close. No Music entry appears, as switching
    // music off starts nothing.
    EXPECT_EQ(played(), (std::vector<std::string>{"Sound:ButtonClick", "Sound:Open", "Sound:ButtonClick", "Sound:Close"}));
}

TEST_F(GameStartTest, MusicSwitchedOffAtLaunchPlaysWhenSwitchedOn) {
    {
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(testing_support::LoadWithoutIntro(runner));
        // Saved by the first run, so the second one launches with music already off.
        GameSettings::SetMuteMusic(true);
    }
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(testing_support::LoadWithoutIntro(runner));
    auto* player = dynamic_cast<engine::SilentAudioPlayer*>(&engine::Audio::Player());
    ASSERT_NE(player, nullptr);
    // Counts audible loop starts, not whether a loop is playing now; a loop that merely becomes
    // audible again adds nothing.
    auto loops = [&] {
        int n = 0;
        for (const auto& r : player->Played()) n += r.loop && !r.muted ? 1 : 0;
        return n;
    };
    EXPECT_EQ(loops(), 0);
    GameSettings::SetMuteMusic(false);
    EXPECT_EQ(loops(), 1);
    GameSettings::SetMuteMusic(true);
    GameSettings::SetMuteMusic(false);  // the loop goes on under the mute: not started twice
    EXPECT_EQ(loops(), 1);
}

TEST_F(GameStartTest, QuitEndsTheRunAndTheNextRunIsANewLaunch) {
    {
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        std::ostringstream out;
        ASSERT_TRUE(runner.RunUntilLoaded());
        GameSettings::SetMuteMusic(true);
        // Taken after loading, so the difference below covers the script's frames alone.
        const auto frame = engine::Time::FrameCount();
        EXPECT_EQ(runner.RunScript("frames 2\nquit\nframes 50\ndump\n", out), "");
        EXPECT_TRUE(runner.QuitRequested());
        // Two frames ran before quit; the 50 after it were skipped, and the script still reports
        // success.
        EXPECT_EQ(engine::Time::FrameCount(), frame + 2);
        EXPECT_EQ(out.str(), "");  // nothing after quit ran
    }
    // The keys are dumped before this run loads, so they show what the earlier run left in the
    // data folder.
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    // The first save of the earlier run is there; quit added nothing after it.
    EXPECT_EQ(runner.Dump()["stored_keys"], engine::Json::parse(R"(["city_snapshot","settings"])"));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_TRUE(GameSettings::IsMuteMusic());
    EXPECT_EQ(GameSettings::Language(), Language::En);
    std::vector<game::ScriptCommand> commands;
    // Parse returns an error text for a bad line; quit takes no argument, so "quit now" is
    // refused.
    EXPECT_NE(game::ScenarioRunner::Parse("quit now\n", commands), "");
}

}  // namespace
