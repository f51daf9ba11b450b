/*
 * Launches headless games on a temporary store and checks what a save writes and what the next
 * launch makes of it. Most tests take one path: a first runner plays and saves a city, a changed
 * copy of that text is planted while no runner is alive, and a second runner on the same directory
 * loads it. The outcome is read from the soft currency, the log and the backup and kept-aside
 * keys. Game, models and storage are reached through static calls, so they refer to the launch
 * that is running. The last tests compare the directly written texts, byte for byte, with the JSON
 * library's dump.
 */
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "framework/model/Models.h"
#include "framework/tools/Random.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/CitySnapshot.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "game/core/SaveRules.h"
#include "game/core/SnapshotParts.h"
#include "game/meta/CardsModel.h"
#include "game/units/UnitsContainer.h"
#include "game/views/UnitView.h"
#include "support/TestSupport.h"

namespace {

using engine::Json;
using engine::Storage;
using framework::Models;
using game::CitySnapshot;
using game::GameFlag;
using game::GameModel;
using game::GameSave;
using T = game::GameParamType;

using testing_support::Game;
double Soft() { return Game().Soft(); }

class SaveTest : public testing_support::FreshState {
protected:
    // Runners given this directory act as successive launches of one installed game: what one
    // stores, the next one loads. A test that needs an unrelated game makes a second TempDir.
    testing_support::TempDir data;

    // A finished-tutorial city with the given soft currency, saved; the stored text.
    std::string MakeSave(double soft, bool tutorialFinished = true) {
        // The runner lives only as long as this call, so the caller can plant a text or start the
        // next launch. The returned text is copied out before the runner is destroyed. Called
        // twice in a test, the second call starts from the city of the first and overwrites its
        // soft currency.
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        // An EXPECT, because the fatal ASSERT forms of googletest only compile in functions that
        // return void.
        EXPECT_TRUE(runner.RunUntilLoaded());
        // The flag decides whether the next launch applies the save: without it the text is read,
        // but the new game's own values stay.
        if (tutorialFinished) {
            // As the intro's end leaves the city.
            Game().Flags.Set(GameFlag::TutorialFinished);
            for (int id : {2, 3}) Models::Get<game::BuildingsContainer>()->GetBuilding(id)->SetState(game::BuildingState::NotBuilt);
        }
        Game().GetParam(T::Soft)->SetValue(soft);
        GameSave::Save();
        return Storage::GetString(GameSave::KEY);
    }

    // A stored text with one change made inside the member text of a model (or the record itself).
    static std::string Edit(const std::string& text, const std::string& member,
                            const std::function<void(Json&)>& change) {
        // The record has two layers: each model member is a string that itself holds JSON. A
        // change inside a model therefore needs a second parse and must go back as a dumped
        // string; stored as an object it would be a member of the wrong type, which is one of the
        // damages tested below.
        Json record = Json::parse(text);
        if (member.empty()) {
            change(record);
            return record.dump();
        }
        Json inner = Json::parse(record[member].get<std::string>());
        change(inner);
        record[member] = inner.dump();
        return record.dump();
    }

    // The first error (or warning) line that holds the given text, or empty.
    std::string ErrorWith(std::string_view text, engine::LogLevel level = engine::LogLevel::Error) const {
        // Looks only at lines logged since the last Clear, so the loops over cases clear the log
        // before each launch. Callers compare the result with an empty string to tell whether
        // there was such a line.
        for (const auto& line : log.Lines())
            if (line.level == level && line.text.find(text) != std::string::npos) return line.text;
        return {};
    }

