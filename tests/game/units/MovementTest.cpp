// A marauder's walk on the small city: node by node without snapping, stand-stills and halved speed at
// animated nodes, the kick once per node and building, destruction steps half a second later, wandering.
#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "SmallCity.h"
#include "engine/Audio.h"
#include "engine/headless/SilentAudioPlayer.h"
#include "game/catchup/CatchUp.h"

namespace {

using game::BuildingModel;
using game::GameParamType;
using game::UnitFlag;
using game::UnitModel;
using units_test::FRAME;
using units_test::Recorder;
using units_test::Sample;

using units_test::F;

class MovementTest : public units_test::SmallCityTest {
protected:
    // Waits for the unit's arrival at building id; whether it came within limit frames.
    bool WalkToArrival(Recorder& rec, UnitModel* unit, int id, int limit = 60 * 60) {
        bool arrived = false;
        unit->CameToBuildingEvent.Subscribe([&arrived, this, id](UnitModel*, BuildingModel* b) {
            EXPECT_EQ(b, B(id));
            arrived = true;
        });
        return rec.RunUntil([&] { return arrived; }, limit);
    }

    // The frame at which the unit reached node id (the frame in which it turned from id to the next node).
    static int ReachedAt(const std::vector<std::pair<int, Sample>>& samples, int id) {
        for (std::size_t i = 1; i < samples.size(); ++i)
            if (samples[i - 1].second.nodeTo == id && samples[i].second.nodeTo != id) return samples[i].first;
        return -1;
    }
    // Frames from frame on (itself included) in which the unit did not move.
    static int StandingFrames(const std::vector<std::pair<int, Sample>>& samples, int frame) {
        int standing = 0;
        for (std::size_t i = 1; i < samples.size(); ++i) {
            if (samples[i].first < frame) continue;
            if (samples[i].second.position != samples[i - 1].second.position) break;
            ++standing;
        }
        return standing;
    }
    static const Sample& At(const std::vector<std::pair<int, Sample>>& samples, int frame) {
        return std::find_if(samples.begin(), samples.end(), [frame](const auto& s) { return s.first == frame; })
            ->second;
    }
    static int CrushSounds() {
        auto& player = dynamic_cast<engine::SilentAudioPlayer&>(engine::Audio::Player());
        return static_cast<int>(std::count_if(player.Played().begin(), player.Played().end(),
                                              [](const engine::PlayRecord& r) { return r.clip == "Crush"; }));
    }
};

TEST_F(MovementTest, WalksNodeByNodeAtItsSpeedAndNeverSnapsOntoANode) {
    // 100 -> 1 -> 2 -> 3 along x, then a turn north through 110 to the entrance 111; no animated node.
    const float speed = 0.9f;
    UnitModel* unit = Send(1, speed);
    EXPECT_EQ(unit->StoredPosition(), N(100)->Position());
    EXPECT_EQ(unit->NodeFrom(), 100);
    EXPECT_EQ(unit->NodeTo(), 1);
    Recorder rec(*runner, *units);
    ASSERT_TRUE(WalkToArrival(rec, unit, 1));

    const auto& samples = rec.Of(unit);
    std::vector<int> approached{1};
    glm::vec3 prev = N(100)->Position();
    int prevTo = 1;
    glm::vec3 heading = glm::normalize(N(1)->Position() - prev);
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const Sample& s = samples[i].second;
        if (s.nodeTo != prevTo) {
            // Reached: it stands this frame and heads for the next node from where it is.
            EXPECT_EQ(s.position, prev) << "frame " << samples[i].first;
            EXPECT_EQ(s.nodeFrom, prevTo);
            approached.push_back(s.nodeTo);
            heading = glm::normalize(N(s.nodeTo)->Position() - s.position);
        } else {
            const glm::vec3 step = s.position - prev;
            EXPECT_NEAR(glm::length(step), speed * FRAME, 1e-5f) << "frame " << samples[i].first;
            EXPECT_NEAR(glm::dot(glm::normalize(step), heading), 1.0f, 1e-5f);
        }
        for (int id : {100, 1, 2, 3, 110, 111}) EXPECT_NE(s.position, N(id)->Position());
        prev = s.position;
        prevTo = s.nodeTo;
    }
    EXPECT_EQ(approached, (std::vector<int>{1, 2, 3, 110, 111}));
    // The arrival frame: it stands short of the entrance (at most one step), flags Running only, at rest.
    const Sample& last = samples.back().second;
    EXPECT_EQ(last.position, prev);
    EXPECT_LT(glm::distance(last.position, N(111)->Position()), speed * FRAME);
    EXPECT_EQ(last.flags, F(UnitFlag::Running));
    EXPECT_FALSE(last.moving);
    EXPECT_TRUE(unit->Movement()->CurrentPath().empty());
}

