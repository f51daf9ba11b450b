/*
 * Drives ScenarioRunner through its small script language and checks the error text it returns and
 * the JSON dumps it writes. A script is checked as a whole before its first command runs, and an
 * empty string means success. Dumps requested by a script go to the given stream, one per line,
 * while Dump() returns the same kind of state directly. Frame counts tie the tests together,
 * because they show whether a command ran and how far.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Application.h"
#include "game/core/CitySnapshot.h"
#include "support/TestSupport.h"

namespace {

class RunnerTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;
};

TEST_F(RunnerTest, BadScriptLinesAreReportedWithTheirLineBeforeAnythingRuns) {
    struct Case {
        const char* script;
        const char* error;
    };
    // Comment and blank lines count towards the line number, as the third case shows. The first
    // case puts a valid command ahead of the bad one, so frame 0 there proves that the check
    // covers the whole script first.
    const Case cases[] = {
        {"frames 2\nfly away\n", "line 2: unknown command 'fly'"},
        {"frames -1\n", "line 1: frames wants one whole number of frames"},
        {"# comment\n\nseconds x\n", "line 3: seconds wants one number of seconds, not negative"},
        {"focus maybe\n", "line 1: focus wants on or off"},
        {"clock 5\n", "line 1: clock wants +S or -S seconds"},
        {"timescale -2\n", "line 1: timescale wants one number, not negative"},
        {"dump now\n", "line 1: dump takes no arguments"},
        {"until-loaded 5\n", "line 1: until-loaded takes no arguments"},
    };
    for (const auto& c : cases) {
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        std::ostringstream out;
        EXPECT_EQ(runner.RunScript(c.script, out), c.error);
        EXPECT_EQ(runner.Dump()["frame"], 0) << c.script;  // nothing ran
    }
}

TEST_F(RunnerTest, ScriptDrivesFramesFocusClockAndDumps) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    const std::string script =
        "frames 19   # loader near the end\n"
        "dump\n"
        "focus off\n"
        "frames 50\n"
        "focus on\n"
        "until-loaded\n"
        "clock +3600\n"
        "dump\n";
    ASSERT_EQ(runner.RunScript(script, out), "");
    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    const auto a = engine::Json::parse(first);
    const auto b = engine::Json::parse(second);
    EXPECT_EQ(a["frame"], 19);
    EXPECT_EQ(a["loader"]["state"], "Finishing");
    EXPECT_NEAR(a["loader"]["progress"].get<double>(), 0.9, 1e-6);
    EXPECT_EQ(b["loader"]["state"], "Finished");
    // 19 frames and 50 without focus make 69, and until-loaded needs one more to finish the
    // loader.
    EXPECT_EQ(b["frame"], 69 + 1);  // focus off frames still count as engine frames
    EXPECT_EQ(a["now"], "03/14/2026 12:00:00");
    // The hour comes from the clock command, the second from the frames run since the first dump.
    EXPECT_EQ(b["now"], "03/14/2026 13:00:01");
    EXPECT_EQ(b["models"][0], "LoaderModel");
    for (const char* key : {"frame", "game_time", "now", "loader", "models", "log"}) EXPECT_TRUE(b.contains(key)) << key;
    for (const char* key : {"errors", "warnings", "last"}) EXPECT_TRUE(b["log"].contains(key)) << key;
}

TEST_F(RunnerTest, UntilLoadedIsImmediateOnceFinished) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    // A copy of the number, so it still holds the old count after the second call, which must not
    // run a frame.
    const auto frame = runner.Dump()["frame"];
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_EQ(runner.Dump()["frame"], frame);
}

TEST_F(RunnerTest, UntilLoadedFailsWhenFocusNeverReturns) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    // Without focus the loader does not finish, so the wait ends at its limit of 600 frames.
    // Errors met while running carry the script line too.
    EXPECT_EQ(runner.RunScript("focus off\nuntil-loaded\n", out), "line 2: the loader did not finish within 600 frames");
}

// A dump only reads: what a save would hold is the same before and after it.
TEST_F(RunnerTest, ADumpChangesNothingASaveHolds) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    std::ostringstream out;
    ASSERT_EQ(runner.RunScript("seconds 30\n", out), "");
    // Builds the snapshot afresh from the live game at each call, so the two results can be
    // compared across the dump.
    const auto stored = [] {
        game::CitySnapshot snapshot;
        std::string error;
        EXPECT_TRUE(snapshot.OnBeforeSerialize(error)) << error;
        // Cleared after OnBeforeSerialize, so that a time filled in there cannot count as a
        // difference.
        snapshot.Time = {};
        return snapshot.ToReadableJson();
    };
    const engine::Json before = stored();
    runner.Dump();
    // The diff is a JSON patch: an empty array means equal, and a failure prints the paths that
    // changed.
    EXPECT_EQ(engine::Json::diff(before, stored()).dump(), "[]");
}

}  // namespace
