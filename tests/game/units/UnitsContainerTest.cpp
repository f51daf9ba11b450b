// The units container: spawned flags and speeds, free units, the sprint boost, deferred removal with the
// pool of views, and the stored form.
#include <set>

#include "SmallCity.h"
#include "engine/Json.h"
#include "framework/tools/Pool.h"

namespace {

using game::BuildingModel;
using game::GameParamType;
using game::UnitFlag;
using game::UnitModel;
using game::UnitView;

using units_test::F;
// The view draws ±0.01 around the card's speed on every flag change.
constexpr float DRAW = 0.0101f;

class UnitsContainerTest : public units_test::SmallCityTest {
protected:
    float BaseSpeed() const { return static_cast<float>(Card()->ParamValue(GameParamType::MarauderSpeed)); }
    // A marauder at the base sent as the game sends it, its speed left to its view.
    UnitModel* Spawn(int to) {
        UnitModel* unit = units->SpawnUnit(Card());
        EXPECT_TRUE(unit->RunBetweenBuildings(0, to));
        return unit;
    }
    static float Speed(const UnitModel* u) { return u->Movement()->Speed(); }
};

TEST_F(UnitsContainerTest, SpawnedMaraudersRunOrWalkAtTheirCardsSpeedAndOnlyPlainWalkersAreFree) {
    ASSERT_GT(BaseSpeed(), 0.1f);
    UnitModel* sent = Spawn(1);
    EXPECT_EQ(sent->Flags().IntValue(), F(UnitFlag::Running));
    EXPECT_NEAR(Speed(sent), BaseSpeed(), DRAW);
    EXPECT_EQ(sent->StoredPosition(), N(100)->Position());
    UnitModel* walker = Spawn(-1);
    EXPECT_EQ(walker->Flags().IntValue(), F(UnitFlag::Walking));
    EXPECT_EQ(walker->BuildingId(), 0);
    EXPECT_NEAR(Speed(walker), BaseSpeed(), DRAW);

    // The intro's run: three times as fast.
    game->Flags.Set(game::GameFlag::RunFromTutorial);
    UnitModel* fast = Spawn(1);
    EXPECT_NEAR(Speed(fast), 3 * BaseSpeed(), 3 * DRAW);
    game->Flags.Clear(game::GameFlag::RunFromTutorial);

    // One that has jumped walks on but is no longer free.
    UnitModel* jumper = units->SpawnUnit(Card());
    jumper->PlaceAtNode(N(2));
    ASSERT_TRUE(jumper->RunBetweenFromNode(2, 5, -1));
    EXPECT_EQ(units->GetFreeUnits(), (std::vector<UnitModel*>{walker, jumper}));
    for (int i = 0; i < 60 * 5 && jumper->NodeFrom() != 5; ++i) runner->RunFrames(1);
    ASSERT_EQ(jumper->NodeFrom(), 5);
    EXPECT_EQ(jumper->Flags().IntValue(), F(UnitFlag::Walking) | F(UnitFlag::Jump));
    EXPECT_EQ(units->GetFreeUnits(), (std::vector<UnitModel*>{walker}));
    EXPECT_EQ(units->GetUnits(), (std::vector<UnitModel*>{sent, walker, fast, jumper}));
}

TEST_F(UnitsContainerTest, TheSprintBoostSpeedsUpMaraudersHeadingToBuildingsWhileItRuns) {
    UnitModel* toPizza = Spawn(2);  // passes the Jump node 5
    UnitModel* toPolice = Spawn(1);
    UnitModel* walker = Spawn(-1);
    units->OnBoostStateChanged(game::UnitsContainer::SPRINT_BOOST_ID, false);
    for (UnitModel* u : {toPizza, toPolice}) {
        EXPECT_EQ(u->Flags().IntValue(), F(UnitFlag::Running) | F(UnitFlag::Sprint));
        EXPECT_NEAR(Speed(u), 3 * BaseSpeed(), 3 * DRAW);
    }
    EXPECT_EQ(walker->Flags().IntValue(), F(UnitFlag::Walking));
    EXPECT_NEAR(Speed(walker), BaseSpeed(), DRAW);
    // Other boosts leave the marauders alone; one spawned while the boost runs does not sprint.
    units->OnBoostStateChanged(2, true);
    EXPECT_TRUE(toPizza->Flags().Has(UnitFlag::Sprint));
    UnitModel* late = Spawn(1);
    EXPECT_EQ(late->Flags().IntValue(), F(UnitFlag::Running));

    // Slowed by the jump at node 5, then back to the plain speed when the boost ends.
    for (int i = 0; i < 60 * 10 && toPizza->NodeFrom() != 5; ++i) runner->RunFrames(1);
    ASSERT_EQ(toPizza->NodeFrom(), 5);
    EXPECT_LT(Speed(toPizza), 2 * BaseSpeed());
    units->OnBoostStateChanged(game::UnitsContainer::SPRINT_BOOST_ID, true);
    for (UnitModel* u : {toPizza, toPolice, late}) {
        EXPECT_FALSE(u->Flags().Has(UnitFlag::Sprint));
        EXPECT_NEAR(Speed(u), BaseSpeed(), DRAW);
    }
}

TEST_F(UnitsContainerTest, RemovedMaraudersGiveTheirViewBackAtOnceAndAreFreedAtTheNextUpdate) {
    // The loader made ten idle views; spawning takes them, the eleventh is a new copy.
    framework::PoolEntry* pool = framework::Pool::GetPoolEntry<UnitView>(false);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->Items().size(), 10u);
    std::set<UnitView*> views;
    for (int i = 0; i < 11; ++i) {
        UnitModel* u = Spawn(-1);
        ASSERT_NE(u->View(), nullptr);
        EXPECT_EQ(u->View()->Model(), u);
        EXPECT_TRUE(u->View()->gameObject().activeSelf());
        views.insert(u->View());
    }
    EXPECT_EQ(views.size(), 11u);
    EXPECT_TRUE(pool->Items().empty());

