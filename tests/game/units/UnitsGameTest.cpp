// The whole loop, headless through the runner: production, spawn, the walk from the base, arrival,
// the taken building and its income cycle.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Json.h"
#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/roads/CityScene.h"
#include "game/roads/Node.h"
#include "game/roads/PathFinding.h"
#include "game/units/MovementComponent.h"
#include "game/units/UnitsContainer.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingView.h"
#include "game/views/UnitView.h"
#include "support/TestSupport.h"

namespace {

using framework::Models;
using game::BuildingState;
using game::GameParamType;
using game::UnitFlag;

class UnitsGameTest : public testing_support::FreshState {
protected:
    // A new game whose intro counts as done, loaded.
    void StartGame() {
        runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
        runner->RunFrames(5);
        game = Models::Get<game::GameModel>();
        ASSERT_NE(game, nullptr);
        game->Flags.Set(game::GameFlag::TutorialFinished);
        ASSERT_TRUE(runner->RunUntilLoaded());
        buildings = Models::Get<game::BuildingsContainer>();
        units = Models::Get<game::UnitsContainer>();
        ASSERT_NE(units, nullptr);
    }

    testing_support::TempDir data;
    std::unique_ptr<game::ScenarioRunner> runner;
    game::GameModel* game = nullptr;
    game::BuildingsContainer* buildings = nullptr;
    game::UnitsContainer* units = nullptr;
};

TEST_F(UnitsGameTest, BoughtBuildingIsTakenByMaraudersThatWalkedFromTheBaseAndPaysItsCycles) {
    StartGame();
    game->GetParam(GameParamType::Soft)->Change(100000);
    game::BuildingModel* police = buildings->GetBuilding(1);
    police->Build();
    ASSERT_EQ(police->State(), BuildingState::WaitingForMarauders);
    game->GetParam(GameParamType::AutoSpawn)->SetLevel(2);
    ASSERT_TRUE(game->AutoSpawnEnabled());

    // The road every marauder takes: from the base's road node to one of the building's entrances.
    game::PathFinding* paths = game::PathFinding::Instance();
    game::Node* spawn = buildings->GetBuilding(0)->GetSpawnNode();
    std::set<std::vector<int>> roads;
    for (game::Node* entrance : police->View()->Asset()->EntranceNodes()) {
        std::vector<int> ids;
        for (game::Node* n : paths->GetPath(spawn, entrance)) ids.push_back(n->Id());

        roads.insert(ids);
    }

    // Node ids each marauder was seen approaching, in order (moved to the arrived list once it is gone);
    // where it was each frame.
    std::map<const game::UnitModel*, std::vector<int>> seen;
    std::vector<std::vector<int>> arrived;
    std::map<const game::UnitModel*, glm::vec3> last;
    float longestStep = 0;
    int arrivals = 0;
    for (int frame = 0; frame < 60 * 120 && police->State() == BuildingState::WaitingForMarauders; ++frame) {
        runner->RunFrames(1);
        for (const game::UnitModel* u : units->GetUnits()) {
            auto& ids = seen[u];
            if (ids.empty() || ids.back() != u->NodeTo()) ids.push_back(u->NodeTo());
            if (auto it = last.find(u); it != last.end())
                longestStep = std::max(longestStep, glm::distance(it->second, u->StoredPosition()));
            last[u] = u->StoredPosition();
            // Once three are on their way the building needs no more: later marauders wander.
            EXPECT_EQ(u->Flags().Has(UnitFlag::Running), u->BuildingId() == 1);
        }
        for (auto it = last.begin(); it != last.end();) {
            const auto& all = units->GetUnits();
            if (std::find(all.begin(), all.end(), it->first) == all.end()) {
                ++arrivals;
                arrived.push_back(seen[it->first]);
                seen.erase(it->first);
                it = last.erase(it);
            } else {
                ++it;
            }
        }
    }
    ASSERT_EQ(police->State(), BuildingState::NewCycle) << "building 1 was not taken";
    // Strength 3, value 1 per marauder: three marauders made it, each along a whole road from the base.
    EXPECT_GE(arrivals, 2);
    for (const auto& [unit, ids] : seen)
        if (unit->BuildingId() == 1) arrived.push_back(ids);
    int walkedWholeRoad = 0;
    for (const auto& ids : arrived) {
        std::vector<int> withStart = ids;
        withStart.insert(withStart.begin(), spawn->Id());
        if (roads.count(withStart)) ++walkedWholeRoad;
    }
    EXPECT_GE(walkedWholeRoad, 3);
    // Walking, not jumping: no frame moves a marauder by more than a few running steps.
    EXPECT_LT(longestStep, 0.2f);
    EXPECT_GE(police->View()->Asset()->CurrentDestructionLevel(), 1);

    // The income cycle: income waits after the cycle delay and a pickup moves it into the soft currency.
    const double soft = game->Soft();
    runner->RunSeconds(police->ParamValue(GameParamType::BuildingCycleDelay) + 0.5);
    ASSERT_EQ(police->State(), BuildingState::WaitingForMoneyPickup);
    police->PickupMoney(true);
    EXPECT_GT(game->Soft(), soft);
    EXPECT_EQ(police->State(), BuildingState::NewCycle);

    // With nothing left to take the next marauders wander; the dump lists them.
    runner->RunSeconds(8);
    ASSERT_FALSE(units->GetUnits().empty());
    for (const game::UnitModel* u : units->GetUnits()) EXPECT_LE(u->BuildingId(), 0);
    const engine::Json dump = runner->Dump();
    ASSERT_TRUE(dump.contains("units"));
    ASSERT_EQ(dump["units"].size(), units->GetUnits().size());
    const engine::Json& first = dump["units"][0];
    EXPECT_EQ(first["card"], units->GetUnits()[0]->Id());
    EXPECT_EQ(first["flags"], static_cast<int>(UnitFlag::Walking));
    for (const char* key : {"building", "nodeFrom", "nodeTo", "position"}) EXPECT_TRUE(first.contains(key)) << key;
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(UnitsGameTest, CapacityLimitsSpawnsAndAnArrivalRestartsProduction) {
    StartGame();
    game::GameProgress& capacity = game->MarauderCapacity();
    game::GameProgress& production = game->MarauderProductionProgress();
    ASSERT_EQ(capacity.TargetValue(), 3);
    for (int i = 0; i < 3; ++i) {
        production.Change(production.TargetValue());
        game->TrySpawnMarauder();
    }
    EXPECT_EQ(units->GetUnits().size(), 3u);
    EXPECT_EQ(capacity.CurrentValue(), 3);
    // Full: a produced marauder waits.
    production.Change(production.TargetValue());
    game->TrySpawnMarauder();
    EXPECT_EQ(units->GetUnits().size(), 3u);
    // Wanderers have no building: none is awaited, and buying one sends them.
    for (const game::UnitModel* u : units->GetUnits()) EXPECT_EQ(u->Flags().Value(), UnitFlag::Walking);

    game->GetParam(GameParamType::AutoSpawn)->SetLevel(2);
    game::BuildingModel* police = buildings->GetBuilding(1);
    police->Build();
    // Value 1 against strength 4: all three are sent, none left free, one more is still wanted.
    EXPECT_TRUE(units->GetFreeUnits().empty());
    EXPECT_EQ(police->GetLeftMarauders(), police->ParamValue(GameParamType::BuildingStrength) - 3);
    for (int frame = 0; frame < 60 * 60 && capacity.CurrentValue() == 3; ++frame) runner->RunFrames(1);
    ASSERT_EQ(capacity.CurrentValue(), 2);
    // The timer was complete, capacity is free again and production is automatic: it starts over.
    EXPECT_LT(production.CurrentValue(), production.TargetValue());
    EXPECT_FALSE(production.IsCompleted());
}

TEST_F(UnitsGameTest, TutorialSpawnWithoutAWaitingBuildingWalksTheRoadAndWandersOn) {
    StartGame();
    std::vector<int> spawnedEvents;
    const glm::vec3 start = game::CityScene::Instance()->GetNode(25)->Position();
    game->TutorSpawnMarauders(start, 25, 0);
    ASSERT_EQ(units->GetUnits().size(), 1u);
    game::UnitModel* unit = units->GetUnits()[0];
    EXPECT_LE(unit->BuildingId(), 0);
    EXPECT_EQ(unit->Flags().Value(), UnitFlag::Walking);
    EXPECT_EQ(unit->NodeFrom(), 25);
    EXPECT_EQ(unit->NodeTo(), 0);
    runner->RunSeconds(20);
    // Still out in the streets, never arrived anywhere.
    ASSERT_EQ(units->GetUnits().size(), 1u);
    EXPECT_NE(unit->NodeTo(), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // Buying building 1 sends the wanderer; the next intro marauder runs there too, and both are received.
    game->GetParam(GameParamType::Soft)->Change(1000);
    game::BuildingModel* police = buildings->GetBuilding(1);
    police->Build();
    EXPECT_TRUE(unit->Flags().Has(UnitFlag::Running));
    EXPECT_EQ(police->PendingMarauder(), 1);
    game->TutorSpawnMarauders(start, 25, 0);
    ASSERT_EQ(units->GetUnits().size(), 2u);
    game::UnitModel* intro = units->GetUnits()[1];
    EXPECT_TRUE(intro->Flags().Has(UnitFlag::Running));
    EXPECT_EQ(police->PendingMarauder(), 2);
    // Only its walk knows the building: no target is recorded or saved, and a city tap's sprint passes it by
    // while the marauder sent from the streets sprints.
    EXPECT_EQ(intro->BuildingId(), 0);
    EXPECT_EQ(units->ToJson()["All"][1]["_buildingId"], 0);
    units->OnBoostStateChanged(game::UnitsContainer::SPRINT_BOOST_ID, false);
    EXPECT_TRUE(unit->Flags().Has(UnitFlag::Sprint));
    EXPECT_FALSE(intro->Flags().Has(UnitFlag::Sprint));
    units->OnBoostStateChanged(game::UnitsContainer::SPRINT_BOOST_ID, true);
    for (int frame = 0; frame < 60 * 60 && !units->GetUnits().empty(); ++frame) runner->RunFrames(1);
    ASSERT_TRUE(units->GetUnits().empty());
    EXPECT_EQ(police->GetProgress(GameParamType::BuildingStrength)->CurrentValue(), 2);
    EXPECT_EQ(police->PendingMarauder(), 0);
}

}  // namespace