    void Put(std::string_view key, const std::string& text) {
        // The store is closed again before the next runner opens the same directory, so that
        // launch finds the planted text as if an earlier run had left it.
        Storage::Open(data.Path());
        Storage::SetString(key, text);
        Storage::Close();
    }
};

TEST_F(SaveTest, TheStoreLogStaysSmallWhileTheGamePlaysInRealTime) {
    // SQLite appends changed pages to the write-ahead log until a checkpoint moves them into the
    // database file. 300 saves of more than 10 000 bytes each come to over 3 MB of text, nearly
    // three times this bound, so a log that was never reset would exceed it.
    constexpr std::uintmax_t BOUND = 1024 * 1024;
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(testing_support::LoadWithoutIntro(runner));
    const auto wal = data.Path() / "storage.sqlite3-wal";
    std::uintmax_t largest = 0;
    for (int frame = 0; frame < 300; ++frame) {
        runner.RunFrames(1);
        // A save every frame: a few seconds show what half an hour of saves every few seconds would.
        GameSave::Save();
        // One frame of real time at 60 frames a second; the 300 waits add up to about five
        // seconds.
        std::this_thread::sleep_for(std::chrono::microseconds(16'667));
        std::error_code ec;
        // With an error code this call does not throw: on failure it returns the largest uintmax_t
        // value. A log file that is missing at any frame therefore fails the bound as well.
        largest = std::max(largest, std::filesystem::file_size(wal, ec));
    }
    // Keeps the bound meaningful: with a much smaller text, 300 saves could fit in 1 MiB without
    // any checkpoint.
    ASSERT_GT(Storage::GetString(GameSave::KEY).size(), 10'000u);
    EXPECT_LT(largest, BOUND);
    EXPECT_GT(std::filesystem::file_size(data.Path() / Storage::FILE_NAME), Storage::GetString(GameSave::KEY).size())
        << "checkpoints must reach the database file during play";
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SaveTest, SnapshotHoldsTheEightTextsInOrderAndRestoresEveryStoredModel) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    GameModel& game = Game();
    game.Flags.Set(GameFlag::TutorialFinished);
    game.GetParam(T::Soft)->SetValue(1234.5);
    game.GetParam(T::MarauderMax)->IncLevel();
    game.IncreaseDailyRewardDate();  // a running timer
    game.TaskStatuses.push_back(game::TaskStatus(7, game::TaskState::InProgress));
    auto* buildings = Models::Get<game::BuildingsContainer>();
    game::BuildingModel* first = buildings->GetBuilding(1);
    ASSERT_NE(first, nullptr);
    first->Build();
    first->SetState(game::BuildingState::NewCycle);
    first->UpgradeLevel(3);
    GameSave::Save();
    const std::string text = Storage::GetString(GameSave::KEY);

    const Json record = Json::parse(text);
    // The names are collected in stored order and compared as a list, so a member that moved fails
    // just like one that is missing. The order is not alphabetical, so it depends on Json keeping
    // members as they were inserted.
    std::vector<std::string> members;
    for (auto it = record.begin(); it != record.end(); ++it) {
        members.push_back(it.key());
        EXPECT_TRUE(it->is_string()) << it.key();
    }
    EXPECT_EQ(members, (std::vector<std::string>{"_gameStr", "_buildingsStr", "_unitsStr", "_boostsStr", "_cardsStr",
                                                 "_boxesStr", "_offersStr", "_timeStr"}));
    EXPECT_EQ(record["_timeStr"], engine::Clock::Now().ToString());
    const Json gameJson = Json::parse(record["_gameStr"].get<std::string>());
    std::vector<std::string> gameMembers;
    for (auto it = gameJson.begin(); it != gameJson.end(); ++it) gameMembers.push_back(it.key());
    EXPECT_EQ(gameMembers, (std::vector<std::string>{"_level", "_serializedFlags", "_params", "_progresses",
                                                     "TaskStatuses", "_last24SessionDay", "_firstSessionStartStr",
                                                     "_randomTaskRecords"}));

    // Saving again without changes writes the same text but for the time.
    engine::Clock::Advance(5.0);
    // No frame runs between the two saves, so play time and timers stand still and the clock's
    // five seconds are the only difference. The time is then copied over, which lets the rest of
    // the record be compared as a whole.
    GameSave::Save();
    Json again = Json::parse(Storage::GetString(GameSave::KEY));
    EXPECT_NE(again["_timeStr"], record["_timeStr"]);
    again["_timeStr"] = record["_timeStr"];
    EXPECT_EQ(again, record);

    // Change everything, then copy the read snapshot back: every stored model writes what was saved.
    game.Flags.Clear(GameFlag::TutorialFinished);
    // Every value set here differs from the saved one, so a model that the snapshot failed to
    // restore would write a different text below.
    game.GetParam(T::Soft)->SetValue(1);
    game.GetParam(T::MarauderMax)->IncLevel();
    game.TaskStatuses.clear();
    first->UpgradeLevel(5);
    first->SetState(game::BuildingState::WaitingForMoneyPickup);
    std::string error;
    auto snapshot = CitySnapshot::Read(text, error);
    ASSERT_TRUE(snapshot) << error;
    EXPECT_EQ(snapshot->Time.ToString(), record["_timeStr"]);
    // The snapshot was read from the first text, so after this call the live models must hold that
    // older state again. Each part then writes its model afresh, and the result is compared with
    // the stored string rather than with single fields.
    snapshot->ApplyToModels();
    int parts = 0;
    for (std::string_view member : CitySnapshot::MODEL_MEMBERS) {
        const game::SnapshotPart* part = game::SnapshotParts::Find(member);
        if (!part) {
            EXPECT_EQ(record[std::string(member)], "") << member;  // kept, empty, until its model joins
            continue;
        }
        ++parts;
        EXPECT_EQ(part->write()->dump(), record[std::string(member)].get<std::string>()) << member;
    }
    // Guards against an empty pass: if no parts were registered, the loop would only have checked
    // for empty members.
    EXPECT_GE(parts, 2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SaveTest, NextLaunchLoadsTheSaveAndKeepsItAsTheBackup) {
    const std::string text = MakeSave(4321);
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_DOUBLE_EQ(Soft(), 4321);
    EXPECT_TRUE(Game().Flags.Has(GameFlag::TutorialFinished));
    ASSERT_NE(GameSave::LastLoaded(), nullptr);
    EXPECT_EQ(GameSave::LastLoaded()->TimeText(), Json::parse(text)["_timeStr"]);
    // The backup is the stored text itself, character for character, not the loaded city written
    // out again.
    EXPECT_EQ(Storage::GetString(GameSave::KEY_BACKUP), text);
    EXPECT_FALSE(Storage::HasKey(GameSave::KEY_UNREADABLE));
    // Backup then Restore gives back the exact text saved.
    GameSave::Save();
    GameSave::Backup();
    const std::string saved = Storage::GetString(GameSave::KEY);
    // This is not even JSON, which shows that Restore copies the backup over whatever the key
    // holds without reading it first.
    Storage::SetString(GameSave::KEY, "overwritten");
    GameSave::Restore();
    EXPECT_EQ(Storage::GetString(GameSave::KEY), saved);
    GameSave::DeleteSave();
    EXPECT_FALSE(GameSave::Exists());
    EXPECT_TRUE(GameSave::BackupExists());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SaveTest, SaveFromBeforeTheTutorialEndIsReadButNotApplied) {
    MakeSave(999, false);
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_NE(GameSave::LastLoaded(), nullptr);
    // LastLoaded is set, so the text was readable, yet the soft currency is the balance's starting
    // amount and not the saved 999.
    EXPECT_DOUBLE_EQ(Soft(), Game().Balance->StartSoft);
    EXPECT_FALSE(Game().Flags.Has(GameFlag::TutorialFinished));
}

TEST_F(SaveTest, UnreadableSaveIsKeptAsideAndTheBackupIsLoaded) {
    const std::string backup = MakeSave(111);
    // The two saves differ in soft currency so that the amount after loading tells which text was
    // used: 111 is the backup, 222 the undamaged save, and the starting amount a new game.
    const std::string good = MakeSave(222);
    struct Case {
        const char* what;
        std::string text;
        const char* named;  // part of the error line
    };
    // The damages go from the outside in: the whole text, then a member's type, then the JSON
    // inside a member, then single values in it. Each case names the part of the path the error
    // must contain, so that a log line points to the broken value and not just to the save.
    const std::vector<Case> cases = {
        {"not JSON", good.substr(0, good.size() / 2), "not JSON"},
        {"not an object", "[1,2]", "wanted an object"},
        {"a model text of the wrong type", Edit(good, "", [](Json& r) { r["_gameStr"] = 5; }), "_gameStr"},
        {"a model text that is not JSON", Edit(good, "", [](Json& r) { r["_buildingsStr"] = "{\"All\":["; }),
         "_buildingsStr"},
        {"a string for a number", Edit(good, "_gameStr", [](Json& g) { g["_params"][1]["_value"] = "lots"; }),
         "_gameStr/_params/1/_value"},
        {"a fraction for a whole number", Edit(good, "_gameStr", [](Json& g) { g["_level"] = 1.5; }), "_level"},
        {"a NaN written as null", Edit(good, "_gameStr", [](Json& g) { g["_params"][1]["_sourceValue"] = nullptr; }),
         "_sourceValue"},
        {"an object for a list", Edit(good, "_buildingsStr", [](Json& b) { b["All"] = Json::object(); }), "All"},
        {"a record for a list item", Edit(good, "_gameStr", [](Json& g) { g["_progresses"][0] = "x"; }),
         "_progresses/0"},
        {"a time that does not parse", Edit(good, "", [](Json& r) { r["_timeStr"] = "13/45/2026 99:00:00"; }),
         "_timeStr"},
        {"no time", Edit(good, "", [](Json& r) { r.erase("_timeStr"); }), "_timeStr"},
        {"a session stamp that does not parse",
         Edit(good, "_gameStr", [](Json& g) { g["_firstSessionStartStr"] = "yesterday"; }), "_firstSessionStartStr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both keys are planted afresh, so each case starts from the same store whatever the
        // launch before it has saved.
        Put(GameSave::KEY_BACKUP, backup);
        Put(GameSave::KEY, c.text);
        log.Clear();
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(runner.RunUntilLoaded());
        EXPECT_DOUBLE_EQ(Soft(), 111);  // the backup's city
        EXPECT_EQ(Storage::GetString(GameSave::KEY_UNREADABLE), c.text);
        EXPECT_EQ(Storage::GetString(GameSave::KEY_BACKUP), backup);
        // One damaged text gives exactly one error line, and falling back to a good backup adds
        // none.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
        const std::string line = ErrorWith("\"city_snapshot\" cannot be read");
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
    }
    // Without a usable backup a new game starts, and loading still finishes.
    Put(GameSave::KEY_BACKUP, "{");
    Put(GameSave::KEY, "also broken");
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_EQ(GameSave::LastLoaded(), nullptr);
    EXPECT_DOUBLE_EQ(Soft(), Game().Balance->StartSoft);
    EXPECT_EQ(Storage::GetString(GameSave::KEY_UNREADABLE), "also broken");
    EXPECT_EQ(Storage::GetString(GameSave::KEY_BACKUP_UNREADABLE), "{");
    // The next launch reads the new game's save; the broken backup is still kept aside.
    game::ScenarioRunner next(testing_support::TestOptions(data));
    ASSERT_TRUE(next.RunUntilLoaded());
    EXPECT_EQ(Storage::GetString(GameSave::KEY_BACKUP_UNREADABLE), "{");
    EXPECT_EQ(Storage::GetString(GameSave::KEY_UNREADABLE), "also broken");
}

// A played city, launched once so that its text is also the backup; the stored text of that launch.
std::string PlayedAndLaunched(SaveTest& test, testing_support::TempDir& data, const std::string& good) {
    (void)test;
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    EXPECT_TRUE(runner.RunUntilLoaded());
    // The tests that call this rely on it: they plant only the main key and expect the backup to
    // be this good text after every launch.
    EXPECT_EQ(Storage::GetString(GameSave::KEY_BACKUP), good);
    return Storage::GetString(GameSave::KEY);
}

TEST_F(SaveTest, HostileStoredTextsAreKeptAsideAndTheLastGoodCityLoads) {
    const std::string good = MakeSave(555);
    PlayedAndLaunched(*this, data, good);
    // 10 000 nested lists, far beyond the 100 levels the reader accepts. The error must name the
    // depth, so the reader has to stop at its limit rather than follow the nesting down.
    const std::string deep = std::string(10000, '[') + std::string(10000, ']');
    std::string badByte = good;
    // The find gives the underscore of _timeStr. Its 8 letters are followed by a quote, a colon
    // and a quote, so 11 places on is the first character of the time. The byte 0xFF never occurs
    // in UTF-8, and it lands inside a string, where the JSON structure itself is still sound.
    badByte.insert(badByte.find("_timeStr") + 11, "\xff");
    struct Case {
        const char* what;
        std::string text;
        const char* named;  // part of the error line
    };
    const std::vector<Case> cases = {
        {"a model member nested 10 000 deep",
         Edit(good, "", [&](Json& r) {
             // The deep list is spliced in as text: the closing brace of the member is cut off, a
             // new member is appended and the brace is put back. The outer record stays shallow,
             // so the depth shows only when the member text is parsed in its turn.
             std::string game = r["_gameStr"].get<std::string>();
             r["_gameStr"] = game.substr(0, game.size() - 1) + ",\"x\":" + deep + "}";
         }),
         "_gameStr: not JSON: nested deeper than 100 levels"},
        {"the record nested 10 000 deep", "{\"_gameStr\":" + deep + "}", "not JSON: nested deeper than 100 levels"},
        {"a byte that is not UTF-8", badByte, "not JSON"},
        {"fifty thousand marauders",
         Edit(good, "_unitsStr",
              [](Json& u) {
                  const Json one = Json::parse(R"({"_flags":{"_flagsValue":0},"_id":2,"_nodeFrom":4,"_nodeTo":0,)"
                                               R"("_buildingId":1,"_position":{"x":0.0,"y":0.0,"z":0.35}})");
                  // One marauder takes more than 100 bytes, so 50 000 of them make over 5 million,
                  // above the limit of 4 194 304. Each record is well formed, so only the size can
                  // be the reason for the refusal.
                  for (int i = 0; i < 50000; ++i) u["All"].push_back(one);
              }),
         "bytes, more than a city can hold (4194304 at most)"},
        {"a finished city without the flag", Edit(good, "_gameStr", [](Json& g) { g["_serializedFlags"] = 0; }),
         "building 2 is open, but _gameStr/_serializedFlags 0 holds no TutorialFinished"},
        {"a later tutorial's flag without the intro's",
         Edit(good, "_gameStr", [](Json& g) { g["_serializedFlags"] = static_cast<int>(GameFlag::CardsUnlocked); }),
         "holds CardsUnlocked but not TutorialFinished"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the main key is replaced. The last two cases are valid JSON with the right types
        // and are refused because their flags contradict the rest of the city.
        Put(GameSave::KEY, c.text);
        log.Clear();
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(runner.RunUntilLoaded());
        EXPECT_EQ(Storage::GetString(GameSave::KEY_UNREADABLE), c.text);
        EXPECT_EQ(Storage::GetString(GameSave::KEY_BACKUP), good);
        EXPECT_DOUBLE_EQ(Soft(), 555);
        EXPECT_TRUE(Game().Flags.Has(GameFlag::TutorialFinished));
        const std::string line = ErrorWith("\"city_snapshot\" cannot be read");
        EXPECT_NE(line.find(c.named), std::string::npos) << line;
    }
}

// The index of the stored parameter of a kind in a list of stored parameters.
std::size_t ParamIndex(const Json& params, T type) {
    // Stored parameters are found by their _type number, not by their place in the list, so the
    // edits do not depend on the order in which the game writes them.
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i]["_type"] == static_cast<int>(type)) return i;
    // A missing kind marks the test as failed but does not stop it, since a function with a return
    // value cannot use the fatal form. Index 0 only lets the caller carry on.
    ADD_FAILURE() << "no stored parameter of kind " << static_cast<int>(type);
    return 0;
}

// Here the save stays readable and the city is loaded from it: a bad value is replaced or its
// record dropped, with a warning instead of an error, and nothing is kept aside. The text still
// may not become the backup, because what was loaded is no longer what was stored.
TEST_F(SaveTest, ValuesOutOfReachAreClampedOrDroppedWithAWarningAndNeverBecomeTheBackup) {
    const std::string good = MakeSave(555);
    PlayedAndLaunched(*this, data, good);
    const Json unit = Json::parse(R"({"_flags":{"_flagsValue":0},"_id":2,"_nodeFrom":4,"_nodeTo":0,"_buildingId":1,)"
                                  R"("_position":{"x":0.0,"y":0.0,"z":0.35}})");
    // Makes a save with the given number of marauders, all of one card. A single unknown card
    // tests the dropping of a record, and 500 of a valid card test the limit on their number.
    auto units = [&](int count, int card) {
        return Edit(good, "_unitsStr", [&, count, card](Json& u) {
            for (int i = 0; i < count; ++i) {
                Json one = unit;
                one["_id"] = card;
                u["All"].push_back(one);
            }
        });
    };
    // Limits of the balance of the launch under test.
    const auto unitLimit = [] { return game::SaveRules::UnitLimit(*Game().Balance); };
    // The limits are lambdas because no runner is alive while the table is built; they are worked
    // out inside check, when the launch under test has its balance.
    const auto maxLevel = [] { return game::SaveRules::LevelLimit(*Game().Balance, static_cast<int>(T::UpgradeMarauderMax)); };
    struct Case {
        const char* what;
        std::string text;
        const char* warning;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {"negative soft",
         Edit(good, "_gameStr",
              [](Json& g) {
                  // Both the source value and the resulting value are made negative, so neither
                  // can restore the other. The number is stored as -1000000.0, the form the
                  // warning repeats.
                  Json& p = g["_params"][ParamIndex(g["_params"], T::Soft)];
                  p["_sourceValue"] = p["_value"] = -1e6;
              }),
         "_gameStr/_params/1/_sourceValue: -1000000.0 is out of reach, 0 is kept", [] { EXPECT_EQ(Soft(), 0); }},
        {"a level past the cap",
         Edit(good, "_gameStr",
              [](Json& g) { g["_params"][ParamIndex(g["_params"], T::UpgradeMarauderMax)]["_level"] = 2000000000; }),
         "_level: 2000000000 is out of reach",
         [&] { EXPECT_EQ(Game().GetParam(T::UpgradeMarauderMax)->Level(), maxLevel()); }},
        {"a negative level",
         Edit(good, "_gameStr", [](Json& g) { g["_params"][ParamIndex(g["_params"], T::Hard)]["_level"] = -7; }),
         "_level: -7 is out of reach, 0 is kept", [] { EXPECT_EQ(Game().GetParam(T::Hard)->Level(), 0); }},
        {"a boost factor of 0",
         Edit(good, "_gameStr", [](Json& g) { g["_params"][ParamIndex(g["_params"], T::Soft)]["_boostK"] = 0; }),
         "_gameStr/_params/1/_boostK: 0 is out of reach, 1 is kept", [] { EXPECT_DOUBLE_EQ(Soft(), 555); }},
        {"a parameter type that does not exist",
         Edit(good, "_gameStr",
              [](Json& g) { g["_params"].push_back({{"_sourceValue", 1.0}, {"_value", 1.0}, {"_boostK", 1.0}, {"_type", 999}, {"_level", 1}}); }),
         "parameter type 999 does not exist, dropped", [] { EXPECT_EQ(Game().FindParam(static_cast<T>(999)), nullptr); }},
        {"a million copies of one parameter",
         Edit(good, "_gameStr",
              [](Json& g) {
                  const Json soft = g["_params"][ParamIndex(g["_params"], T::Soft)];
                  // Adds 1000 copies, each of them a change to report. The log names the first 20
                  // and sums up the rest in one line, hence the 980 in the expected warning, so a
                  // badly damaged save cannot flood the log.
                  for (int i = 0; i < 1000; ++i) g["_params"].push_back(soft);
              }),
         "_gameStr: 980 more changes of the same kinds", [] { EXPECT_DOUBLE_EQ(Soft(), 555); }},
        {"a save from year 1", Edit(good, "", [](Json& r) { r["_timeStr"] = "01/01/0001 00:00:00"; }),
         "_timeStr: 01/01/0001 00:00:00 is before the first session at",
         [] { EXPECT_EQ(GameSave::LastLoaded()->Time, Game().FirstSessionStart()); }},
        {"a building that does not exist",
         Edit(good, "_buildingsStr",
              [](Json& b) {
                  // A copy of a real building's record in which only the id is changed, so nothing
                  // but the unknown id can be the reason for dropping it.
                  Json extra = b["All"][1];
                  extra["_id"] = 999;
                  b["All"].push_back(extra);
              }),
         "building 999 does not exist, dropped",
         [] { EXPECT_EQ(Models::Get<game::BuildingsContainer>()->GetBuilding(999), nullptr); }},
        {"an offer that does not exist",
         Edit(good, "_offersStr", [](Json& o) { o["_offers"].push_back({{"_id", 999}, {"_duration", 10.0}, {"_state", 1}}); }),
         "_offersStr/_offers/0: offer 999 does not exist, dropped", [] {}},
        {"a boost that does not exist",
         Edit(good, "_boostsStr",
              [](Json& b) {
                  b["_activeBoosts"].push_back({{"_state", 1}, {"_leftDuration", 10.0}, {"_id", 999}, {"_counter", 1},
                                                {"_targetType", 3}, {"_targetId", -1}, {"_type", 0}});
              }),
         "boost 999 does not exist, dropped", [] {}},
        {"a box that does not exist", Edit(good, "_boxesStr", [](Json& b) { b["_waitingBoxes"].push_back(999); }),
         "_boxesStr/_waitingBoxes/0: box 999 does not exist, dropped", [] {}},
        {"a marauder of a card that does not exist", units(1, 999), "_unitsStr/All/0: card 999 does not exist, dropped",
         [] { EXPECT_TRUE(Models::Get<game::UnitsContainer>()->GetUnits().empty()); }},
        {"more marauders than the balance allows", units(500, 2),
         "_unitsStr/All: 500 marauders where the balance allows",
         [&] { EXPECT_EQ(static_cast<int>(Models::Get<game::UnitsContainer>()->GetUnits().size()), unitLimit()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Put(GameSave::KEY, c.text);
        log.Clear();
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(runner.RunUntilLoaded());
        EXPECT_NE(ErrorWith(c.warning, engine::LogLevel::Warning), "") << c.warning;
        EXPECT_NE(ErrorWith("The save under \"city_snapshot\": ", engine::LogLevel::Warning), "");
        EXPECT_TRUE(Game().Flags.Has(GameFlag::TutorialFinished));
        // Runs while the runner is still alive, because the checks read the live game and its
        // models.
        c.check();
        EXPECT_EQ(Storage::GetString(GameSave::KEY_BACKUP), good);
        EXPECT_FALSE(Storage::HasKey(GameSave::KEY_UNREADABLE));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
    // The launch saved the city as it was applied: the next launch reads it without a change and keeps it.
    log.Clear();
    // The key still holds what the launch of the last case saved. That text needs no correction,
    // so it loads without a warning and, unlike the planted ones, does replace the backup.
    Storage::Open(data.Path());
    const std::string applied = Storage::GetString(GameSave::KEY);
    Storage::Close();
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    EXPECT_EQ(Storage::GetString(GameSave::KEY_BACKUP), applied);
}

TEST_F(SaveTest, ASaveThatIsNotAppliedNeverReplacesTheBackup) {
    const std::string good = MakeSave(555);
    PlayedAndLaunched(*this, data, good);
    std::string intro;  // a new game broken off in the intro
    {
        // A separate directory keeps the new game's launch away from the keys under test. It is
        // declared before the runner and so destroyed after it, once the runner no longer uses it.
        testing_support::TempDir other;
        game::ScenarioRunner runner(testing_support::TestOptions(other));
        ASSERT_TRUE(runner.RunUntilLoaded());
        GameSave::Save();
        intro = Storage::GetString(GameSave::KEY);
    }
    Put(GameSave::KEY, intro);
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_NE(GameSave::LastLoaded(), nullptr);
    EXPECT_EQ(Storage::GetString(GameSave::KEY_BACKUP), good);
}

TEST_F(SaveTest, UnknownMembersAreIgnored) {
    const std::string good = MakeSave(333);
    // Adds an unknown member on both layers, one to the record and one inside the game's text, as
    // a save with additional fields would have them.
    Put(GameSave::KEY, Edit(Edit(good, "", [](Json& r) { r["_futureStr"] = "{}"; }), "_gameStr",
                            [](Json& g) { g["_somethingNew"] = Json::array({1, 2}); }));
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_DOUBLE_EQ(Soft(), 333);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(SaveTest, NumberThatIsNotFiniteNeverReplacesAGoodSave) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    GameSave::Save();
    const std::string good = Storage::GetString(GameSave::KEY);
    Game().GetParam(T::Hard)->SetValue(std::numeric_limits<double>::infinity());
    // Without this step a second save could carry the same time and look unchanged. With the clock
    // two seconds on, an equal text proves that nothing was written. Infinity has no JSON form, so
    // storing it would leave a text the next launch refuses.
    engine::Clock::Advance(2);
    GameSave::Save();
    EXPECT_EQ(Storage::GetString(GameSave::KEY), good);
    EXPECT_NE(ErrorWith("_gameStr/_params/3/_sourceValue"), "");
}

// The stored text changes at every save (play time moves each frame): the frames at which it changed.
std::vector<int> SaveFrames(game::ScenarioRunner& runner, int frames) {
    std::vector<int> out;
    std::string last = Storage::GetString(GameSave::KEY);
    // Counted from 1, so an entry is the number of frames run when the new text was first seen.
    // Several saves within one frame would count as one.
    for (int f = 1; f <= frames; ++f) {
        runner.RunFrames(1);
        std::string now = Storage::GetString(GameSave::KEY);
        if (now != last) out.push_back(f);
        last = std::move(now);
    }
    return out;
}

TEST_F(SaveTest, PeriodicSaveEveryThreeSecondsOfScaledTimeAndOffAtZeroDelay) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    // 3 s of 1/60 s frames in single precision: the count reaches 0 at the 180th or 181st frame.
    const auto frames = SaveFrames(runner, 560);
    // Three periods of 180 or 181 frames end by frame 543 at the latest and a fourth not before
    // about 720, so 560 frames hold exactly three saves.
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NEAR(frames[0], 180, 1);
    EXPECT_NEAR(frames[1] - frames[0], 180, 1);
    // An immediate save does not restart the count.
    GameSave::Save();
    // SaveDelay is in seconds: 2.5 s left would give 150 frames. The cast cuts off a part of a
    // frame and the count is in single precision, so the check allows one frame either way and two
    // more frames are run.
    const int left = static_cast<int>(GameSave::SaveDelay() * 60.0f);
    const auto next = SaveFrames(runner, left + 2);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_NEAR(next[0], left, 1);

    engine::Time::SetTimeScale(0.0f);
    // 400 frames would hold two periodic saves at normal speed, so an empty list shows that the
    // count stands still at time scale 0.
    EXPECT_TRUE(SaveFrames(runner, 400).empty());
    engine::Time::SetTimeScale(1.0f);

    std::ostringstream out;
    ASSERT_EQ(runner.RunScript("save-delay 0\n", out), "");
    EXPECT_TRUE(SaveFrames(runner, 400).empty());
    engine::Clock::Advance(1.0);
    ASSERT_EQ(runner.RunScript("save\n", out), "");  // immediate saves still happen
    EXPECT_EQ(Json::parse(Storage::GetString(GameSave::KEY))["_timeStr"], engine::Clock::Now().ToString());
}

TEST_F(SaveTest, DumpSectionIsTheSnapshotASaveWouldWrite) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    Game().GetParam(T::Soft)->SetValue(77);
    // Taken before the save and with no frame in between, so both describe the same moment. It
    // also shows, through "exists" below, that loading a new game has already stored a save.
    const Json dump = runner.Dump()["save"];
    GameSave::Save();
    std::string error;
    auto saved = CitySnapshot::Read(Storage::GetString(GameSave::KEY), error);
    ASSERT_TRUE(saved) << error;
    // Compared in the readable form, where each member is parsed into an object; in the stored
    // record it is a string.
    EXPECT_EQ(dump["snapshot"], saved->ToReadableJson());
    EXPECT_TRUE(dump["snapshot"]["_gameStr"].is_object());
    EXPECT_EQ(dump["snapshot"]["_unitsStr"], Json::parse(R"({"All":[]})"));
    ASSERT_TRUE(dump["snapshot"]["_cardsStr"].is_object());
    EXPECT_EQ(dump["snapshot"]["_cardsStr"]["_cards"].size(), Game().Balance->Cards.size());
    EXPECT_EQ(dump["exists"], true);
}

// A child runs the game and saves over and over until it is killed at a random moment; every restart must
// read a save at least as new as the last one the child finished.
TEST_F(SaveTest, KilledGameAlwaysRestartsFromItsLastFinishedSave) {
    framework::Random::InitState(77);
    double lastPlayed = -1;
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        // The runner of the round before is already destroyed, so no open store is carried over
        // into the child. An SQLite connection must not be used across a fork.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            game::ScenarioRunner runner(testing_support::TestOptions(data));
            runner.RunUntilLoaded();
            Game().Flags.Set(GameFlag::TutorialFinished);
            for (int i = 0; i < 100000; ++i) {
                runner.RunFrames(3);
                GameSave::Save();
                const double played = Game().GetParam(T::TotalPlayTime)->Value();
                // The play time is sent only after Save has returned, so each number in the pipe
                // stands for a finished save. Eight bytes are written to a pipe in one piece, so a
                // kill cannot leave half a number behind.
                if (write(fds[1], &played, sizeof played) != static_cast<ssize_t>(sizeof played)) break;
            }
            // Leaves without running destructors or exit handlers, so the child neither returns
            // into the test runner nor reports results of its own.
            _exit(0);
        }
        // The parent must give up its copy of the writing end. Otherwise the draining loop below
        // would wait for ever, since a pipe reports its end only when no writer is left.
        close(fds[1]);
        const int wanted = framework::Random::Range(1, 30);
        double acked = -1;
        for (int got = 0; got < wanted; ++got) {
            double played = 0;
            if (read(fds[0], &played, sizeof played) != static_cast<ssize_t>(sizeof played)) break;
            acked = played;
        }
        // In some rounds a short extra wait moves the kill away from the moment just after a
        // report, so that it can also fall in the middle of a frame or a save.
        if (framework::Random::Range(0, 2) == 1) usleep(static_cast<useconds_t>(framework::Random::Range(0, 2000)));
        kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that it no longer uses the store when the
        // parent opens it.
        waitpid(child, &status, 0);
        // Saves may have finished between the last read and the kill. Their numbers are still in
        // the pipe, and the newest one is what the restart has to reach.
        for (double played = 0; read(fds[0], &played, sizeof played) == static_cast<ssize_t>(sizeof played);)
            acked = played;
        close(fds[0]);

        log.Clear();
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(runner.RunUntilLoaded());
        const CitySnapshot* loaded = GameSave::LastLoaded();
        ASSERT_NE(loaded, nullptr);
        ASSERT_NE(loaded->Game(), nullptr);
        const double played = loaded->Game()->FindParam(T::TotalPlayTime)->Value();
        // Not an equality: the child may be killed after a save has finished but before its number
        // is sent, and then the loaded save is newer than the last report.
        ASSERT_GE(played, acked);
        ASSERT_GE(played, lastPlayed);  // each run goes on from the one before
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        lastPlayed = played;
    }
}

}  // namespace

namespace {

TEST_F(SaveTest, StoredTextIsExactlyTheRecordsJsonForm) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    Game().Flags.Set(GameFlag::TutorialFinished);
    game::BuildingModel* first = Models::Get<game::BuildingsContainer>()->GetBuilding(1);
    ASSERT_NE(first, nullptr);
    first->Build();
    Game().GetParam(T::Soft)->SetValue(1e300 / 7);
    runner.RunSeconds(2);  // a marauder on the road, timers running
    CitySnapshot snapshot;
    snapshot.Time = engine::Clock::Now();
    std::string error;
    // Fills the member texts from the live models and fails with a path in error when a value
    // cannot be stored, so it has to come before ToText and ToJson.
    ASSERT_TRUE(snapshot.OnBeforeSerialize(error)) << error;
    const std::string text = snapshot.ToText();
    EXPECT_EQ(text, snapshot.ToJson().dump());
    // Parsing and printing again must change nothing: the numbers are already in the library's own
    // shortest form and the quotes are escaped as it would escape them.
    EXPECT_EQ(text, Json::parse(text).dump());
    EXPECT_NE(text.find("\\\""), std::string::npos);  // the embedded texts' quotes are escaped
}

// Member texts are kept from one save to the next for models that did not change: every text must still be
// exactly the model's stored form printed afresh, also when only the sign of a zero changed.
TEST_F(SaveTest, KeptMemberTextsAreAlwaysTheModelsFreshStoredForm) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    Game().Flags.Set(GameFlag::TutorialFinished);
    // 0.0 and -0.0 compare equal but print differently, so a cache that compared values with ==
    // would keep the old text at the second or fourth of these soft steps. The steps named
    // "nothing" test that a kept text is reused unchanged.
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"nothing", [] {}},
        {"soft 0", [] { Game().GetParam(T::Soft)->SetValue(0.0); }},
        {"soft -0", [] { Game().GetParam(T::Soft)->SetValue(-0.0); }},
        {"nothing again", [] {}},
        {"soft 0 again", [] { Game().GetParam(T::Soft)->SetValue(0.0); }},
        {"building 1 built", [] { Models::Get<game::BuildingsContainer>()->GetBuilding(1)->Build(); }},
        {"two seconds played", [&] { runner.RunSeconds(2); }},
        {"nothing at the end", [] {}},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        change();
        CitySnapshot snapshot;
        snapshot.Time = engine::Clock::Now();
        std::string error;
        ASSERT_TRUE(snapshot.OnBeforeSerialize(error)) << error;
        for (std::string_view member : CitySnapshot::MODEL_MEMBERS) {
            const game::SnapshotPart* part = game::SnapshotParts::Find(member);
            // Printed from the model at this moment, bypassing the kept text. A member without a
            // part has to be an empty string.
            const auto fresh = part ? part->write() : std::nullopt;
            EXPECT_EQ(snapshot.MemberText(member), fresh ? fresh->dump() : std::string()) << member;
        }
        EXPECT_EQ(snapshot.ToText(), snapshot.ToJson().dump());
    }
}

}  // namespace

