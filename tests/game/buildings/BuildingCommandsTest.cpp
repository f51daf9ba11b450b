/*
 * Drives the headless script runner with short command texts and checks the parsed JSON dump, the
 * printed lines and the returned error text. The fixture's Run builds a new runner over one
 * temporary data directory, executes the script and reduces the output to its last JSON line. One
 * test then continues with the same runner and changes the live models between two scripts, so it
 * relies on the models outliving the first script.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Json.h"
#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "support/TestSupport.h"

namespace {

class BuildingCommandsTest : public testing_support::FreshState {
protected:
    // Runs the script; returns the last dump line parsed and keeps every printed line.
    engine::Json Run(const std::string& script, std::string* error = nullptr) {
        runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
        out.str("");
        const std::string e = runner->RunScript(script, out);
        // Without an error pointer the script is expected to succeed, so an error text fails the
        // test here; with one, the caller takes over the check.
        if (error) *error = e;
        else EXPECT_EQ(e, "");
        std::istringstream lines(out.str());
        std::string line, last;
        printed.clear();
        while (std::getline(lines, line)) {
            printed.push_back(line);
            // A line opening with a brace counts as a dump. Messages such as soft_not_enough stay
            // in printed, and of several dumps the last one wins.
            if (!line.empty() && line[0] == '{') last = line;
        }
        return last.empty() ? engine::Json() : engine::Json::parse(last);
    }
    const engine::Json& Building(const engine::Json& dump, int id) { return dump["buildings"][id]; }

    testing_support::TempDir data;
    std::unique_ptr<game::ScenarioRunner> runner;
    std::ostringstream out;
    std::vector<std::string> printed;
};

TEST_F(BuildingCommandsTest, BuyingTheFirstBuildingUnlocksItsSuccessors) {
    const auto d = Run("frames 5\nflag TutorialFinished on\nuntil-loaded\ngive soft 1000\nbuy 1\ndump\n");
    EXPECT_EQ(Building(d, 1)["state"], "WaitingForMarauders");
    EXPECT_EQ(Building(d, 1)["level"], 1);
    EXPECT_EQ(Building(d, 2)["state"], "NotBuilt");  // building 2 names building 1 as its unlock
    EXPECT_EQ(Building(d, 3)["state"], "WaitingForPreviousBuilt");
    EXPECT_EQ(d["game"]["flags"][0], "TutorialFinished");
    // Building 1 is free, so the 1000 given stay whole and the other 20 are the starting money.
    EXPECT_DOUBLE_EQ(d["game"]["Soft"].get<double>(), 1020.0);
}

TEST_F(BuildingCommandsTest, RefusalsPrintTheGameMessageAndChangeNothing) {
    const auto d = Run(std::string(testing_support::SKIP_INTRO) +
        "until-loaded\n"
        "buy 2\n"          // locked: nothing to say
        "give soft -20\n"  // no money at all
        "upgrade-production\n"
        "autospawn\n"
        "buy 1\n"          // free
        "upgrade 1 3\n"    // not taken yet
        "dump\n");
    // The locked purchase prints nothing, so the first two lines belong to upgrade-production and
    // autospawn.
    EXPECT_EQ(printed[0], "soft_not_enough");
    EXPECT_EQ(printed[1], "soft_not_enough");
    EXPECT_EQ(printed[2], "upgrade: building 1 is not taken");
    EXPECT_EQ(Building(d, 2)["state"], "NotBuilt");
    EXPECT_EQ(Building(d, 1)["level"], 1);
    EXPECT_EQ(d["game"]["auto_spawn"], false);
}

TEST_F(BuildingCommandsTest, UpgradesPayPerLevelUntilTheMoneyRunsOut) {
    Run(std::string(testing_support::SKIP_INTRO) + "until-loaded\nbuy 1\nframes 1\n");
    auto* buildings = framework::Models::Get<game::BuildingsContainer>();
    auto* b = buildings->GetBuilding(1);
    b->AddMarauder(b->ParamValue(game::GameParamType::BuildingStrength));
    const double price = b->ParamValue(game::GameParamType::BuildingUpgradePrice);
    auto* g = framework::Models::Get<game::GameModel>();
    // One and a half prices pay for one upgrade: level 1 becomes 2, half a price is left, and the
    // second of the five requested steps ends the command with a single message.
    g->GetParam(game::GameParamType::Soft)->SetValue(price * 1.5);
    std::ostringstream o;
    ASSERT_EQ(runner->RunScript("upgrade 1 5\n", o), "");
    EXPECT_EQ(b->Level(), 2);
    EXPECT_EQ(o.str(), "soft_not_enough\n");
    EXPECT_NEAR(g->Soft(), price * 0.5, 1e-9);
}

TEST_F(BuildingCommandsTest, CommandsBeforeTheirModelsExistStopWithCodeTwo) {
    std::string error;
    Run("buy 1\n", &error);
    EXPECT_EQ(error, "line 1: the game model does not exist yet (run frames or until-loaded first)");
    EXPECT_EQ(runner->FailureExitCode(), 2);
    // No frames have run here either, yet the errors name the argument and not the absent model:
    // arguments are checked first.
    Run("flag Nonsense on\n", &error);
    EXPECT_EQ(error, "line 1: flag: unknown flag 'Nonsense'");
    Run("give gold 5\n", &error);
    EXPECT_EQ(error, "line 1: give wants soft, hard or tokens and an amount");
    Run("upgrade 1 0\n", &error);
    EXPECT_EQ(error, "line 1: upgrade wants a building id and an optional count above 0");
}

}  // namespace
