// The uncached shortest-path search on the city's road graph and on a 128 x 128 road grid, each against
// Boost.Graph's Dijkstra on the same graph in the same run. The target is the node farthest from the start,
// so the game's search (which stops at its target) and Boost's (which settles every node) do the same work.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include "Counted.h"
#include "BenchCity.h"
#include "framework/pathfinding/NavigationLogic.h"
#include "game/roads/Node.h"
#include "game/roads/PathFinding.h"

namespace {

using framework::GraphNode;
using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                         boost::property<boost::edge_weight_t, int>>;

// One graph in both forms.
struct Graphs {
    std::vector<GraphNode*> nodes;
    std::unordered_map<const GraphNode*, int> index;
    BoostGraph boost;
    GraphNode* start = nullptr;
    GraphNode* target = nullptr;
    int targetIndex = 0;
    int edges = 0;

    // Every node reachable from start, in visiting order, and their usable edges.
    void Collect(GraphNode* from) {
        start = from;
        nodes = {from};
        index = {{from, 0}};
        for (std::size_t i = 0; i < nodes.size(); ++i)
            for (const auto& e : nodes[i]->Connections)
                if (e.ConnectedNode && !e.Skip && index.emplace(e.ConnectedNode, static_cast<int>(nodes.size())).second)
                    nodes.push_back(e.ConnectedNode);
        for (std::size_t i = 0; i < nodes.size(); ++i) boost::add_vertex(boost);
        for (std::size_t i = 0; i < nodes.size(); ++i)
            for (const auto& e : nodes[i]->Connections)
                if (e.ConnectedNode && !e.Skip) {
                    boost::add_edge(i, index.at(e.ConnectedNode), e.Cost, boost);
                    ++edges;
                }
        std::vector<int> distance(nodes.size());
        boost::dijkstra_shortest_paths(boost, 0, boost::distance_map(distance.data()));
        targetIndex = static_cast<int>(std::max_element(distance.begin(), distance.end()) - distance.begin());
        target = nodes[targetIndex];
    }
};

void RunGame(benchmark::State& state, Graphs& g) {
    int cost = 0;
    std::size_t length = 0;
    for (auto _ : state) {
        auto path = framework::NavigationLogic::GetPath(g.start, g.target, cost);
        length = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["nodes"] = static_cast<double>(g.nodes.size());
    state.counters["edges"] = g.edges;
    state.counters["path_nodes"] = static_cast<double>(length);
    state.counters["cost"] = cost;
}

void RunBoost(benchmark::State& state, Graphs& g) {
    std::vector<int> distance(g.nodes.size());
    std::vector<BoostGraph::vertex_descriptor> previous(g.nodes.size());
    std::size_t length = 0;
    for (auto _ : state) {
        boost::dijkstra_shortest_paths(
            g.boost, 0, boost::predecessor_map(previous.data()).distance_map(distance.data()));
        // The path itself, as the game's search hands it back.
        std::vector<int> path;
        for (auto v = static_cast<std::size_t>(g.targetIndex); v != 0; v = previous[v]) path.push_back(static_cast<int>(v));
        path.push_back(0);
        std::reverse(path.begin(), path.end());
        length = path.size();
        benchmark::DoNotOptimize(path.data());
    }
    state.counters["nodes"] = static_cast<double>(g.nodes.size());
    state.counters["path_nodes"] = static_cast<double>(length);
    state.counters["cost"] = distance[g.targetIndex];
}

// The city of the real scene: roads and the buildings' own networks, searched from the marauder base.
struct City {
    bench::BenchCity game;
    Graphs graphs;
    City() {
        if (!game.Loaded() || !bench::BenchCity::Units() || !bench::BenchCity::Units()->SpawnNode()) return;
        graphs.Collect(bench::BenchCity::Units()->SpawnNode()->GraphNode());
    }
};

City& TheCity() {
    static City city;
    return city;
}

void BM_PathCity(benchmark::State& state) {
    if (!TheCity().graphs.start) return state.SkipWithError("the city did not load");
    RunGame(state, TheCity().graphs);
}
BENCHMARK(BM_PathCity)->Apply(bench::Counted);

void BM_PathCityBoost(benchmark::State& state) {
    if (!TheCity().graphs.start) return state.SkipWithError("the city did not load");
    RunBoost(state, TheCity().graphs);
}
BENCHMARK(BM_PathCityBoost)->Apply(bench::Counted);

// A square grid of roads with costs 1 to 9 (times a scale), linked both ways.
struct Grid {
    static constexpr int SIDE = 128;
    std::vector<std::unique_ptr<GraphNode>> owned;
    Graphs graphs;
    explicit Grid(int scale) {
        std::mt19937 random(1);
        std::uniform_int_distribution<int> cost(1, 9);
        for (int i = 0; i < SIDE * SIDE; ++i) owned.push_back(std::make_unique<GraphNode>(std::to_string(i)));
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) {
                GraphNode* n = owned[y * SIDE + x].get();
                if (x + 1 < SIDE) n->AddConnection(owned[y * SIDE + x + 1].get(), scale * cost(random));
                if (y + 1 < SIDE) n->AddConnection(owned[(y + 1) * SIDE + x].get(), scale * cost(random));
            }
        graphs.Collect(owned.front().get());
    }
};

Grid& TheGrid() {
    static Grid grid(1);
    return grid;
}

void BM_PathGrid(benchmark::State& state) { RunGame(state, TheGrid().graphs); }
BENCHMARK(BM_PathGrid)->Unit(benchmark::kMicrosecond)->Apply(bench::Counted);

void BM_PathGridBoost(benchmark::State& state) { RunBoost(state, TheGrid().graphs); }
BENCHMARK(BM_PathGridBoost)->Unit(benchmark::kMicrosecond)->Apply(bench::Counted);

// The same grid with its costs in hundredths, as the city's roads have them (100 to 900): the same picks
// and path, with costs too far apart for the game's search to keep its queue in buckets.
Grid& TheWideGrid() {
    static Grid grid(100);
    return grid;
}

void BM_PathGridWide(benchmark::State& state) { RunGame(state, TheWideGrid().graphs); }
BENCHMARK(BM_PathGridWide)->Unit(benchmark::kMicrosecond)->Apply(bench::Counted);

void BM_PathGridWideBoost(benchmark::State& state) { RunBoost(state, TheWideGrid().graphs); }
BENCHMARK(BM_PathGridWideBoost)->Unit(benchmark::kMicrosecond)->Apply(bench::Counted);

}  // namespace
