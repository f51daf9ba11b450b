/*
 * Feeds scripts to a ScenarioRunner and checks the text RunScript returns: empty when every line
 * worked, otherwise the failing line's number and the reason. One test covers lines whose
 * arguments are wrong in themselves, the other loads the city and checks commands that depend on
 * what is in it.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/Json.h"
#include "support/TestSupport.h"

namespace {

class ViewCommandsTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;
};

TEST_F(ViewCommandsTest, BadLinesAreRefusedBeforeAnythingRuns) {
    const std::pair<const char*, const char*> cases[] = {
        {"locate\n", "line 1: locate wants an element path (HUD/SpawnButton) or building ID"},
        {"locate building x\n", "line 1: locate wants an element path (HUD/SpawnButton) or building ID"},
        {"crowd 0\n", "line 1: crowd wants a number of marauders from 1 to 1000"},
        {"crowd 5000\n", "line 1: crowd wants a number of marauders from 1 to 1000"},
        {"look\n", "line 1: look wants a building id"},
    };
    // Each case gets its own runner and no city. The message still concerns the argument, so that
    // check comes ahead of the one for a loaded city.
    for (const auto& [script, error] : cases) {
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        std::ostringstream out;
        EXPECT_EQ(runner.RunScript(script, out), error);
    }
}

TEST_F(ViewCommandsTest, ACrowdWalksTheRoadsAndLocateAnswersForWhatIsThere) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    // The count 3 is valid, so this line passes the argument check and fails on the missing city.
    EXPECT_EQ(runner.RunScript("crowd 3\n", out), "line 1: the city is not loaded (run until-loaded first)");
    EXPECT_EQ(runner.FailureExitCode(), 2);
    ASSERT_EQ(runner.RunScript("until-loaded\ncrowd 30\nframes 30\nlook 2\nlocate building 1\nlocate LoadingWindow\n", out), "")
        << out.str();
    const auto dump = runner.Dump();
    ASSERT_EQ(dump["units"].size(), 30u);
    // The set merges units standing on the same spot: of 30 units at least 21 must have distinct
    // positions.
    std::set<std::pair<double, double>> places;
    for (const auto& u : dump["units"]) places.insert({u["position"]["x"].get<double>(), u["position"]["z"].get<double>()});
    EXPECT_GT(places.size(), 20u) << "the crowd stands in one spot";
    // The closed loading window shows nothing; building 1 has no button but what the view gives it.
    EXPECT_NE(out.str().find("locate: nothing visible"), std::string::npos) << out.str();
    EXPECT_EQ(runner.RunScript("locate NoSuchWindow\n", out), "line 1: locate: NoSuchWindow names no element");
    EXPECT_EQ(runner.RunScript("locate building 99\n", out), "line 1: locate: there is no building 99 in the city");
    EXPECT_EQ(runner.RunScript("look 99\n", out), "line 1: look: there is no building 99 in the city");
}

}  // namespace