    UnitModel* gone = units->GetUnits()[3];
    UnitView* view = gone->View();
    EXPECT_EQ(units->RemoveUnit(gone), gone);
    EXPECT_EQ(units->GetUnits().size(), 10u);
    EXPECT_EQ(pool->Items().size(), 1u);
    EXPECT_EQ(view->Model(), nullptr);
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(units->RemoveUnit(gone), nullptr);
    // The next marauder gets that view, and its flags drive it.
    UnitModel* next = Spawn(1);
    EXPECT_EQ(next->View(), view);
    EXPECT_EQ(view->Model(), next);
    EXPECT_NEAR(Speed(next), BaseSpeed(), DRAW);
    runner->RunFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(UnitsContainerTest, MaraudersRemovedDuringTheFramesWalkAreSkippedThereAndFreedNextFrame) {
    // The first arrives within its own update and removes itself and the one after it.
    UnitModel* first = units->SpawnUnit(Card());
    first->PlaceAtNode(N(110));
    ASSERT_TRUE(first->RunBetweenFromNode(110, 111, 1));
    first->SetSpeed(1.0f);
    UnitModel* second = Spawn(-1);
    UnitModel* third = Spawn(-1);
    glm::vec3 secondAtRemoval{0.0f}, thirdAtRemoval{0.0f};
    bool removed = false;
    first->CameToBuildingEvent.Subscribe([&](UnitModel* u, BuildingModel*) {
        secondAtRemoval = second->StoredPosition();
        thirdAtRemoval = third->StoredPosition();
        EXPECT_EQ(units->RemoveUnit(second), second);
        EXPECT_EQ(units->RemoveUnit(u), u);
        removed = true;
    });
    for (int i = 0; i < 60 && !removed; ++i) runner->RunFrames(1);
    ASSERT_TRUE(removed);
    // Still readable until the next update; the removed one did not move, the one after it did.
    EXPECT_EQ(second->StoredPosition(), secondAtRemoval);
    EXPECT_NE(third->StoredPosition(), thirdAtRemoval);
    EXPECT_EQ(units->GetUnits(), (std::vector<UnitModel*>{third}));
    runner->RunFrames(3);
    EXPECT_EQ(units->GetUnits(), (std::vector<UnitModel*>{third}));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(UnitsContainerTest, StoredFormKeepsTheFieldsInOrderAndUnusableUnitsAreDroppedWithTheirPath) {
    UnitModel* unit = Spawn(1);
    runner->RunFrames(10);
    const engine::Json stored = units->ToJson();
    ASSERT_EQ(stored["All"].size(), 1u);
    const engine::Json& j = stored["All"][0];
    std::vector<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"_flags", "_id", "_nodeFrom", "_nodeTo", "_buildingId", "_position"}));
    EXPECT_EQ(j["_flags"], (engine::Json{{"_flagsValue", F(UnitFlag::Running)}}));
    EXPECT_EQ(j["_id"], 2);
    EXPECT_EQ(j["_nodeFrom"], 100);
    EXPECT_EQ(j["_nodeTo"], 1);
    EXPECT_EQ(j["_buildingId"], 1);
    EXPECT_FLOAT_EQ(j["_position"]["x"].get<float>(), unit->StoredPosition().x);
    EXPECT_EQ(j["_position"].size(), 3u);

    struct Case {
        const char* text;
        const char* error;  // empty: read
    };
    const Case cases[] = {
        {R"({"_flags":{"_flagsValue":1},"_id":2,"_nodeFrom":1,"_nodeTo":2,"_buildingId":1,
            "_position":{"x":1.5,"y":0,"z":0}})",
         ""},
        // The flags are not restored, so a missing value costs nothing.
        {R"({"_id":2,"_nodeFrom":1,"_nodeTo":2,"_buildingId":0,"_position":{"x":1,"y":0,"z":0}})", ""},
        {R"(7)", "_unitsStr: /All/2: a unit must be a JSON object"},
        {R"({"_nodeFrom":1,"_nodeTo":2,"_buildingId":0,"_position":{"x":1,"y":0,"z":0}})",
         "_unitsStr: /All/3/_id: missing or not a whole number"},
        {R"({"_id":2,"_nodeFrom":1,"_nodeTo":"2","_buildingId":0,"_position":{"x":1,"y":0,"z":0}})",
         "_unitsStr: /All/4/_nodeTo: missing or not a whole number"},
        {R"({"_id":2,"_nodeFrom":1,"_nodeTo":2,"_buildingId":0})",
         "_unitsStr: /All/5/_position: missing or not an object with x, y and z"},
        {R"({"_id":2,"_nodeFrom":1,"_nodeTo":2,"_buildingId":0,"_position":{"x":1,"y":"up","z":0}})",
         "_unitsStr: /All/6/_position/y: missing or not a number"},
    };
    engine::Json doc{{"All", engine::Json::array()}};
    for (const Case& c : cases) doc["All"].push_back(engine::Json::parse(c.text));
    log.Clear();
    const auto read = game::UnitsContainer::FromJson(doc);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0]->NodeTo(), 2);
    EXPECT_EQ(read[0]->BuildingId(), 1);
    EXPECT_EQ(read[0]->StoredPosition(), glm::vec3(1.5f, 0, 0));
    EXPECT_EQ(read[0]->Flags().IntValue(), 0);
    for (const Case& c : cases) {
        if (!*c.error) continue;
        bool found = false;
        for (const auto& line : log.Lines()) found = found || line.text == std::string(c.error) + "; the unit is dropped";
        EXPECT_TRUE(found) << c.error;
    }
    EXPECT_TRUE(game::UnitsContainer::FromJson(engine::Json{{"All", 3}}).empty());
    EXPECT_TRUE(log.Contains("_unitsStr: /All: missing or not an array; no units are restored"));
}

}  // namespace
