/*
 * Checks that a city description is either built whole or refused with a precise message, that the
 * authored city is well connected, and that scripts can query it. Refusals start from a small
 * valid city, break one thing and look for the error line, then confirm that no scene object is
 * left. Loading tests put broken text into a temporary assets folder. The last test goes through
 * the scenario runner, where the city has to finish loading before path and graph commands can
 * answer.
 */
#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "engine/Resources.h"
#include "game/roads/CityScene.h"
#include "game/roads/PathFinding.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingView.h"
#include "support/TestSupport.h"

namespace {

using game::BuildingType;
using game::CityScene;
using game::PathFinding;

// Adds searches over the captured log to the clean state that each test starts from.
class CitySceneTest : public testing_support::FreshState {
protected:
    // An error line that starts with the text.
    bool HasError(std::string_view start) const {
        // Searching backwards from position 0 can match only at the very start, so the file name
        // must open the line.
        for (const auto& l : log.Lines())
            if (l.level == engine::LogLevel::Error && l.text.rfind(start, 0) == 0) return true;
        return false;
    }
    // Joins the captured lines for a failure message, so a wrong error text shows up next to the
    // expected one.
    std::string AllLines() const {
        std::string out;
        for (const auto& l : log.Lines()) out += l.text + "\n";
        return out;
    }
};

// The smallest city that builds: two road nodes, one road, the base with id 0 and one other
// building. Node ids are shared between roads and buildings, so all five differ. Each call parses
// the text again, so edits in one case do not reach the next.
engine::Json Minimal() {
    return engine::Json::parse(R"({
      "nodes": [{"id": 1, "position": [0, 0, 0], "building": 0}, {"id": 2, "position": [1, 0, 0], "building": 1}],
      "roads": [[1, 2]],
      "buildings": [
        {"id": 0, "type": "MarauderBase", "position": [0, 0, -1],
         "asset": {"roadNode": 10, "entrances": [10], "destructionStages": 0,
                   "nodes": [{"id": 10, "position": [0, 0, -0.5]}], "connections": []}},
        {"id": 1, "type": "Police", "position": [1, 0, -1],
         "asset": {"roadNode": 20, "entrances": [21], "destructionStages": 2,
                   "nodes": [{"id": 20, "position": [1, 0, -0.3]}, {"id": 21, "position": [1, 0, -0.6], "animation": 3}],
                   "connections": [[20, 21]]}}
      ]})");
}