TEST_F(MovementTest, APathOfTwoNodesInsideABuildingWalksStraightAndFinishesThere) {
    // 110 and 111 are joined only inside building 1's own network.
    UnitModel* unit = units->SpawnUnit(Card());
    unit->PlaceAtNode(N(110));
    ASSERT_TRUE(unit->RunBetweenFromNode(110, 111, 1));
    unit->SetSpeed(1.0f);
    EXPECT_EQ(unit->NodeFrom(), 110);
    EXPECT_EQ(unit->NodeTo(), 111);
    EXPECT_EQ(unit->BuildingId(), 0) << "the walk, not the unit, knows the building";
    Recorder rec(*runner, *units);
    ASSERT_TRUE(WalkToArrival(rec, unit, 1, 60));
    // 0.5 units at 1 unit/s: 30 frames of walking, give or take the last one, then the arrival frame.
    EXPECT_NEAR(rec.Frame(), 31, 1);
    for (const auto& [frame, s] : rec.Of(unit)) EXPECT_EQ(s.position.x, 3.0f) << frame;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(MovementTest, AnimatedNodesStandTheUnitStillHalveItsSpeedAndDestroyHalfASecondLater) {
    // To building 2: 5 (Jump 1.2), 6 (Kick 0.6), then 121 (Jump 0.9) inside the building, one step each.
    ASSERT_EQ(Asset(2)->MaxDestructionLevel(), B(2)->ParamValue(GameParamType::BuildingStrength));
    UnitModel* unit = Send(2, 1.0f);
    int jumpChanges = 0;
    unit->Flags().ChangedEvent.Subscribe([&](UnitFlag f, bool) { jumpChanges += f == UnitFlag::Jump; });
    std::vector<std::pair<int, int>> destruction;  // (frame, level) at each change
    int level = Asset(2)->CurrentDestructionLevel();
    Recorder rec(*runner, *units);
    bool arrived = false;
    unit->CameToBuildingEvent.Subscribe([&](UnitModel*, BuildingModel*) { arrived = true; });
    for (int i = 0; i < 60 * 30 && !arrived; ++i) {
        rec.Run(1);
        if (Asset(2)->CurrentDestructionLevel() != level)
            destruction.push_back({rec.Frame(), level = Asset(2)->CurrentDestructionLevel()});
    }
    ASSERT_TRUE(arrived);
    const auto& samples = rec.Of(unit);

    struct Case {
        int node;
        float duration;
        float speedAfter;
        int flagsAfter;
    };
    const Case cases[] = {
        {5, 1.2f, 0.5f, F(UnitFlag::Running) | F(UnitFlag::Jump)},
        {6, 0.6f, 0.25f, F(UnitFlag::Running) | F(UnitFlag::Jump) | F(UnitFlag::Kick)},
        // The Jump flag is set already: no new animation, but the stand-still and the halving happen.
        {121, 0.9f, 0.125f, F(UnitFlag::Running) | F(UnitFlag::Jump) | F(UnitFlag::Kick)},
    };
    ASSERT_EQ(destruction.size(), std::size(cases));
    for (std::size_t c = 0; c < std::size(cases); ++c) {
        const Case& k = cases[c];
        const int reached = ReachedAt(samples, k.node);
        ASSERT_GT(reached, 0) << k.node;
        EXPECT_EQ(At(samples, reached).flags, k.flagsAfter) << k.node;
        EXPECT_FLOAT_EQ(At(samples, reached).speed, k.speedAfter) << k.node;
        // Counted from the frame it reached the node (one frame of float rounding either way).
        EXPECT_NEAR(StandingFrames(samples, reached), k.duration / FRAME, 1.01) << k.node;
        // The first step after the stand-still is at the halved speed.
        const int moved = reached + StandingFrames(samples, reached);
        const glm::vec3 step = At(samples, moved).position - At(samples, moved - 1).position;
        EXPECT_NEAR(glm::length(step), k.speedAfter * FRAME, 1e-5f) << k.node;
        // One destruction step 0.5 s after reaching the node.
        EXPECT_NEAR(destruction[c].first - reached, 0.5f / FRAME, 1.01) << k.node;
        EXPECT_EQ(destruction[c].second, static_cast<int>(c) + 1) << k.node;
    }
    EXPECT_EQ(jumpChanges, 1);
    EXPECT_EQ(CrushSounds(), 1);
}

TEST_F(MovementTest, OnlyTheFirstMarauderAtAKickNodeOfABuildingKicksButEachOneDestroys) {
    struct Run {
        int building;
        bool wanderer;
        bool kicksAt6;
        int crushes;
    };
    // Road node 6 lies on the way to buildings 2 and 3; building 3 has its own kick node 131 too.
    const Run runs[] = {
        {-1, true, false, 0},  // a wanderer at a kick node only counts down, to no effect
        {2, false, true, 1},
        {2, false, false, 0},  // building 2 has recorded node 6: this one runs through
        {3, false, true, 2},   // another building: kicks at 6 and again at 131 (the sound plays anew)
    };
    for (const Run& r : runs) {
        SCOPED_TRACE(testing::Message() << "to building " << r.building);
        const int crushBefore = CrushSounds();
        std::map<int, int> levels;
        for (int id : {1, 2, 3}) levels[id] = Asset(id)->CurrentDestructionLevel();
        UnitModel* unit = nullptr;
        if (r.wanderer) {
            // Walks the road 5 -> 6 and wanders on from there.
            unit = units->SpawnUnit(Card());
            unit->PlaceAtNode(N(5));
            ASSERT_TRUE(unit->RunBetweenFromNode(5, 6, -1));
            unit->SetSpeed(1.0f);
        } else {
            unit = Send(r.building, 1.0f);
        }
        Recorder rec(*runner, *units);
        if (r.wanderer) {
            ASSERT_TRUE(rec.RunUntil([&] { return unit->NodeFrom() == 6; }, 60 * 10));
            rec.Run(60);
        } else {
            ASSERT_TRUE(WalkToArrival(rec, unit, r.building));
        }
        const auto& samples = rec.Of(unit);
        const int reached = ReachedAt(samples, 6);
        ASSERT_GT(reached, 0);
        EXPECT_EQ((At(samples, reached).flags & F(UnitFlag::Kick)) != 0, r.kicksAt6);
        if (r.kicksAt6)
            EXPECT_NEAR(StandingFrames(samples, reached), 0.6f / FRAME, 1.01);
        else
            EXPECT_EQ(StandingFrames(samples, reached), 1);  // the frame of reaching only
        EXPECT_EQ(CrushSounds() - crushBefore, r.crushes);
        for (int id : {1, 2, 3}) {
            // Each marauder on its way to a building shows one step per animated node it passed.
            const int passed = id == r.building ? 3 : 0;
            EXPECT_EQ(Asset(id)->CurrentDestructionLevel() - levels[id], passed) << "building " << id;
        }
        units->RemoveUnit(unit);
    }
    EXPECT_TRUE(Asset(2)->HasAnimationNode(N(6)));
    EXPECT_TRUE(Asset(3)->HasAnimationNode(N(6)));
    EXPECT_TRUE(Asset(3)->HasAnimationNode(N(131)));
    EXPECT_FALSE(Asset(1)->HasAnimationNode(N(6)));
}

TEST_F(MovementTest, WanderersPickANeighbourByTheRoadsStoredDirection) {
    // At node 2 the roads are (1, 2), (2, 3), (2, 4), (5, 2): a road stored as (previous, 2) stays open.
    const std::map<int, std::set<int>> expected{
        {1, {1, 3, 4, 5}},
        {3, {1, 4, 5}},
        {4, {1, 3, 5}},
        {5, {1, 3, 4, 5}},
    };
    std::vector<UnitModel*> wanderers;
    for (int i = 0; i < 6; ++i) {
        wanderers.push_back(Send(-1, 3.0f));
        EXPECT_EQ(wanderers.back()->Flags().Value(), UnitFlag::Walking);
        runner->RunFrames(7);
    }
    std::map<int, std::set<int>> seen;
    std::map<UnitModel*, std::pair<int, int>> last;
    for (UnitModel* u : wanderers) last[u] = {u->NodeFrom(), u->NodeTo()};
    for (int frame = 0; frame < 60 * 120; ++frame) {
        // Jumps at node 5 halve the speed for good: keep it up so the walk goes on.
        for (UnitModel* u : wanderers) u->SetSpeed(3.0f);
        runner->RunFrames(1);
        for (UnitModel* u : wanderers) {
            auto& [from, to] = last[u];
            if (u->NodeTo() != to) {
                // A new hop from the node it reached: always along a road, never standing still.
                EXPECT_EQ(u->NodeFrom(), to);
                if (to == 2) seen[from].insert(u->NodeTo());
                from = u->NodeFrom();
                to = u->NodeTo();
            }
        }
    }
    EXPECT_EQ(seen, expected);
    for (UnitModel* u : wanderers) {
        EXPECT_EQ(u->BuildingId(), 0);
        EXPECT_TRUE(u->Flags().Has(UnitFlag::Walking));
        EXPECT_FALSE(u->Flags().Has(UnitFlag::Running));
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(MovementTest, ASentWandererStartsItsNewPathAtTheNodeItWasApproaching) {
    UnitModel* unit = Send(-1, 2.0f);
    Recorder rec(*runner, *units);
    // Wait until it walks from 2 towards the dead end 4 (it comes back to 2 often enough).
    ASSERT_TRUE(rec.RunUntil(
        [&] {
            unit->SetSpeed(2.0f);
            return unit->NodeFrom() == 2 && unit->NodeTo() == 4 && unit->Movement()->IsMoving();
        },
        60 * 600));
    const glm::vec3 here = unit->StoredPosition();
    ASSERT_TRUE(unit->RunToBuildingId(1));
    unit->SetSpeed(1.0f);
    EXPECT_EQ(unit->BuildingId(), 1);
    // Node 4 counts as reached: it turns back to 2 from where it stands.
    EXPECT_EQ(unit->NodeFrom(), 4);
    EXPECT_EQ(unit->NodeTo(), 2);
    EXPECT_EQ(unit->StoredPosition(), here);
    EXPECT_EQ(unit->Flags().IntValue(), F(UnitFlag::Walking) | F(UnitFlag::Running));
    ASSERT_TRUE(WalkToArrival(rec, unit, 1));
    // Finishing clears Walking.
    EXPECT_EQ(unit->Flags().IntValue(), F(UnitFlag::Running));
}

// The catch-up takes a walk between two nodes in closed form: it stops right before the step that reaches
// the node, exactly where the single steps leave the unit.
class QuietWalkTest : public MovementTest {
protected:
    void ExpectQuietWalkEndsAsSteps(const glm::vec3& from, int to, float speed) {
        constexpr float STEP = game::CatchUp::STEP;
        UnitModel* stepped = units->SpawnUnit(Card());
        UnitModel* quiet = units->SpawnUnit(Card());
        for (UnitModel* u : {stepped, quiet}) {
            u->SetPosition(from);
            ASSERT_TRUE(u->Movement()->StartMovement({N(1), N(to)}));
            // After the start: the view sets the card's speed when the walk starts.
            u->SetSpeed(speed);
        }
        // The reaching step leaves the unit standing and turns it to its next road.
        long long steps = 0;
        for (; steps < 10'000'000; ++steps) {
            stepped->Movement()->Update(STEP);
            if (stepped->NodeTo() != to) break;
        }
        const game::MovementComponent::QuietRun plan = quiet->Movement()->PlanQuietly(1LL << 40, STEP);
        EXPECT_EQ(plan.steps, steps);
        EXPECT_EQ(plan.position, stepped->StoredPosition());
        EXPECT_EQ(quiet->Movement()->MoveQuietly(1LL << 40, STEP), steps);
        EXPECT_EQ(quiet->StoredPosition(), stepped->StoredPosition());
        // The next step reaches the node as the stepped one did.
        quiet->Movement()->Update(STEP);
        EXPECT_EQ(quiet->NodeFrom(), to);
        units->RemoveUnit(stepped);
        units->RemoveUnit(quiet);
    }
};

// Ways across zero and powers of two, from a power of two, diagonal, a few steps long, slow, fast, far
// from the origin (where no closed form holds), and crawls at the edges of the closed form's reach.
TEST_F(QuietWalkTest, AQuietWalkEndsWhereTheSingleStepsLeaveTheUnit) {
    struct Way {
        const char* what;
        glm::vec3 from;
        int to;
        float speed;
    };
    const Way ways[] = {
        {"across zero and powers of two", {-3.7f, 0.0f, 0.00013f}, 2, 0.9f},
        {"from a power of two", {1.0f, 0.0f, 0.0f}, 3, 1.37f},
        {"diagonal, slow", {2.0f, 0.0f, 0.0f}, 10, 0.05f},
        {"diagonal across zero", {-0.75f, 0.0f, 0.3f}, 7, 2.3f},
        {"a few steps", {2.0f, 0.0f, 0.4f}, 4, 1.0f},
        {"fast", {7.99f, 0.0f, -0.5f}, 10, 30.0f},
        {"far from the origin", {1500.0f, 0.0f, -800.0f}, 2, 40.0f},
        // Steps of about 1024 grid units at 8, the shortest the closed form takes, some 3500 of them.
        {"a crawl just above the shortest step", {4.5f, 0.0f, 1.0f}, 10, 0.0495f},
        {"a crawl just below it", {4.5f, 0.0f, 1.0f}, 10, 0.048f},
        {"a crawl too far from the node", {-3.0f, 0.0f, 1.0f}, 10, 0.0495f},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        ExpectQuietWalkEndsAsSteps(way.from, way.to, way.speed);
    }
}

// The last steps before a node, where the closed form hands over to single steps, on many ways: random
// starts around the nodes, every node, speeds from a crawl to a sprint.
TEST_F(QuietWalkTest, RandomWaysEndWhereTheSingleStepsLeaveTheUnit) {
    std::mt19937 random(20261225);
    std::uniform_real_distribution<float> coordinate(-12.0f, 12.0f);
    std::uniform_real_distribution<float> speed(0.05f, 12.0f);
    const int targets[] = {2, 3, 4, 7, 10};
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 from{coordinate(random), 0.0f, coordinate(random)};
        const int to = targets[static_cast<std::size_t>(i) % std::size(targets)];
        const float v = speed(random);
        SCOPED_TRACE(testing::Message() << "from " << from.x << ", " << from.z << " to " << to << " at " << v);
        ExpectQuietWalkEndsAsSteps(from, to, v);
    }
}

}  // namespace