namespace {

// The buildings and the marauders write their stored texts straight, without a document: on a busy city,
// with numbers of every form the library prints (a negative zero, tiny, huge, single precision), each text
// is byte for byte the document's dump; a number that is not finite still keeps the save with its path.
TEST_F(SaveTest, StraightWrittenTextsAreTheDocumentsDump) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    Game().Flags.Set(GameFlag::TutorialFinished);
    Game().GetParam(T::Soft)->SetValue(1e15);
    auto* buildings = Models::Get<game::BuildingsContainer>();
    for (int id = 1; id <= 4; ++id) {
        game::BuildingModel* b = buildings->GetBuilding(id);
        // Puts each building into the same starting state first, whatever the new game left it in,
        // so that Build works alike for all four.
        b->SetState(game::BuildingState::NotBuilt);
        b->Build();
        b->Upgrade(7 * id);
    }
    auto* units = Models::Get<game::UnitsContainer>();
    auto* cards = Models::Get<game::CardsModel>();
    for (int i = 0; i < 20; ++i) units->SpawnUnit(cards->GetCard())->RunBetweenBuildings(0, -1);
    runner.RunSeconds(3);
    game::BuildingModel* first = buildings->GetBuilding(1);
    // One number for each printed form: a negative zero, a huge value with many digits, the
    // smallest positive double, a whole number beyond 2^53 that a double can only hold rounded,
    // and a float widened to double, which prints as 0.10000000149011612 and not as 0.1.
    first->GetParam(T::GainedSoft, true)->SetValue(-0.0);
    first->GetParam(T::BuildingIncome, true)->SetValue(1e300 / 7);
    first->GetParam(T::BuildingPrice, true)->SetValue(5e-324);
    first->GetParam(T::BuildingStrength, true)->SetValue(123456789012345678.0);
    first->GetParam(T::BuildingUpgradePrice, true)->SetValue(static_cast<double>(0.1f));
    for (std::string_view member : {"_buildingsStr", "_unitsStr"}) {
        SCOPED_TRACE(member);
        const game::SnapshotPart* part = game::SnapshotParts::Find(member);
        ASSERT_TRUE(part && part->writeText);
        // Starts as false, so the check below passes only if the writer itself reports that all
        // its numbers are finite.
        bool finite = false;
        const auto text = part->writeText(finite);
        ASSERT_TRUE(text);
        EXPECT_TRUE(finite);
        EXPECT_EQ(*text, part->write()->dump());
    }
    GameSave::Save();
    const std::string good = Storage::GetString(GameSave::KEY);
    EXPECT_NE(good.find("-0.0"), std::string::npos);
    // The direct writer has to notice the NaN as the document does: the stored text stays as it
    // was, although the clock has moved on, and the error gives the full path to the value.
    first->GetParam(T::BuildingIncome, true)->SetValue(std::numeric_limits<double>::quiet_NaN());
    engine::Clock::Advance(2);
    GameSave::Save();
    EXPECT_EQ(Storage::GetString(GameSave::KEY), good);
    EXPECT_NE(ErrorWith("_buildingsStr/All/1/_params/3/_sourceValue"), "");
}

}  // namespace
