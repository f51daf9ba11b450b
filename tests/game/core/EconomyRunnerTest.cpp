/*
 * Drives a scenario runner with short text scripts and checks how the balance reaches the game. A
 * script passes through Parse into commands, then RunScript executes them, writes results to a
 * stream and returns an error text that is empty on success. The other tests follow the loader:
 * one feeds it a broken balance file, one counts the frames until the balance and the model built
 * on it appear.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Json.h"
#include "support/TestSupport.h"

namespace {

class EconomyRunnerTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;
};

TEST_F(EconomyRunnerTest, FormatAndCurveCommands) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    EXPECT_EQ(runner.RunScript("until-loaded\nformat 999\nformat 0.5\ncurve BuildingCycleDelay 3\n"
                               "curve MarauderProduction 1\n",
                               out),
              "");
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "999");
    std::getline(lines, line);
    EXPECT_EQ(line, "0.5");
    std::getline(lines, line);
    EXPECT_EQ(line, "1.059999942779541 1.059999942779541");  // 1 + 0.03 x 2 in single precision
    std::getline(lines, line);
    EXPECT_EQ(line, "3 3");
    EXPECT_EQ(runner.Dump()["balance"]["loaded"], true);

    // A name outside GameParamType is already refused by Parse. Soft passes as a name and fails
    // only when run, because it has no progression, so that case goes through the runner loaded
    // above.
    std::vector<game::ScriptCommand> cmds;
    EXPECT_NE(game::ScenarioRunner::Parse("curve Income 3\n", cmds).find("unknown GameParamType 'Income'"),
              std::string::npos);
    EXPECT_NE(game::ScenarioRunner::Parse("curve BuildingIncome x\n", cmds).find("line 1"), std::string::npos);
    EXPECT_NE(game::ScenarioRunner::Parse("format\n", cmds), "");
    EXPECT_NE(runner.RunScript("curve Soft 1\n", out).find("no progression of Type Soft"), std::string::npos);
}

TEST_F(EconomyRunnerTest, ABrokenBalanceStopsTheStartWithAReason) {
    testing_support::TempDir assets;
    std::filesystem::copy_file(testing_support::AssetsDir() / "README.md", assets.Path() / "README.md");
    // The stream is a temporary, so the file is closed and flushed at the end of this statement,
    // before the runner reads it. The JSON breaks off after the key, which makes parsing fail.
    std::ofstream(assets.Path() / "balance.json") << "{ \"StartSoft\": ";
    auto options = testing_support::TestOptions(data);
    options.assetsDir = assets.Path();
    game::ScenarioRunner runner(options);
    std::ostringstream out;
    const std::string error = runner.RunScript("until-loaded\n", out);
    EXPECT_NE(error.find("the game cannot start"), std::string::npos) << error;
    EXPECT_NE(runner.StartError().find("balance.json"), std::string::npos);
    bool reported = false;
    for (const auto& l : log.Lines()) reported = reported || l.text.find("balance.json: not valid JSON") != std::string::npos;
    EXPECT_TRUE(reported);
    EXPECT_NE(runner.Loader()->State(), game::LoaderState::Finished);
    EXPECT_EQ(runner.Dump()["balance"]["loaded"], false);
}

TEST_F(EconomyRunnerTest, LoaderLoadsTheBalanceFirstAndRegistersTheFormulaModel) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    // Two frames are enough for the balance; the model is looked for one frame later, at index 1.
    // The size is asserted first because an index past the end could not be read.
    runner.RunFrames(2);
    EXPECT_EQ(runner.Dump()["balance"]["loaded"], true);
    runner.RunFrames(1);
    const auto models = runner.Dump()["models"];
    ASSERT_GE(models.size(), 2u);
    EXPECT_EQ(models[1], "MathModel");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
