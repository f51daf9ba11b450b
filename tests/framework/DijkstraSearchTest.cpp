/*
 * Checks a cheapest-path search over linked nodes: the path found, its cost, and the marks it
 * leaves on the nodes. Small hand-built graphs pin ties, unreachable ends, closed edges and
 * changes made between searches, while random graphs are compared with ReferenceSearch, a plain
 * search kept here as the model. Both searches write their marks into the same nodes, so
 * ExpectAsTheReference copies the reference's marks with Snapshot before it runs the real one.
 * Each comparison covers the path, cost, visit count and every node's marks.
 */
#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/pathfinding/DijkstraSearch.h"
#include "framework/pathfinding/NavigationLogic.h"
#include "support/TestSupport.h"

namespace {

using framework::DijkstraSearch;
using framework::GraphNode;
using framework::NavigationLogic;

// Owns the nodes of one test. Each node has its own allocation, so the pointers handed out by Add
// stay valid while the vector grows, and edges can keep them until the graph goes out of scope.
class Graph {
public:
    GraphNode* Add(const std::string& name) {
        _nodes.push_back(std::make_unique<GraphNode>(name));
        return _nodes.back().get();
    }
    GraphNode* operator[](std::size_t i) const { return _nodes[i].get(); }
    std::size_t Size() const { return _nodes.size(); }

private:
    std::vector<std::unique_ptr<GraphNode>> _nodes;
};

class DijkstraSearchTest : public testing_support::FreshState {};

// For checks that need only the route: names joined by ">", start first.
std::string PathOf(GraphNode* a, GraphNode* b) { return NavigationLogic::ToStr(NavigationLogic::GetPath(a, b)); }

TEST_F(DijkstraSearchTest, EqualTotalsKeepThePredecessorTakenFromTheQueueFirst) {
    struct Case {
        const char* what;
        // S-A, S-B, A-E, B-E costs, and whether S-B is added before S-A.
        int sa, sb, ae, be;
        bool bFirst;
        const char* path;
    };
    // In the third row B is taken first at 1 and gives E a total of 1 + 2 = 3; A, taken at 2,
    // offers 2 + 1 = 3, which is not lower, so E stays linked to B. The fourth row mirrors this: A
    // is taken at 1 although B was added first.
    const Case cases[] = {
        {"equal edges: order added decides", 1, 1, 1, 1, false, "S>A>E"},
        {"equal edges added the other way", 1, 1, 1, 1, true, "S>B>E"},
        {"the cheaper first edge is taken first", 2, 1, 1, 2, false, "S>B>E"},
        {"and keeps the end when the other route ties", 1, 2, 2, 1, true, "S>A>E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Graph g;
        auto *s = g.Add("S"), *a = g.Add("A"), *b = g.Add("B"), *e = g.Add("E");
        // The place of S-B before or after S-A in the list of S is all that differs between the
        // first two rows.
        if (c.bFirst) s->AddConnection(b, c.sb);
        s->AddConnection(a, c.sa);
        if (!c.bFirst) s->AddConnection(b, c.sb);
        a->AddConnection(e, c.ae);
        b->AddConnection(e, c.be);
        // Starts at a value no row can produce, so a cost left unwritten fails the check.
        int cost = -1;
        EXPECT_EQ(NavigationLogic::ToStr(NavigationLogic::GetPath(s, e, cost)), c.path);
        // Both routes of a row have the same total, so the sum through A also holds when the path
        // runs through B: 2 + 1 and 1 + 2 are both 3 in the third row. A new row must keep this.
        EXPECT_EQ(cost, c.sa + c.ae);
    }
}

TEST_F(DijkstraSearchTest, EqualCostsAreTakenInListOrderNotInOrderOfArrival) {
    // X joins the queue before Y, but Y sorts ahead of X while X is dearer; when X's cost falls to
    // Y's, the stable sort keeps Y first, so E is reached through Y.
    Graph g;
    auto *s = g.Add("S"), *z = g.Add("Z"), *x = g.Add("X"), *y = g.Add("Y"), *q = g.Add("Q"), *e = g.Add("E");
    s->AddConnection(z, 1);
    s->AddConnection(x, 10);
    z->AddConnection(y, 5);
    z->AddConnection(q, 1);
    // Z settles at 1 and Q at 2, so this edge lowers X from 10 to 2 + 4 = 6, exactly the 1 + 5
    // that Y already has.
    q->AddConnection(x, 4);
    y->AddConnection(e, 1);
    x->AddConnection(e, 1);
    int cost = 0;
    EXPECT_EQ(NavigationLogic::ToStr(NavigationLogic::GetPath(s, e, cost)), "S>Z>Y>E");
    // 1 + 5 + 1; the route through X also ends at 7 and must not replace it.
    EXPECT_EQ(cost, 7);
}

TEST_F(DijkstraSearchTest, EmptyPathsAndSums) {
    Graph g;
    auto *a = g.Add("A"), *b = g.Add("B"), *c = g.Add("C"), *far = g.Add("Far"), *far2 = g.Add("Far2");
    a->AddConnection(b, 3);
    b->AddConnection(c, 4);
    far->AddConnection(far2, 1);
    for (auto& edge : b->Connections) edge.Length = 10;  // lengths of the edges back towards the start are summed

    int cost = -1;
    EXPECT_EQ(NavigationLogic::ToStr(NavigationLogic::GetPath(a, c, cost)), "A>B>C");
    EXPECT_EQ(cost, 7);
    EXPECT_EQ(DijkstraSearch::ShortestPathCost(), 7);
    EXPECT_EQ(DijkstraSearch::ShortestPathLength(), 10);  // only C->B's length is zero; B->A carries 10

    // A search from a node to itself has no path, and the cost of 7 left in the variable is
    // overwritten with 0.
    EXPECT_TRUE(NavigationLogic::GetPath(a, a, cost).empty());
    EXPECT_EQ(cost, 0);

    // Far2 holds the link to Far from that search: an unreachable end must not follow it.
    EXPECT_EQ(PathOf(far, far2), "Far>Far2");
    EXPECT_EQ(far2->NearestToStart(), far);
    EXPECT_TRUE(NavigationLogic::GetPath(a, far2, cost).empty());
    EXPECT_EQ(cost, 0);
    // Marks of an older search read as cleared on nodes the new one did not reach.
    EXPECT_FALSE(far2->NearestToStart());
    EXPECT_FALSE(far->Visited());
    EXPECT_FALSE(far->MinCostToStart());
    // The failed search for Far2 still settled all that A can reach, C included, before it ran out
    // of nodes.
    EXPECT_TRUE(c->Visited());
    EXPECT_EQ(DijkstraSearch::ShortestPathCost(), 0);
    EXPECT_TRUE(NavigationLogic::GetPath(nullptr, a).empty());
}

TEST_F(DijkstraSearchTest, ConnectionsLinkBothWaysOnceAndKeepTheirFirstCost) {
    Graph g;
    auto *a = g.Add("A"), *b = g.Add("B");
    a->AddConnection(b, 5);
    b->AddConnection(a, 9);
    // Third attempt at the same pair, now through the list form; like the call from B's side with
    // 9, it changes neither the cost nor the number of edges.
    a->AddConnections({{b, 7}});
    ASSERT_EQ(a->Connections.size(), 1u);
    ASSERT_EQ(b->Connections.size(), 1u);
    EXPECT_EQ(a->Connections[0].Cost, 5);
    EXPECT_EQ(b->Connections[0].Cost, 5);
    EXPECT_TRUE(a->HasConnectionTo(b));
    EXPECT_EQ(a->Connections[0].ToString(), "-> B");
}

TEST_F(DijkstraSearchTest, SkippedEdgesCloseRoutes) {
    Graph g;
    auto *s = g.Add("S"), *m = g.Add("M"), *n = g.Add("N"), *e = g.Add("E");
    s->AddConnection(m, 1);
    m->AddConnection(e, 1);
    s->AddConnection(n, 2);
    n->AddConnection(e, 2);
    EXPECT_EQ(PathOf(s, e), "S>M>E");
    // With M closed neither direction can pass through it, so the search falls back on the route
    // through N, with a cost of 4 instead of 2.
    m->UpdateAllConnectionsState(true);
    EXPECT_EQ(PathOf(s, e), "S>N>E");
    EXPECT_EQ(PathOf(e, s), "E>N>S");
    // M has to be open again first, or the last check could not find its way back through it.
    m->UpdateAllConnectionsState(false);
    s->UpdateConnectionsState(true, m);  // one way only: S->M closed, M->S open
    EXPECT_EQ(PathOf(s, e), "S>N>E");
    EXPECT_EQ(PathOf(e, s), "E>M>S");
}

TEST_F(DijkstraSearchTest, ResettingSearchStateEndsOnDenseCyclicGraphs) {
    // A 40 x 40 grid has more simple paths than any walk over them could finish.
    constexpr int W = 40;
    Graph g;
    for (int i = 0; i < W * W; ++i) g.Add(std::to_string(i));
    for (int r = 0; r < W; ++r)
        for (int c = 0; c < W; ++c) {
            // Node r * W + c is linked to its right and lower neighbours only. AddConnection links
            // both ways, so this is enough for moves to the left and up as well.
            if (c + 1 < W) g[static_cast<std::size_t>(r * W + c)]->AddConnection(g[static_cast<std::size_t>(r * W + c + 1)], 1);
            if (r + 1 < W) g[static_cast<std::size_t>(r * W + c)]->AddConnection(g[static_cast<std::size_t>((r + 1) * W + c)], 1);
        }
    int cost = 0;
    auto path = NavigationLogic::GetPath(g[0], g[W * W - 1], cost);
    // From corner to corner takes 39 steps right and 39 down, 78 in all, over 79 nodes.
    EXPECT_EQ(cost, 2 * (W - 1));
    EXPECT_EQ(path.size(), static_cast<std::size_t>(2 * W - 1));
    EXPECT_EQ(g[0]->MinCostToStart(), 0);
    EXPECT_EQ(g[W * W - 1]->MinCostToStart(), 2 * (W - 1));
    // A second search from elsewhere sees none of the first one's state.
    path = NavigationLogic::GetPath(g[W - 1], g[0], cost);
    EXPECT_EQ(cost, W - 1);
    EXPECT_EQ(g[W - 1]->MinCostToStart(), 0);
    // The row along the top is the single cheapest way from node 39 to node 0, so the link must be
    // to node 1; node 40, below, would mean a detour.
    EXPECT_EQ(g[0]->NearestToStart(), g[1]);
}

// The search as first written: a list fully re-sorted (stably) before every pick.
struct ReferenceResult {
    std::vector<GraphNode*> path;
    int cost = 0;
    int visits = 0;
    // True also when start and end are one node, where the path stays empty; an empty path alone
    // therefore does not mean the end was out of reach.
    bool reached = false;
};

// Keeps cost, predecessor and visited mark on the nodes themselves and reads them back as it goes,
// so it first clears the marks of the search before it. Both pointers must be real nodes, since
// start is used without a check.
ReferenceResult ReferenceSearch(GraphNode* start, GraphNode* end) {
    ReferenceResult r;
    start->ClearPrevSearchFlags();
    start->SetMinCostToStart(0);
    std::vector<GraphNode*> queue{start};
    do {
        ++r.visits;
        // Costs in the queue may have dropped since the last pick, hence the sort each time. Equal
        // costs keep the order the previous sort left, which is the tie rule the real search has
        // to match. Reading the cost is valid because a node gets one before it is queued.
        std::stable_sort(queue.begin(), queue.end(),
                         [](GraphNode* a, GraphNode* b) { return *a->MinCostToStart() < *b->MinCostToStart(); });
        GraphNode* node = queue.front();
        queue.erase(queue.begin());
        std::vector<framework::Edge*> edges;
        for (auto& e : node->Connections) edges.push_back(&e);
        // Pointers are sorted instead of the edges, so the node's own list keeps its order; edges
        // of equal cost are walked in that order.
        std::stable_sort(edges.begin(), edges.end(),
                         [](const framework::Edge* a, const framework::Edge* b) { return a->Cost < b->Cost; });
        for (auto* e : edges) {
            // A settled node is not reopened, even if a negative cost would lower its total. With
            // negative costs the tests therefore compare how both searches behave, not whether the
            // path is the cheapest.
            if (e->Skip || e->ConnectedNode->Visited()) continue;
            GraphNode* next = e->ConnectedNode;
            const int newCost = *node->MinCostToStart() + e->Cost;
            // Strictly lower: on an equal total the predecessor found first stays.
            if (!next->MinCostToStart() || newCost < *next->MinCostToStart()) {
                next->SetMinCostToStart(newCost);
                next->SetNearestToStart(node);
                // A node already queued keeps its place and is moved by the next sort; a second
                // entry would be picked and counted twice.
                if (std::find(queue.begin(), queue.end(), next) == queue.end()) queue.push_back(next);
            }
        }
        node->SetVisited(true);
        // Checked after the edges of the end have been walked, so its neighbours may carry new
        // costs too, and the snapshots compare those as well.
        if (node == end) {
            r.reached = true;
            break;
        }
    } while (!queue.empty());
    if (!r.reached) return r;
    std::vector<GraphNode*> path{end};
    // Goes back from the end by predecessor links; the start has none, which ends the walk.
    for (GraphNode* n = end; n->NearestToStart(); n = n->NearestToStart()) {
        // Adds the cost of the first edge that leads back from n to its predecessor, not of the
        // edge that was taken. If S links to E one way with cost 3, the mark on E is 3 but this
        // sum stays 0, as E has no edge back.
        for (auto& e : n->Connections)
            if (e.ConnectedNode == n->NearestToStart()) {
                r.cost += e.Cost;
                break;
            }
        path.push_back(n->NearestToStart());
    }
    if (path.size() == 1) {
        r.cost = 0;
        return r;
    }
    std::reverse(path.begin(), path.end());
    r.path = path;
    return r;
}

// One node's marks after a search; an empty cost means it was not reached. Predecessors are
// compared by address, so two states match only when taken from the same graph.
struct NodeState {
    std::optional<int> cost;
    GraphNode* nearest;
    bool visited;
    bool operator==(const NodeState&) const = default;
};

std::vector<NodeState> Snapshot(const Graph& g) {
    std::vector<NodeState> out;
    for (std::size_t i = 0; i < g.Size(); ++i) out.push_back({g[i]->MinCostToStart(), g[i]->NearestToStart(), g[i]->Visited()});
    return out;
}

// Runs the search and the reference from start to end and expects the same path, cost, visits and marks.
ReferenceResult ExpectAsTheReference(const Graph& g, GraphNode* start, GraphNode* end) {
    const ReferenceResult ref = ReferenceSearch(start, end);
    // Has to be copied here, since the next search replaces these marks.
    const auto refState = Snapshot(g);
    int cost = -1;
    const auto path = DijkstraSearch::GetPath(start, end, cost);
    EXPECT_EQ(Snapshot(g), refState);
    EXPECT_EQ(DijkstraSearch::NodeVisits(), ref.visits);
    EXPECT_EQ(path, ref.path);
    EXPECT_EQ(cost, ref.cost);
    return ref;
}

TEST_F(DijkstraSearchTest, PicksInTheSameOrderAsTheReSortedListOnRandomGraphsWithTies) {
    // A fixed seed gives the same graphs on each run with the same standard library, so a failure
    // named by graph and search number can be repeated.
    std::mt19937 rng(20240611);
    int compared = 0, reachedCount = 0;
    for (int graphNo = 0; graphNo < 400; ++graphNo) {
        Graph g;
        const int n = std::uniform_int_distribution<int>(2, 40)(rng);
        for (int i = 0; i < n; ++i) g.Add(std::to_string(i));
        // The last node stays apart, so a search for it settles everything else.
        const int linked = n - 1;
        const int edgeCount = std::uniform_int_distribution<int>(0, linked * 3)(rng);
        const int maxCost = std::uniform_int_distribution<int>(0, 4)(rng);  // few costs: many ties
        // Draws from 0 to n - 2, so the last node gets no edge. With n = 2 only node 0 is left,
        // and each drawn pair is dropped as a link to itself.
        std::uniform_int_distribution<int> pick(0, std::max(0, linked - 1));
        std::uniform_int_distribution<int> cost(0, maxCost);
        for (int k = 0; k < edgeCount; ++k) {
            auto* a = g[static_cast<std::size_t>(pick(rng))];
            auto* b = g[static_cast<std::size_t>(pick(rng))];
            if (a == b) continue;
            // One in five edges goes straight into the list, which makes no edge back and does not
            // look for an existing link, as AddConnection does.
            if (rng() % 5 == 0)
                a->Connections.emplace_back(b, cost(rng), 0);  // one-way edge, possibly a parallel one
            else
                a->AddConnection(b, cost(rng));
        }
        // Each direction is closed on its own, so a link may be open one way only.
        for (std::size_t i = 0; i < g.Size(); ++i)
            for (auto& e : g[i]->Connections) e.Skip = rng() % 10 == 0;

        for (int search = 0; search < 6; ++search) {
            SCOPED_TRACE(::testing::Message() << "graph " << graphNo << " search " << search);
            GraphNode* start = g[static_cast<std::size_t>(pick(rng))];
            GraphNode* end = search == 0 ? g[static_cast<std::size_t>(n - 1)] : g[static_cast<std::size_t>(pick(rng))];
            const ReferenceResult ref = ExpectAsTheReference(g, start, end);
            // Stops at the first difference, as later searches would bury it under more messages.
            if (::testing::Test::HasFailure()) return;
            ++compared;
            // Searches from a node to itself count as not reached here, because their path is
            // empty.
            reachedCount += ref.path.empty() ? 0 : 1;
        }
    }
    EXPECT_EQ(compared, 2400);
    EXPECT_GT(reachedCount, 1000);  // most searches found a real path
}

}  // namespace

namespace {

// Costs from one small set, so that many totals tie: sets within 0 to 63 take the search's buckets, any other
// its heap, negative costs included.
TEST_F(DijkstraSearchTest, PicksAsTheReSortedListForEveryKindOfCost) {
    struct Case {
        const char* what;
        std::vector<int> costs;
    };
    // The largest totals still fit an int: a path over 30 nodes has at most 29 edges, and 29 times
    // 5 << 20 is about 152 million.
    const Case cases[] = {
        {"the highest bucket", {0, 1, 63}},
        {"one past the buckets", {0, 1, 64}},
        {"hundredths of a unit", {100, 200, 300, 400}},
        {"negative costs", {-3, -1, 0, 2, 5}},
        {"large costs", {1 << 20, 3 << 20, 5 << 20}},
    };
    std::mt19937 rng(7);
    for (const auto& c : cases) {
        std::uniform_int_distribution<std::size_t> costAt(0, c.costs.size() - 1);
        for (int graphNo = 0; graphNo < 60; ++graphNo) {
            Graph g;
            const int n = std::uniform_int_distribution<int>(2, 30)(rng);
            for (int i = 0; i < n; ++i) g.Add(std::to_string(i));
            std::uniform_int_distribution<int> pick(0, n - 1);
            for (int k = 0; k < 2 * n; ++k) {
                GraphNode* a = g[static_cast<std::size_t>(pick(rng))];
                GraphNode* b = g[static_cast<std::size_t>(pick(rng))];
                if (a == b) continue;
                const int cost = c.costs[costAt(rng)];
                if (rng() % 4 == 0)
                    a->Connections.emplace_back(b, cost, 0);
                else
                    a->AddConnection(b, cost);
            }
            for (int search = 0; search < 4; ++search) {
                SCOPED_TRACE(::testing::Message() << c.what << ", graph " << graphNo << " search " << search);
                GraphNode* start = g[static_cast<std::size_t>(pick(rng))];
                GraphNode* end = g[static_cast<std::size_t>(pick(rng))];
                ExpectAsTheReference(g, start, end);
                if (::testing::Test::HasFailure()) return;
            }
        }
    }
}

// Searches walk a copy of the graph made once: every change between two searches must reach it.
TEST_F(DijkstraSearchTest, ChangesBetweenSearchesAreSeen) {
    // Positions in the graph, in the order the loop below adds the nodes; the two must stay in
    // step.
    enum { S, M, N, E };
    struct Case {
        const char* what;
        std::function<void(Graph&)> change;
        const char* path;
    };
    // The first route costs 2 and the one through N costs 4. The third row raises M-E, the last
    // link in M's list because S-M was added before it, so that route becomes 1 + 9 = 10. The new
    // node's route costs 0.
    const Case cases[] = {
        {"an edge added through the list", [](Graph& g) { g[S]->Connections.emplace_back(g[E], 1, 0); }, "S>E"},
        {"an edge skipped through the list", [](Graph& g) { g[S]->Connections[0].Skip = true; }, "S>N>E"},
        {"a cost raised through the list", [](Graph& g) { g[M]->Connections.back().Cost = 9; }, "S>N>E"},
        {"a node closed", [](Graph& g) { g[M]->UpdateAllConnectionsState(true); }, "S>N>E"},
        {"a new node linked in",
         [](Graph& g) {
             GraphNode* x = g.Add("X");
             g[S]->AddConnection(x, 0);
             x->AddConnection(g[E], 0);
         },
         "S>X>E"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Graph g;
        for (const char* name : {"S", "M", "N", "E"}) g.Add(name);
        g[S]->AddConnection(g[M], 1);
        g[M]->AddConnection(g[E], 1);
        g[S]->AddConnection(g[N], 2);
        g[N]->AddConnection(g[E], 2);
        // This search must come before the change: it makes the copy that the change then has to
        // get past.
        ASSERT_EQ(PathOf(g[S], g[E]), "S>M>E");
        c.change(g);
        EXPECT_EQ(PathOf(g[S], g[E]), c.path);
    }
}

TEST_F(DijkstraSearchTest, WritingAMarkAfterASearchKeepsTheOthers) {
    Graph g;
    auto *a = g.Add("A"), *b = g.Add("B"), *c = g.Add("C");
    a->AddConnection(b, 2);
    b->AddConnection(c, 3);
    ASSERT_EQ(PathOf(a, c), "A>B>C");
    // Writes one mark of B by hand; its cost and predecessor, and the marks of C, must still read
    // as the search left them.
    b->SetVisited(false);
    EXPECT_FALSE(b->Visited());
    EXPECT_EQ(b->MinCostToStart(), 2);
    EXPECT_EQ(b->NearestToStart(), a);
    EXPECT_EQ(c->NearestToStart(), b);
    // A new generation of the caller's own clears them all.
    a->ClearPrevSearchFlags();
    EXPECT_FALSE(b->MinCostToStart());
    EXPECT_FALSE(c->Visited());
}

}  // namespace
