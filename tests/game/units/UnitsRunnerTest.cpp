// The whole loop as a script for the runner: a new game with money buys building 1, turns automatic
// production on, and marauders walk the roads from the base, take the building, and its income cycle runs.
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "support/TestSupport.h"

namespace {

class UnitsRunnerTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;
};

std::vector<int> Ids(const std::string& line) {
    std::istringstream in(line);
    std::vector<int> ids;
    for (int id; in >> id;) ids.push_back(id);
    return ids;
}

TEST_F(UnitsRunnerTest, BoughtBuildingIsTakenByMaraudersFromTheBaseAndPaysItsCycles) {
    std::string script =
        "frames 5\nflag TutorialFinished on\nuntil-loaded\n"
        "path 100 112\npath 100 113\n"
        "give soft 100000\nbuy 1\nautospawn\n";
    for (int i = 0; i < 200; ++i) script += "seconds 0.25\ndump\n";
    script += "pickup 1\nseconds 1\ndump\n";
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    ASSERT_EQ(runner.RunScript(script, out), "");

    std::istringstream lines(out.str());
    std::string line;
    std::vector<std::vector<int>> roads;
    std::vector<engine::Json> dumps;
    while (std::getline(lines, line)) {
        if (!line.empty() && line[0] == '{')
            dumps.push_back(engine::Json::parse(line));
        else if (roads.size() < 2)
            roads.push_back(Ids(line));
    }
    ASSERT_EQ(roads.size(), 2u);
    ASSERT_EQ(dumps.size(), 201u);
    for (const auto& road : roads) ASSERT_EQ(road.front(), 100);
    // Every step a marauder for building 1 is seen on is a step of a road from the base's road node.
    std::set<std::pair<int, int>> steps;
    for (const auto& road : roads)
        for (std::size_t i = 0; i + 1 < road.size(); ++i) steps.insert({road[i], road[i + 1]});

    int taken = -1, seenSteps = 0;
    std::set<std::pair<int, int>> walked;
    for (std::size_t i = 0; i < 200; ++i) {
        const engine::Json& d = dumps[i];
        for (const auto& u : d["units"]) {
            if (u["building"] != 1) continue;
            const std::pair<int, int> step{u["nodeFrom"].get<int>(), u["nodeTo"].get<int>()};
            EXPECT_TRUE(steps.count(step)) << step.first << " -> " << step.second;
            walked.insert(step);
            ++seenSteps;
        }
        if (taken < 0 && d["buildings"][1]["state"] != "WaitingForMarauders") taken = static_cast<int>(i);
    }
    ASSERT_GE(taken, 0) << "building 1 was not taken";
    EXPECT_EQ(dumps[taken]["buildings"][1]["state"], "NewCycle");
    EXPECT_EQ(dumps[taken]["buildings"][1]["strength"][0], dumps[taken]["buildings"][1]["strength"][1]);
    // They walked the whole way, from the base to the entrance, not jumped there.
    EXPECT_TRUE(walked.count({100, roads[0][1]}));
    EXPECT_GE(walked.size(), roads[0].size() - 1);
    EXPECT_GT(seenSteps, 20);

    // The cycle runs: income waits for a pickup, which moves it into the soft currency, and a new cycle starts.
    bool waited = false;
    for (std::size_t i = taken; i < 200; ++i) waited = waited || dumps[i]["buildings"][1]["state"] == "WaitingForMoneyPickup";
    EXPECT_TRUE(waited);
    const engine::Json& before = dumps[199];
    const engine::Json& after = dumps[200];
    ASSERT_EQ(before["buildings"][1]["state"], "WaitingForMoneyPickup");
    EXPECT_EQ(after["buildings"][1]["state"], "NewCycle");
    EXPECT_GT(after["buildings"][1]["cycle"][0].get<double>(), 0.0);
    EXPECT_GT(after["game"]["Soft"].get<double>(), before["game"]["Soft"].get<double>());
    // With nothing left to take, the marauders still being made walk the streets.
    for (const auto& u : after["units"]) EXPECT_LE(u["building"].get<int>(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
