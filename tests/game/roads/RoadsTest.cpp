/*
 * Exercises the road network from raw roads to finished routes. Some tests load a small JSON city
 * through the scene builder, while others place bare nodes by hand and add roads to a path finder
 * directly. In both cases roads are first stored as ordered pairs, then BuildConnections turns
 * them into weighted graph edges that path searches use. Random wandering picks work from the
 * stored pairs, so their direction matters there. The last tests cover distance sums, building
 * entrances and road tiles, which depend on positions, on turn-taking state or on snapped angles.
 */
#include <algorithm>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "framework/pathfinding/NavigationLogic.h"
#include "framework/tools/Random.h"
#include "game/roads/CityScene.h"
#include "game/roads/DistancesContainer.h"
#include "game/roads/PathFinding.h"
#include "game/roads/PathFindingTools.h"
#include "game/roads/Road.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingView.h"
#include "support/TestSupport.h"

namespace {

using game::CityScene;
using game::Node;
using game::NodesConnection;
using game::PathFinding;

class RoadsTest : public testing_support::FreshState {
protected:
    // Plain road nodes, no buildings, laid out by the test.
    Node* MakeNode(int id, glm::vec3 position) {
        // The first node creates the shared root and its path finder, so _pathFinding stays null
        // in a test until MakeNode has run once. Tests that build a city never call it and use the
        // city's own path finder instead.
        if (!_root) {
            _root = engine::GameObject::Create("Roads");
            _pathFinding = _root->AddComponent<PathFinding>();
        }
        auto* o = engine::GameObject::Create("Node " + std::to_string(id), &_root->transform());
        o->transform().SetPosition(position);
        auto* n = o->AddComponent<Node>();
        n->SetId(id);
        return n;
    }
    // Reduces a path to ids so that a failed comparison prints readable numbers. Each entry is
    // dereferenced, so a path must hold no null nodes.
    std::vector<int> Ids(const std::vector<Node*>& path) {
        std::vector<int> out;
        for (auto* n : path) out.push_back(n->Id());
        return out;
    }

    engine::GameObject* _root = nullptr;
    PathFinding* _pathFinding = nullptr;
};

// A small city: a square of roads 1-2-3-4 with building 5 off node 2 and the base off node 1.
engine::Json SmallCity() {
    // Node 2 names building 5 but no connectedNode, so the link falls back to the asset's
    // roadNode, 50. The tile's angle of 100 is deliberately off a quarter turn, and building 5 has
    // three entrances and three destruction stages so that wrapping and capping can be seen.
    return engine::Json::parse(R"({
      "nodes": [
        {"id": 1, "position": [0, 0, 0], "building": 0},
        {"id": 2, "position": [1, 0, 0], "building": 5},
        {"id": 3, "position": [1, 0, 1]},
        {"id": 4, "position": [0, 0, 1]}
      ],
      "roads": [[1, 2], [2, 3], [3, 4], [4, 1]],
      "tiles": [{"type": "Corner", "angle": 100, "position": [0, 0, 0]}],
      "cameraBounds": {"min": [-1, 0, -1], "max": [2, 0, 2]},
      "helicopter": {"speed": 2, "startPositions": [[0, 1, 5]], "finishPositions": [[5, 1, 0]]},
      "buildings": [
        {"id": 0, "type": "MarauderBase", "position": [-1, 0, 0],
         "asset": {"roadNode": 10, "entrances": [11], "destructionStages": 0,
                   "nodes": [{"id": 10, "position": [-0.5, 0, 0]}, {"id": 11, "position": [-1, 0, 0]}],
                   "connections": [[10, 11]]}},
        {"id": 5, "type": "Pizza", "position": [1, 0, -1],
         "asset": {"roadNode": 50, "entrances": [52, 53, 54], "destructionStages": 3,
                   "nodes": [{"id": 50, "position": [1, 0, -0.25]},
                             {"id": 51, "position": [1, 0, -0.5], "animation": "Kick", "duration": 0.6},
                             {"id": 52, "position": [0.75, 0, -0.75]},
                             {"id": 53, "position": [1, 0, -0.75]},
                             {"id": 54, "position": [1.25, 0, -0.75]}],
                   "connections": [[50, 51], [51, 52], [51, 53], [51, 54]]}}
      ]})");
}

