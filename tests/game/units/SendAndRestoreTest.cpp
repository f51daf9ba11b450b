// The game model's side of the marauders on the small city: sending free marauders to a bought building,
// a marauder no road takes to its building, and marauders restored from a save.
#include "SmallCity.h"
#include "engine/Storage.h"
#include "game/core/GameSave.h"

namespace {

using game::BuildingState;
using game::GameParamType;
using game::UnitFlag;
using game::UnitModel;

using units_test::F;

class SendAndRestoreTest : public units_test::SmallCityTest {
protected:
    void Produce() {
        game::GameProgress& production = game->MarauderProductionProgress();
        production.Change(production.TargetValue());
        game->TrySpawnMarauder();
    }
    double Value() const { return Card()->ParamValue(GameParamType::MarauderValue); }
};

TEST_F(SendAndRestoreTest, ABoughtBuildingTakesFreeMaraudersUntilItNeedsNoMore) {
    for (int i = 0; i < 3; ++i) Produce();
    ASSERT_EQ(units->GetFreeUnits().size(), 3u);
    ASSERT_EQ(Value(), 1.0);
    // Building 1 waits and already counts on one marauder: two more are sent, the third walks on.
    B(1)->SetState(BuildingState::WaitingForMarauders);
    B(1)->WaitForMarauders(B(1)->ParamValue(GameParamType::BuildingStrength) - 2);
    ASSERT_EQ(B(1)->GetLeftMarauders(), 2);
    const std::vector<UnitModel*> free = units->GetFreeUnits();
    game->MoveUnitsToBuilding(B(1));
    EXPECT_EQ(B(1)->GetLeftMarauders(), 0);
    EXPECT_EQ(units->GetFreeUnits(), (std::vector<UnitModel*>{free[2]}));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(free[i]->BuildingId(), 1);
        EXPECT_TRUE(free[i]->Flags().Has(UnitFlag::Running));
    }
    // Both arrive, add their value, give back their capacity and are removed.
    for (int i = 0; i < 60 * 60 && units->GetUnits().size() > 1; ++i) runner->RunFrames(1);
    EXPECT_EQ(units->GetUnits(), (std::vector<UnitModel*>{free[2]}));
    EXPECT_EQ(B(1)->GetProgress(GameParamType::BuildingStrength)->CurrentValue(), 2);
    EXPECT_EQ(game->MarauderCapacity().CurrentValue(), 1);
}

TEST_F(SendAndRestoreTest, AMarauderNoRoadTakesToItsBuildingGivesBackItsSlotAndTheBuildingsWait) {
    // Building 4 stands on an island: "Empty path".
    B(4)->SetState(BuildingState::WaitingForMarauders);
    const double left = B(4)->GetLeftMarauders();
    Produce();
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Empty path", engine::LogLevel::Error));
    EXPECT_EQ(game->MarauderCapacity().CurrentValue(), 0);
    EXPECT_EQ(B(4)->PendingMarauder(), 0);
    EXPECT_EQ(B(4)->GetLeftMarauders(), left);
    runner->RunFrames(1);
    EXPECT_TRUE(units->GetUnits().empty());

    // A marauder in the streets that no road takes there keeps walking, free, and is not counted.
    B(4)->SetState(BuildingState::NotBuilt);
    Produce();
    ASSERT_EQ(units->GetFreeUnits().size(), 1u);
    UnitModel* walker = units->GetUnits()[0];
    runner->RunFrames(30);
    B(4)->SetState(BuildingState::WaitingForMarauders);
    log.Clear();
    game->MoveUnitsToBuilding(B(4));
    EXPECT_TRUE(log.Contains("Empty path", engine::LogLevel::Error));
    EXPECT_EQ(B(4)->PendingMarauder(), 0);
    EXPECT_EQ(units->GetFreeUnits(), (std::vector<UnitModel*>{walker}));
    EXPECT_EQ(walker->BuildingId(), 0);
    const glm::vec3 before = walker->StoredPosition();
    runner->RunFrames(5);
    EXPECT_NE(walker->StoredPosition(), before);
    EXPECT_EQ(game->MarauderCapacity().CurrentValue(), 1);
}

