/*
 * Gives scripts three read-only views of the road graph: the whole graph as JSON, one path as node
 * ids, and the building distances. Arguments are checked while the script is parsed, but the city
 * and the path finder are looked up when the command runs, since an earlier command in the same
 * script may be the one that loads them. Each result goes to the output as a single line.
 */
#include "game/dev/RoadsCommands.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include <fmt/format.h>

#include "engine/Json.h"
#include "game/dev/CommandArgs.h"
#include "game/dev/ScenarioRunner.h"
#include "game/roads/CityScene.h"
#include "game/roads/DistancesContainer.h"
#include "game/roads/PathFinding.h"
#include "game/views/BuildingView.h"

namespace game {
namespace {

constexpr const char* NOT_LOADED = "the city is not loaded (run until-loaded first)";

// Gives -1 for a missing graph node or one without a target. The cast is unchecked, so it relies
// on Target pointing to a Node.
int IdOf(const framework::GraphNode* g) {
    const auto* node = g ? static_cast<const Node*>(g->Target) : nullptr;
    return node ? node->Id() : -1;
}

engine::Json GraphJson(const CityScene& city) {
    engine::Json nodes = engine::Json::array();
    engine::Json edges = engine::Json::array();
    for (const auto& [id, node] : city.Nodes()) {
        const framework::GraphNode* g = node->GraphNode();
        // A node without a graph node is left out together with its outgoing edges.
        if (!g) continue;
        const glm::vec3 p = node->Position();
        nodes.push_back({{"id", id}, {"name", g->Name}, {"position", {{"x", p.x}, {"y", p.y}, {"z", p.z}}}});
        // Edges are directed, written from the node that holds the connection. A road stored on
        // both of its ends therefore appears twice, once as 1 to 2 and once as 2 to 1.
        for (const auto& e : g->Connections)
            edges.push_back({{"from", id}, {"to", IdOf(e.ConnectedNode)}, {"cost", e.Cost}, {"skip", e.Skip}});
    }
    return {{"nodes", nodes}, {"edges", edges}};
}

}  // namespace

void RegisterRoadsCommands() {
    ScenarioRunner::RegisterCommand("graph", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return "graph takes no arguments";
        cmd.run = [](ScenarioRunner&, std::ostream& out) -> std::string {
            const CityScene* city = CityScene::Instance();
            if (!city) return NOT_LOADED;
            out << GraphJson(*city).dump() << '\n';
            return {};
        };
        return {};
    });

    ScenarioRunner::RegisterCommand("path", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        int from = 0, to = 0;
        if (a.size() != 2 || !ParseInt(a[0], from) || !ParseInt(a[1], to)) return "path wants two node ids: path FROM TO";
        // The ids are captured by value because the argument list is gone by the time the action
        // runs.
        cmd.run = [from, to](ScenarioRunner&, std::ostream& out) -> std::string {
            const CityScene* city = CityScene::Instance();
            PathFinding* pathFinding = PathFinding::Instance();
            if (!city || !pathFinding) return NOT_LOADED;
            // Both ids are checked before the search, so GetPath gets two existing nodes. If both
            // are unknown, FROM is the one named.
            for (int id : {from, to})
                if (!city->GetNode(id)) return fmt::format("there is no node with id {}", id);
            std::string line;
            // Ids are joined by single spaces, for example "3 7 12". An empty path still prints an
            // empty line and counts as success.
            for (const Node* n : pathFinding->GetPath(city->GetNode(from), city->GetNode(to)))
                line += (line.empty() ? "" : " ") + std::to_string(n->Id());
            out << line << '\n';
            return {};
        };
        return {};
    });

    ScenarioRunner::RegisterCommand("distances", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return "distances takes no arguments";
        cmd.run = [](ScenarioRunner&, std::ostream& out) -> std::string {
            const CityScene* city = CityScene::Instance();
            if (!city || !PathFinding::Instance()) return NOT_LOADED;
            // Container order: by building id.
            std::vector<BuildingView*> buildings = city->Buildings();
            // Sorts a local copy, so the scene's own order stays as it was. Calculate receives the
            // buildings in this order, which keeps the output independent of how the scene lists
            // them.
            std::stable_sort(buildings.begin(), buildings.end(),
                             [](const BuildingView* x, const BuildingView* y) { return x->ID() < y->ID(); });
            DistancesContainer distances;
            distances.Calculate(buildings);
            engine::Json list = engine::Json::array();
            // Distances are rounded to three decimals: 12.34567 becomes 12345.67, then 12346, then
            // 12.346. Widening to double first keeps float noise out of the printed digits.
            for (const auto& d : distances.Distances)
                list.push_back({{"Id", d.Id}, {"Dist", std::round(static_cast<double>(d.Dist) * 1000.0) / 1000.0}});
            out << list.dump() << '\n';
            return {};
        };
        return {};
    });
}

}  // namespace game
