/*
 * Launches the game against unreadable stored rows, clocks far out of range, a full disk and
 * broken assets, then checks what was loaded, kept aside, logged and shown to the player. A test
 * prepares the data folder, builds a ScenarioRunner on it, drives it until loaded or by script,
 * and reads the results. A second runner on the same folder stands for the next launch, so the
 * earlier one sits in its own block and is gone before the next is built. Storage, the models and
 * the player messages are reached through static calls and so are shared by everything in a test.
 */
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Storage.h"
#include "game/core/GameSave.h"
#include "game/core/GameSettings.h"
#include "framework/model/Models.h"
#include "game/core/GameModel.h"
#include "game/core/MainGame.h"
#include "game/core/PlayerMessages.h"
#include "support/FaultyDisk.h"
#include "support/TestSupport.h"

namespace {

using engine::Storage;
namespace fs = std::filesystem;

class StoredFaultsTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;

    // Opens and closes the shared store itself, so call it only while no runner is alive. The text
    // goes in as it is, without passing through the game's own save code.
    void Put(std::string_view key, const std::string& text) {
        Storage::Open(data.Path());
        Storage::SetString(key, text);
        Storage::Close();
    }
};

TEST_F(StoredFaultsTest, InvalidUtf8InAStoredRowIsKeptAsideAndTheDumpStillPrints) {
    struct Case {
        std::string_view key, asideKey;
    };
    const Case cases[] = {
        {game::GameSave::KEY, game::GameSave::KEY_UNREADABLE},
        {game::GameSettings::KEY, game::GameSettings::UNREADABLE_KEY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        fs::remove_all(data.Path());
        fs::create_directories(data.Path());
        // The byte 0xFF never occurs in valid UTF-8, so the row has the shape of a JSON object but
        // its string cannot be decoded.
        const std::string bad = "{\"_language\":\"\xFF\"}";
        Put(c.key, bad);
        // Leaves only lines from this case's launch for the loop at the end.
        log.Clear();
        std::ostringstream out;
        {
            game::ScenarioRunner runner(testing_support::TestOptions(data));
            ASSERT_TRUE(runner.RunUntilLoaded());
            // Twice: the dump's own lines must not break the next one.
            EXPECT_EQ(runner.RunScript("dump\ndump\n", out), "");
            EXPECT_EQ(Storage::Get(c.asideKey), bad) << "the unreadable text is kept byte for byte";
        }
        // The literal stands for two backslashes and xff: the log line holds \xff as plain text,
        // and writing it as JSON doubles the backslash.
        EXPECT_NE(out.str().find("\\\\xff"), std::string::npos) << "the log lines in the dump show the byte";
        // Escaping changes only invalid bytes, so a line that comes back unchanged had none left
        // in it.
        for (const auto& line : log.Lines()) EXPECT_EQ(engine::EscapeInvalidUtf8(line.text), line.text);
    }
}

TEST_F(StoredFaultsTest, AClockOutOfRangeNeverWritesATimeTheNextLaunchRefuses) {
    // Offsets in seconds. 3e11 is about 9,500 years and 7e10 about 2,200, so from a start in 2026
    // they pass year 9999 or fall before year 1.
    for (const char* move : {"+9e11", "-9e11", "+3e11", "-7e10", "+1e300"}) {
        SCOPED_TRACE(move);
        fs::remove_all(data.Path());
        fs::create_directories(data.Path());
        {
            game::ScenarioRunner runner(testing_support::TestOptions(data));
            std::ostringstream out;
            ASSERT_EQ(runner.RunScript(std::string(testing_support::SKIP_INTRO) + "until-loaded\nclock " + move +
                                           "\nseconds 4\nsave\n",
                                       out),
                      "");
        }
        // Only the second launch must be free of errors; what the first one logged under the moved
        // clock does not count.
        log.Clear();
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(runner.RunUntilLoaded());
        ASSERT_NE(game::GameSave::LastLoaded(), nullptr);
        EXPECT_FALSE(Storage::HasKey(game::GameSave::KEY_UNREADABLE));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

TEST_F(StoredFaultsTest, AFullDiskAtLaunchPlaysTheSavedCityAndSaysProgressIsNotSaved) {
    using game::GameParamType;
    {
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(testing_support::LoadWithoutIntro(runner));
        framework::Models::Get<game::GameModel>()->GetParam(GameParamType::Soft)->SetValue(4321);
        game::GameSave::Save();
    }
    {
        // Declared before the runner, so it is destroyed after it: the disk is still full while
        // the runner shuts down.
        testing_support::FaultyDisk disk;
        disk.Set(testing_support::FaultyDisk::Fault::Full);
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(runner.RunUntilLoaded());
        EXPECT_EQ(framework::Models::Get<game::GameModel>()->Soft(), 4321);
        EXPECT_EQ(game::PlayerMessages::Last(), game::MainGame::PROGRESS_NOT_SAVED);
        // A value that differs from the stored 4321. If a save made under the fault reached the
        // file, the next launch would show 1.
        framework::Models::Get<game::GameModel>()->GetParam(GameParamType::Soft)->SetValue(1);
        runner.RunSeconds(5);  // saves go to memory
    }
    // Space freed: the city is the one saved before, and a save works again.
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_EQ(framework::Models::Get<game::GameModel>()->Soft(), 4321);
    EXPECT_NE(game::PlayerMessages::Last(), game::MainGame::PROGRESS_NOT_SAVED);
    EXPECT_EQ(Storage::Mode(), engine::StorageMode::File);
    for (const auto& e : fs::directory_iterator(data.Path()))
        EXPECT_EQ(e.path().filename().string().find(".broken-"), std::string::npos) << e.path().filename();
}

TEST_F(StoredFaultsTest, MessagesNameFilesInsideTheirFolderNeverByFullPath) {
    // Folders standing for the player's home: their full paths must not reach the log or the dump.
    testing_support::TempDir assets;
    struct Case {
        const char* name;
        // Called after both folders are rebuilt, to damage one thing in them.
        std::function<void()> spoil;
    };
    // Opening an ofstream truncates the file, and the temporary closes at the end of its
    // statement, so the damage is on disk before the launch.
    const Case cases[] = {
        {"balance missing", [&] { fs::remove(assets.Path() / "balance.json"); }},
        {"balance not JSON", [&] { std::ofstream(assets.Path() / "balance.json") << "{"; }},
        {"localization not JSON", [&] { std::ofstream(assets.Path() / "localization.json") << "["; }},
        {"city missing", [&] { fs::remove(assets.Path() / "city.json"); }},
        {"store not a database", [&] { std::ofstream(data.Path() / "storage.sqlite3") << std::string(4096, 'x'); }},
        {"analytics journal a folder", [&] { fs::create_directories(data.Path() / "analytics.jsonl"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The copy below has no overwrite option and would throw on files left by the previous
        // case, so the folder goes first.
        fs::remove_all(assets.Path());
        fs::copy(testing_support::AssetsDir(), assets.Path(), fs::copy_options::recursive);
        fs::remove_all(data.Path());
        fs::create_directories(data.Path());
        c.spoil();
        log.Clear();
        auto options = testing_support::TestOptions(data);
        options.assetsDir = assets.Path();
        std::string dump;
        {
            game::ScenarioRunner runner(options);
            // The result is not checked, since a launch with broken assets need not finish
            // loading; what matters is what it reports.
            runner.RunUntilLoaded();
            runner.RunFrames(30);
            dump = engine::DumpJson(runner.Dump());
        }
        // Without this, a launch that logged nothing would pass the path checks below for free.
        EXPECT_GT(log.Count(engine::LogLevel::Error) + log.Count(engine::LogLevel::Warning), 0) << "the fault is reported";
        for (const fs::path& folder : {data.Path(), assets.Path()}) {
            EXPECT_EQ(dump.find(folder.string()), std::string::npos) << folder;
            for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(folder.string()), std::string::npos) << line.text;
        }
    }
}

}  // namespace