TEST_F(SendAndRestoreTest, RestoredMaraudersReappearWhereTheyWereAndWalkOn) {
    game->GetParam(GameParamType::Soft)->Change(1000);
    B(1)->Build();
    ASSERT_EQ(B(1)->State(), BuildingState::WaitingForMarauders);
    game->MarauderCapacity().SetValue(3);
    game::GameSave::Save();
    engine::Json record = engine::Json::parse(engine::Storage::GetString(game::GameSave::KEY));
    auto unit = [](int card, int from, int to, int building, glm::vec3 p) {
        return engine::Json{{"_flags", {{"_flagsValue", 1}}}, {"_id", card},           {"_nodeFrom", from},
                            {"_nodeTo", to},                  {"_buildingId", building}, {"_position", {{"x", p.x}, {"y", p.y}, {"z", p.z}}}};
    };
    const engine::Json stored{{"All",
                               {
                                   unit(2, 4, 2, 0, {2, 0, 0.5f}),  // walking from 4 to 2 on the road stored as 2 -> 4
                                   unit(2, 1, 2, 1, {1.5f, 0, 0}),   // on its way to building 1
                                   unit(99, 1, 2, 1, {1.5f, 0, 0}),  // a card the game does not have
                                   unit(2, 1, 3, 1, {2.5f, 0, 0.3f}),  // no road joins nodes 1 and 3
                                   unit(2, 3, 1, 0, {2.5f, 0, 0.3f}),  // the same, walking
                               }}};
    record["_unitsStr"] = stored.dump();
    engine::Storage::SetString(game::GameSave::KEY, record.dump());
    engine::Storage::Flush();

    StartRunner();
    ASSERT_EQ(units->GetUnits().size(), 4u);
    UnitModel* walker = units->GetUnits()[0];
    UnitModel* runner1 = units->GetUnits()[1];
    UnitModel* lost = units->GetUnits()[2];
    UnitModel* lostWalker = units->GetUnits()[3];
    // The walker goes the road's stored way, from 2 towards 4, from where it stood.
    EXPECT_EQ(walker->StoredPosition(), glm::vec3(2, 0, 0.5f));
    EXPECT_EQ(walker->NodeFrom(), 2);
    EXPECT_EQ(walker->NodeTo(), 4);
    EXPECT_EQ(walker->Flags().IntValue(), F(UnitFlag::Walking));
    EXPECT_EQ(runner1->StoredPosition(), glm::vec3(1.5f, 0, 0));
    EXPECT_EQ(runner1->NodeFrom(), 1);
    EXPECT_EQ(runner1->NodeTo(), 2);
    EXPECT_EQ(runner1->Flags().IntValue(), F(UnitFlag::Running));
    // Node ids no road joins are not read as building ids: it starts again from the base, for building 1.
    EXPECT_EQ(lost->StoredPosition(), N(100)->Position());
    EXPECT_EQ(lost->NodeFrom(), 100);
    EXPECT_EQ(lost->BuildingId(), 1);
    EXPECT_TRUE(log.Contains("No road joins nodes 1 and 3: the marauder starts again from the base",
                             engine::LogLevel::Warning));
    EXPECT_EQ(lostWalker->StoredPosition(), N(100)->Position());
    EXPECT_EQ(lostWalker->NodeFrom(), 100);
    EXPECT_EQ(lostWalker->Flags().IntValue(), F(UnitFlag::Walking));
    EXPECT_EQ(B(1)->PendingMarauder(), 2 * Value());
    EXPECT_EQ(B(3)->PendingMarauder(), 0);

    for (int i = 0; i < 60 * 60 && units->GetUnits().size() > 2; ++i) runner->RunFrames(1);
    EXPECT_EQ(units->GetUnits(), (std::vector<UnitModel*>{walker, lostWalker}));
    EXPECT_EQ(B(1)->GetProgress(GameParamType::BuildingStrength)->CurrentValue(), 2 * Value());
    EXPECT_EQ(B(1)->PendingMarauder(), 0);
    EXPECT_EQ(game->MarauderCapacity().CurrentValue(), 1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