TEST_F(CitySceneTest, BadFilesNameTheFileThePathAndTheReasonAndBuildNothing) {
    struct Case {
        const char* what;
        std::function<void(engine::Json&)> edit;
        const char* message;
    };
    // Each message gives the file, the path inside the JSON and the reason. Paths follow from the
    // small city: it has one road at index 0, so a road appended by an edit is reported as
    // /roads/1.
    const Case cases[] = {
        {"not an object", [](engine::Json& j) { j = engine::Json::array(); }, "bad.json: /: the city must be a JSON object"},
        {"no roads", [](engine::Json& j) { j.erase("roads"); }, "bad.json: /: missing member \"roads\""},
        {"repeated node id", [](engine::Json& j) { j["buildings"][1]["asset"]["nodes"][1]["id"] = 1; },
         "bad.json: /buildings/1/asset/nodes/1/id: node id 1 is already used at /nodes/0"},
        {"short point", [](engine::Json& j) { j["nodes"][1]["position"] = {1, 0}; },
         "bad.json: /nodes/1/position: must be a point [x, y, z]"},
        {"text coordinate", [](engine::Json& j) { j["nodes"][1]["position"][2] = "x"; },
         "bad.json: /nodes/1/position/2: must be a number"},
        {"unknown animation", [](engine::Json& j) { j["buildings"][1]["asset"]["nodes"][1]["animation"] = "Dance"; },
         "bad.json: /buildings/1/asset/nodes/1/animation: unknown animation \"Dance\""},
        {"negative duration", [](engine::Json& j) { j["buildings"][1]["asset"]["nodes"][1]["duration"] = -1; },
         "bad.json: /buildings/1/asset/nodes/1/duration: must not be negative"},
        {"road to nowhere", [](engine::Json& j) { j["roads"].push_back({2, 99}); },
         "bad.json: /roads/1: there is no road node with id 99"},
        {"road into a building node", [](engine::Json& j) { j["roads"].push_back({2, 20}); },
         "bad.json: /roads/1: node 20 belongs to a building; roads join road nodes"},
        {"road to itself", [](engine::Json& j) { j["roads"].push_back({2, 2}); }, "bad.json: /roads/1: joins node 2 to itself"},
        {"unknown building", [](engine::Json& j) { j["nodes"][1]["building"] = 7; },
         "bad.json: /nodes/1/building: there is no building with id 7"},
        {"connected node of another building", [](engine::Json& j) { j["nodes"][1]["connectedNode"] = 10; },
         "bad.json: /nodes/1/connectedNode: node 10 is not one of building 1's nodes"},
        {"entrance elsewhere", [](engine::Json& j) { j["buildings"][1]["asset"]["entrances"] = {10}; },
         "bad.json: /buildings/1/asset/entrances/0: node 10 is not one of this building's nodes"},
        {"four entrances", [](engine::Json& j) { j["buildings"][1]["asset"]["entrances"] = {20, 21, 20, 21}; },
         "bad.json: /buildings/1/asset/entrances: needs one to 3 entrance nodes"},
        {"no stages", [](engine::Json& j) { j["buildings"][1]["asset"].erase("destructionStages"); },
         "bad.json: /buildings/1/asset: missing member \"destructionStages\""},
        // Each stage is built as scene objects: a count without bound costs seconds and gigabytes.
        {"too many stages", [](engine::Json& j) { j["buildings"][1]["asset"]["destructionStages"] = 100000; },
         "bad.json: /buildings/1/asset/destructionStages: must be a whole number from 0 to 16"},
        {"stages past the unsigned range", [](engine::Json& j) { j["buildings"][1]["asset"]["destructionStages"] = 18446744073709551615ull; },
         "bad.json: /buildings/1/asset/destructionStages: must be a whole number from 0 to 16"},
        {"coordinate past single precision", [](engine::Json& j) { j["nodes"][1]["position"][0] = 1e39; },
         "bad.json: /nodes/1/position/0: 1e+39 is out of single-precision range"},
        {"fractional id", [](engine::Json& j) { j["buildings"][1]["id"] = 1.5; },
         "bad.json: /buildings/1/id: must be a whole number"},
        {"unknown type", [](engine::Json& j) { j["buildings"][1]["type"] = "Castle"; },
         "bad.json: /buildings/1/type: unknown building type \"Castle\""},
        {"second base", [](engine::Json& j) { j["buildings"][1]["type"] = "MarauderBase"; },
         "bad.json: /buildings/1/type: only building 0 can be the marauder base"},
        {"no base", [](engine::Json& j) { j["buildings"][0]["id"] = 2; j["nodes"][0]["building"] = 2; },
         "bad.json: /buildings: there is no building with id 0 (the marauder base)"},
        {"building without a road in", [](engine::Json& j) { j["nodes"][1].erase("building"); },
         "bad.json: /buildings/1: no road node leads into building 1"},
        {"repeated building id", [](engine::Json& j) { j["buildings"][1]["id"] = 0; },
         "bad.json: /buildings/1/id: building id 0 is already used at /buildings/0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, an error from the case before could satisfy the checks below.
        log.Clear();
        engine::Json json = Minimal();
        // An edit has to leave the rest valid, or another error could come first. The case without
        // a base renumbers building 0 to 2 and also the road node that points at it; otherwise
        // that node would refer to an unknown building.
        c.edit(json);
        EXPECT_EQ(CityScene::Build(json, "bad.json", nullptr), nullptr);
        // The stage count 18446744073709551615 is the largest unsigned 64-bit number and would
        // turn into -1 as a signed one, so its range has to be judged before any such conversion.
        // Likewise 1e39 is a fine double but exceeds the largest float, about 3.4e38.
        EXPECT_TRUE(HasError(c.message)) << AllLines();
        EXPECT_TRUE(HasError("bad.json: the city is not built"));
        // A refused city leaves nothing behind: neither a current instance nor root objects in the
        // scene, even when the mistake sits deep in the last building.
        EXPECT_EQ(CityScene::Instance(), nullptr);
        EXPECT_TRUE(engine::Scene::Roots().empty());
    }
    log.Clear();
    ASSERT_NE(CityScene::Build(Minimal(), "good.json", nullptr), nullptr);  // the fixture itself is sound
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(CitySceneTest, UnreadableFilesAreReportedWithTheirPlace) {
    testing_support::TempDir dir;
    engine::Resources::SetAssetsDir(dir.Path());
    // The folder is still empty, so this is the case of a missing file.
    EXPECT_EQ(CityScene::Load(nullptr), nullptr);
    EXPECT_TRUE(log.Contains("city.json: the city is not built: the file cannot be read"));
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // reads it. The comma before the closing brace on the third line is the mistake.
    std::ofstream(dir.Path() / "city.json") << "{\n  \"nodes\": [\n    {\"id\": 1,}\n  ]\n}\n";
    log.Clear();
    EXPECT_EQ(CityScene::Load(nullptr), nullptr);
    // Stops the test here if nothing was logged, because the next checks index the first line.
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines()[0].text.find("city.json: not valid JSON:"), std::string::npos);
    EXPECT_NE(log.Lines()[0].text.find("line 3"), std::string::npos) << log.Lines()[0].text;
    EXPECT_TRUE(engine::Scene::Roots().empty());
    // Valid JSON, but nested far too deep. The text before the brackets takes 10 bytes and the
    // object is level 1, so the 100th bracket, at byte 110, opens level 101 and breaks the limit
    // of 100.
    std::ofstream(dir.Path() / "city.json") << "{\"nodes\": " << std::string(10000, '[') << std::string(10000, ']') << "}";
    log.Clear();
    EXPECT_EQ(CityScene::Load(nullptr), nullptr);
    ASSERT_FALSE(log.Lines().empty());
    EXPECT_NE(log.Lines()[0].text.find("city.json: not valid JSON: nested deeper than 100 levels at byte 110"),
              std::string::npos)
        << log.Lines()[0].text;
}

TEST_F(CitySceneTest, TheAuthoredCityIsALittleCityOfLoopsAroundTheBase) {
    CityScene* city = CityScene::Load(nullptr);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // The base and twelve buildings of distinct ordinary types.
    ASSERT_EQ(city->Buildings().size(), 13u);
    // A set holds each type once, so 13 entries for 13 buildings proves that no type is repeated.
    std::set<BuildingType> types;
    for (int id = 0; id <= 12; ++id) {
        auto* b = city->GetBuilding(id);
        ASSERT_NE(b, nullptr) << id;
        types.insert(b->Type());
        ASSERT_NE(b->Asset(), nullptr);
        const auto count = b->Asset()->EntranceNodes().size();
        EXPECT_TRUE(count >= 1 && count <= 3) << id;
        // The type is held by the building and by its asset, and the two must agree.
        EXPECT_EQ(b->Asset()->Type(), b->Type());
    }
    EXPECT_EQ(city->GetBuilding(0)->Type(), BuildingType::MarauderBase);
    EXPECT_EQ(types.size(), 13u);

    PathFinding* pf = city->GetPathFinding();
    // Taken before BuildConnections, so that the loop below covers just the entries present now,
    // the streets, and leaves out whatever that call adds.
    const std::size_t roads = pf->Connections().size();
    pf->BuildConnections();
    // The intro runs its marauders along the road from node 25 to node 0.
    EXPECT_TRUE(pf->GetNodeId(25, 0).has_value());
    // More roads than a tree of the road nodes could have: the streets close loops.
    std::set<int> roadNodes;
    for (std::size_t i = 0; i < roads; ++i) {
        roadNodes.insert(pf->Connections()[i].From->Id());
        roadNodes.insert(pf->Connections()[i].To->Id());
    }
    // A tree joining n nodes has n - 1 roads, so n + 3 leaves at least four more than a tree
    // needs.
    EXPECT_GE(roads, roadNodes.size() + 3);

    // Every building is reachable both ways from the base, and every kind of node animation occurs.
    std::set<game::AnimationType> animations;
    // Paths start at the base's road node, not at one of its entrances.
    game::Node* spawn = city->GetBuilding(0)->Asset()->RoadNode();
    for (auto* b : city->Buildings()) {
        if (b->ID() == 0) continue;
        for (auto* entrance : b->Asset()->EntranceNodes()) {
            auto path = pf->GetPath(spawn, entrance);
            // Must stop the test on an empty path, as front() and back() below would be undefined.
            ASSERT_FALSE(path.empty()) << b->ID();
            EXPECT_EQ(path.front(), spawn);
            EXPECT_EQ(path.back(), entrance);
            // Collected along the outward paths, so an animation counts only when a route from the
            // base really passes its node, not because some node in the file has it.
            for (auto* n : path) animations.insert(n->GetAnimationType());
            // The way back is asked separately: a route out does not prove that the links can be
            // walked in the other direction.
            EXPECT_FALSE(pf->GetPath(entrance, spawn).empty());
        }
    }
    for (auto a : {game::AnimationType::Kick, game::AnimationType::Jump, game::AnimationType::BracedHang})
        EXPECT_TRUE(animations.count(a)) << static_cast<int>(a);
}

TEST_F(CitySceneTest, TheLoaderBuildsTheGraphAndTheRunnerPrintsIt) {
    testing_support::TempDir data;
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    // Before loading there is no city to ask.
    EXPECT_NE(runner.RunScript("path 25 0\n", out).find("the city is not loaded"), std::string::npos);
    // A path needs two nodes, so parsing alone rejects this line. The command list is a throwaway
    // output that lives until the end of the statement.
    EXPECT_NE(game::ScenarioRunner::Parse("path 25\n", *std::make_unique<std::vector<game::ScriptCommand>>()), "");
    // Empties the stream so that the line-by-line reading below starts with the next script's
    // output.
    out.str("");
    // until-loaded has to come first, as the commands after it need the city. It prints nothing
    // itself, while the other four print one line each.
    ASSERT_EQ(runner.RunScript("until-loaded\ngraph\npath 25 0\npath 0 0\ndistances\n", out), "");
    ASSERT_NE(CityScene::Instance(), nullptr);
    // The loaded city hangs directly under the game's own object, unlike the cities above that are
    // built with a null parent.
    EXPECT_EQ(&CityScene::Instance()->transform().parent()->gameObject(), &runner.Game().gameObject());

    // Lines are read in the order of the commands. The path from a node to itself prints an empty
    // line, which still has to be read or the distances would land in the wrong string.
    std::istringstream lines(out.str());
    std::string graphLine, pathLine, selfLine, distancesLine;
    std::getline(lines, graphLine);
    std::getline(lines, pathLine);
    std::getline(lines, selfLine);
    std::getline(lines, distancesLine);

    const auto graph = engine::Json::parse(graphLine);
    ASSERT_TRUE(graph["nodes"].is_array());
    EXPECT_EQ(graph["nodes"][0]["id"], 0);
    EXPECT_EQ(graph["nodes"][0]["name"], "Node 0");
    // Node 0's edges in the order added: the roads are linked from the last one back.
    std::vector<int> toOfNode0;
    for (const auto& e : graph["edges"]) {
        if (e["from"] == 0) toOfNode0.push_back(e["to"].get<int>());
        EXPECT_TRUE(e["cost"].is_number_integer());
        EXPECT_EQ(e["skip"], false);
    }
    ASSERT_EQ(toOfNode0.size(), 3u);
    // Edge order is part of the expected output, so linking the roads from first to last would
    // fail here.
    EXPECT_EQ(toOfNode0[0], 25);  // (0, 25) is listed after (4, 0)
    // The road is listed as (4, 0), yet node 0 has an edge to 4: a road gives edges in both
    // directions.
    EXPECT_EQ(toOfNode0[2], 4);

    EXPECT_EQ(pathLine, "25 0");
    EXPECT_EQ(selfLine, "");
    const auto distances = engine::Json::parse(distancesLine);
    // One entry for each building except the base, in id order: index 0 holds building 1 and index
    // 11 holds building 12.
    ASSERT_EQ(distances.size(), 12u);
    for (std::size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(distances[i]["Id"], static_cast<int>(i) + 1);
        EXPECT_GT(distances[i]["Dist"].get<double>(), 0.0);
    }
    // Counts logged errors for the whole run, including the refused commands at the start, which
    // are reported through the return value and not the log.
    EXPECT_EQ(engine::Log::ErrorCount(), 0);
}

}  // namespace