TEST_F(RoadsTest, BuildingNetworksJoinTheGraphThroughTheirRoadNodes) {
    CityScene* city = CityScene::Build(SmallCity(), "small.json", nullptr);
    ASSERT_NE(city, nullptr);
    PathFinding* pf = PathFinding::Instance();
    ASSERT_EQ(pf, city->GetPathFinding());
    // Joins the stored roads and building links into the graph; the edge and path checks below
    // depend on it having run.
    pf->BuildConnections();

    // Node 2 ends two roads, so its building link is appended twice; the graph gets one pair of edges.
    int links = 0;
    for (const auto& c : pf->Connections()) links += (c.From->Id() == 2 && c.To->Id() == 50) ? 1 : 0;
    EXPECT_EQ(links, 2);
    auto* g2 = city->GetNode(2)->GraphNode();
    auto* g50 = city->GetNode(50)->GraphNode();
    EXPECT_EQ(std::count_if(g2->Connections.begin(), g2->Connections.end(),
                            [&](const auto& e) { return e.ConnectedNode == g50; }),
              1);
    // Both neighbours of node 50, road node 2 and inner node 51, lie 0.25 away, so the expected
    // cost holds whichever edge comes first.
    EXPECT_EQ(g50->Connections.front().Cost, 25);  // 0.25 world units in hundredths
    // Every internal connection is in the graph both ways.
    for (const auto& c : city->GetBuilding(5)->Asset()->GetNodesContainer()->Connections()) {
        EXPECT_TRUE(c.From->GraphNode()->HasConnectionTo(c.To->GraphNode()));
        EXPECT_TRUE(c.To->GraphNode()->HasConnectionTo(c.From->GraphNode()));
    }
    // From node 1 the direct road to 2 costs 100, while the way round through 4 and 3 costs 300,
    // so the route must take the short side of the square.
    EXPECT_EQ(Ids(pf->GetPath(city->GetNode(10), city->GetNode(53))), (std::vector<int>{10, 1, 2, 50, 51, 53}));
    EXPECT_EQ(Ids(pf->GetPath(city->GetNode(52), city->GetNode(10))), (std::vector<int>{52, 51, 50, 2, 1, 10}));
    EXPECT_EQ(pf->GetConnectedBuildingNode(city->GetBuilding(5)), city->GetNode(2));
    EXPECT_EQ(pf->GetConnectedBuildingNode(nullptr), nullptr);

    // Plain data kept for the camera and the helicopter, tiles validated.
    EXPECT_EQ(city->GetCameraBounds().Max, glm::vec3(2, 0, 2));
    EXPECT_EQ(city->GetHelicopterRoute().Speed, 2.0f);
    ASSERT_EQ(city->Roads().size(), 1u);
    // 100 degrees is nearer to 90 than to 180, so validation brings the tile down to 90.
    EXPECT_EQ(city->Roads()[0]->Angle(), 90);
    EXPECT_EQ(city->Roads()[0]->gameObject().name(), "Corner road");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(RoadsTest, TheAuthoredConnectedNodeWinsOverTheBuildingRoadNode) {
    auto json = SmallCity();
    // Index 1 in the array is the node with id 2. Its link now skips the road node 50 and goes
    // straight to the inner node 51.
    json["nodes"][1]["connectedNode"] = 51;
    CityScene* city = CityScene::Build(json, "small.json", nullptr);
    ASSERT_NE(city, nullptr);
    city->GetPathFinding()->BuildConnections();
    EXPECT_EQ(city->GetNode(2)->GetConnectedBuildingNode(), city->GetNode(51));
    EXPECT_TRUE(city->GetNode(2)->GraphNode()->HasConnectionTo(city->GetNode(51)->GraphNode()));
    // Node 50 is still reachable from node 2, but only through 51, so the direct edge has to be
    // absent.
    EXPECT_FALSE(city->GetNode(2)->GraphNode()->HasConnectionTo(city->GetNode(50)->GraphNode()));
}

TEST_F(RoadsTest, LinkCostsAreHundredthsRoundedHalfToEvenAndRepeatsLinkOnce) {
    Node* a = MakeNode(1, {0, 0, 0});
    // 0.125 and the 0.375 gap to the next node are exact in binary, so both costs are true ties.
    // Rounding halves up would give 13 for the first, and truncating would give 37 for the second;
    // only half to even gives 12 and 38.
    Node* b = MakeNode(2, {0.125f, 0, 0});   // 12.5 -> 12
    Node* c = MakeNode(3, {0.5f, 0, 0});     // 37.5 from b -> 38
    _pathFinding->AddConnection(a, b);
    _pathFinding->AddConnection(b, a);
    _pathFinding->AddConnection(b, c);
    _pathFinding->AddConnection(c, nullptr);  // a missing end is dropped
    _pathFinding->BuildConnections();
    // The stored list keeps a-b in both orders plus b-c, while the graph merges the repeated pair
    // into one edge at each end.
    EXPECT_EQ(_pathFinding->Connections().size(), 3u);
    ASSERT_EQ(a->GraphNode()->Connections.size(), 1u);
    EXPECT_EQ(a->GraphNode()->Connections[0].Cost, 12);
    EXPECT_EQ(b->GraphNode()->Connections.size(), 2u);
    EXPECT_EQ(c->GraphNode()->Connections[0].Cost, 38);
    EXPECT_EQ(a->GraphNode()->Name, "Node 1");
}

TEST_F(RoadsTest, PathsAreCachedPerOrderedPairAndHandedOutAsCopies) {
    Node* a = MakeNode(1, {0, 0, 0});
    Node* m = MakeNode(2, {1, 0, 0});
    Node* e = MakeNode(3, {2, 0, 0});
    // The detour's legs are each about 2.236 long, so it costs 448 against 200 through the middle
    // node. It is chosen only once the middle is closed.
    Node* detour = MakeNode(4, {1, 0, 2});
    _pathFinding->AddConnection(a, m);
    _pathFinding->AddConnection(m, e);
    _pathFinding->AddConnection(a, detour);
    _pathFinding->AddConnection(detour, e);
    _pathFinding->BuildConnections();

    auto path = _pathFinding->GetPath(a, e);
    EXPECT_EQ(Ids(path), (std::vector<int>{1, 2, 3}));
    // Emptying the returned vector must not touch the cached path, which the repeated query below
    // reads again.
    path.clear();
    EXPECT_TRUE(_pathFinding->GetPath(a, a).empty());
    // Closing the middle node changes nothing for the pair already asked for, but the reverse
    // pair is searched on its own.
    m->GraphNode()->UpdateAllConnectionsState(true);
    EXPECT_EQ(Ids(_pathFinding->GetPath(a, e)), (std::vector<int>{1, 2, 3}));
    // This order of the pair was not asked for before the closing, so a fresh search avoids node 2
    // and goes round by node 4.
    EXPECT_EQ(Ids(_pathFinding->GetPath(e, a)), (std::vector<int>{3, 4, 1}));
    EXPECT_TRUE(_pathFinding->GetPath(nullptr, a).empty());
}

TEST_F(RoadsTest, NodeIdLookupFindsTheFirstRoadEitherWay) {
    Node* a = MakeNode(7, {0, 0, 0});
    Node* b = MakeNode(8, {1, 0, 0});
    _pathFinding->AddConnection(b, a);
    _pathFinding->BuildConnections();
    auto c = _pathFinding->GetNodeId(7, 8);
    ASSERT_TRUE(c.has_value());
    // The road was stored as 8 to 7 and asked for as 7 to 8. The result keeps the stored direction
    // rather than turning it to match the query.
    EXPECT_EQ(c->From, b);
    EXPECT_TRUE(_pathFinding->GetNodeId(8, 7).has_value());
    EXPECT_FALSE(_pathFinding->GetNodeId(7, 9).has_value());
}

TEST_F(RoadsTest, WanderingPicksFollowTheStoredDirections) {
    // A fixed seed makes the draws repeatable, so the sets collected below cannot vary between
    // runs.
    framework::Random::InitState(7);
    Node* n = MakeNode(1, {0, 0, 0});
    Node* x = MakeNode(2, {1, 0, 0});
    Node* y = MakeNode(3, {0, 0, 1});
    Node* p = MakeNode(4, {-1, 0, 0});
    Node* lone = MakeNode(5, {5, 0, 5});
    // Draws 60 times so that each candidate has ample chance to appear; -1 marks a pick that
    // returned no node.
    auto picks = [](const std::function<Node*()>& pick) {
        std::set<int> seen;
        for (int i = 0; i < 60; ++i) {
            Node* r = pick();
            seen.insert(r ? r->Id() : -1);
        }
        return seen;
    };
    {
        PathFinding pf;  // (n, x), (y, n), (n, p) coming from p
        pf.AddConnection(n, x);
        pf.AddConnection(y, n);
        pf.AddConnection(n, p);
        // Node p is left out as the previous node because its road is stored from n. Node y still
        // counts although its road is stored towards n, giving ids 2 and 3.
        EXPECT_EQ(picks([&] { return pf.GetRandomNode(n, p); }), (std::set<int>{2, 3}));
        // Without a previous node only roads stored from n count.
        EXPECT_EQ(picks([&] { return pf.GetRandomNode(n, nullptr); }), (std::set<int>{2, 4}));
    }
    {
        PathFinding pf;  // dead end stored as (p, n): a candidate, p comes back
        pf.AddConnection(p, n);
        EXPECT_EQ(pf.GetRandomNode(n, p), p);
        EXPECT_EQ(pf.GetRandomNode(n, nullptr), p);  // no road from n: one that ends at n, backwards
    }
    {
        PathFinding pf;  // dead end stored as (n, p): excluded, then taken forwards
        pf.AddConnection(n, p);
        EXPECT_EQ(pf.GetRandomNode(n, p), p);
        EXPECT_EQ(pf.GetRandomNode(lone, nullptr), nullptr);
    }
}

// A wanderer's way on leads to the node the wandering pick gives with the same draw, and a road added later
// is among the ways at once: the choices kept for the old roads go with them.
TEST_F(RoadsTest, AWanderersWayIsTheWanderingPickAndTakesANewRoadAtOnce) {
    Node* n = MakeNode(1, {0, 0, 0});
    Node* x = MakeNode(2, {1, 0, 0});
    Node* y = MakeNode(3, {0, 0, 1});
    Node* p = MakeNode(4, {-1, 0, 0});
    Node* z = MakeNode(5, {0, 0, -1});
    PathFinding pf;
    // The road to p is stored in both directions. Excluding the previous node drops only the (n,
    // p) entry, so (p, n) keeps p among the ways when coming from p.
    for (auto [from, to] : {std::pair{n, x}, {n, y}, {n, p}, {p, n}}) pf.AddConnection(from, to);
    pf.BuildConnections();
    for (Node* came : {p, x, static_cast<Node*>(nullptr)}) {
        for (std::uint32_t seed = 1; seed <= 30; ++seed) {
            framework::Random::InitState(seed);
            Node* picked = pf.GetRandomNode(n, came);
            // Seeding again before the second call gives both calls the same draw; without it the
            // two picks could differ by chance.
            framework::Random::InitState(seed);
            const std::vector<Node*>& way = pf.WanderFrom(n, came);
            ASSERT_EQ(way.size(), 2u);
            EXPECT_EQ(way.front(), n);
            EXPECT_EQ(way.back(), picked);
        }
    }
    // Does not reseed, so the draws carry on from the last seed of the loop above and remain
    // repeatable.
    auto waysFromP = [&] {
        std::set<int> seen;
        for (int i = 0; i < 80; ++i) seen.insert(pf.WanderFrom(n, p).back()->Id());
        return seen;
    };
    EXPECT_EQ(waysFromP(), (std::set<int>{2, 3, 4}));
    pf.AddConnection(n, z);
    pf.BuildConnections();
    // Id 5 can appear only if the choices kept from the earlier calls for the same pair (n, p)
    // were dropped.
    EXPECT_EQ(waysFromP(), (std::set<int>{2, 3, 4, 5}));
}

TEST_F(RoadsTest, TotalDistanceSumsStraightSegments) {
    Node* a = MakeNode(1, {0, 0, 0});
    Node* b = MakeNode(2, {3, 0, 4});
    Node* c = MakeNode(3, {3, 0, 6});
    // The first segment is a 3-4-5 triangle and the second is 2 long, so the sum is 7. A single
    // node or an empty list has no segment and gives 0.
    EXPECT_FLOAT_EQ(game::PathFindingTools::GetTotalDist({a, b, c}), 7.0f);
    EXPECT_EQ(game::PathFindingTools::GetTotalDist({a}), 0.0f);
    EXPECT_EQ(game::PathFindingTools::GetTotalDist({}), 0.0f);
}

TEST_F(RoadsTest, AssetsHandOutEntrancesInTurnAndCountStagesUpToTheLast) {
    CityScene* city = CityScene::Build(SmallCity(), "small.json", nullptr);
    ASSERT_NE(city, nullptr);
    auto* asset = city->GetBuilding(5)->Asset();
    std::vector<int> handed;
    // Each GetNode call moves the asset on to its next entrance, so the fourth call wraps round to
    // 52.
    for (int i = 0; i < 5; ++i) handed.push_back(asset->GetNode()->Id());
    EXPECT_EQ(handed, (std::vector<int>{52, 53, 54, 52, 53}));
    // Four activations against three stages: the extra one must leave the level at 3.
    for (int i = 0; i < 4; ++i) asset->ActivateNextDestruction();
    EXPECT_EQ(asset->CurrentDestructionLevel(), 3);
    // An animation given in the data does not by itself register the node with the asset; it
    // counts only after AddAnimationNode.
    EXPECT_FALSE(asset->HasAnimationNode(city->GetNode(51)));
    asset->AddAnimationNode(city->GetNode(51));
    EXPECT_TRUE(asset->HasAnimationNode(city->GetNode(51)));
    EXPECT_EQ(city->GetNode(51)->GetAnimationType(), game::AnimationType::Kick);
    EXPECT_FLOAT_EQ(city->GetNode(51)->AnimationDuration(), 0.6f);
}

TEST_F(RoadsTest, DistancesRunFromEachBuildingsNextEntranceToTheBase) {
    CityScene* city = CityScene::Build(SmallCity(), "small.json", nullptr);
    ASSERT_NE(city, nullptr);
    city->GetPathFinding()->BuildConnections();
    game::DistancesContainer distances;
    distances.Calculate(city->Buildings());
    // The city has two buildings, but the base is the destination and gets no entry of its own.
    ASSERT_EQ(distances.Distances.size(), 1u);
    EXPECT_EQ(distances.Distances[0].Id, 5);
    // 52 -> 51 -> 50 -> 2 -> 1 -> 10: diagonal 0.3536, then 0.25, 0.25, 1, 0.5.
    EXPECT_NEAR(distances.Distances[0].Dist, 0.35355f + 2.0f, 1e-4);
    EXPECT_EQ(city->GetBuilding(5)->Asset()->GetNode()->Id(), 53);  // the first entrance was taken
}

TEST_F(RoadsTest, RoadTilesSnapToQuarterTurnsAndShowTheirType) {
    auto* parent = engine::GameObject::Create("Tiles");
    auto* o = engine::GameObject::Create("tile", &parent->transform());
    std::vector<engine::GameObject*> looks;
    // One child per look, in type order, so the index in this list decides which child a type
    // shows.
    for (int i = 0; i < 5; ++i) looks.push_back(engine::GameObject::Create(std::to_string(i), &o->transform()));
    auto* road = o->AddComponent<game::Road>();
    road->SetTypeObjects(looks);
    struct Case {
        int angle, snapped;
    };
    // Covers both sides of a half turn step, an exact half (135 is 1.5 quarter turns and goes to
    // 180), and angles outside 0 to 180, where -100 keeps its sign as -90.
    for (const Case c : {Case{44, 0}, Case{46, 90}, Case{135, 180}, Case{-100, -90}, Case{271, 270}}) {
        road->Set(game::Road::Type::Cross, c.angle);
        road->Validate();
        EXPECT_EQ(road->Angle(), c.snapped) << c.angle;
    }
    // Cross is at index 2, so that look alone stays active after the repeated validations.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(looks[static_cast<std::size_t>(i)]->activeSelf(), i == 2);
    EXPECT_EQ(o->name(), "Cross road");
    const glm::quat expected(glm::radians(glm::vec3(0.0f, 270.0f, 0.0f)));
    // A quaternion and its negative describe the same rotation, so the absolute dot product is
    // compared with 1. The expected turn is the last case's 270 degrees about the vertical axis.
    EXPECT_NEAR(std::abs(glm::dot(o->transform().localRotation, expected)), 1.0f, 1e-5);
}

}  // namespace
