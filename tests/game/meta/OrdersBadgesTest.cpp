// The marauders' target queue and its food flag; the HUD badge counts.
#include <gtest/gtest.h>

#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/meta/BadgesModel.h"
#include "game/meta/OrdersModel.h"
#include "support/TestSupport.h"

namespace {

using framework::Models;
using game::BadgeNotificationType;
using game::BuildingModel;
using game::BuildingState;
using T = game::GameParamType;

class OrdersBadgesTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
        ASSERT_TRUE(testing_support::LoadWithoutIntro(*runner));
        game = Models::Get<game::GameModel>();
        buildings = Models::Get<game::BuildingsContainer>();
        orders = Models::Get<game::OrdersModel>();
        badges = Models::Get<game::BadgesModel>();
        ASSERT_NE(orders, nullptr);
        ASSERT_NE(badges, nullptr);
    }
    BuildingModel* B(int id) const { return buildings->GetBuilding(id); }
    int Next() {
        BuildingModel* b = orders->GetNextBuildingInQueue();
        return b ? b->Id() : -1;
    }
    int Count(BadgeNotificationType type) const { return badges->GetCount(type); }

    testing_support::TempDir data;
    std::unique_ptr<game::ScenarioRunner> runner;
    game::GameModel* game = nullptr;
    game::BuildingsContainer* buildings = nullptr;
    game::OrdersModel* orders = nullptr;
    game::BadgesModel* badges = nullptr;
};

TEST_F(OrdersBadgesTest, TheQueueTakesTheWaitingBuildingsInTurnAndSkipsThoseThatNeedNoMore) {
    // Nothing waits: none, and the last choice stays.
    EXPECT_EQ(Next(), -1);
    EXPECT_EQ(orders->LastSelectedBuildingId(), 0);
    // Building 1 is on sale but not bought: not a target.
    ASSERT_EQ(B(1)->State(), BuildingState::NotBuilt);
    for (int id : {2, 3, 5}) {
        B(id)->SetState(BuildingState::WaitingForMarauders);
        ASSERT_GT(B(id)->GetLeftMarauders(), 0) << id;
    }
    // After 3 comes 5, then back to 2, then 3.
    EXPECT_EQ(Next(), 2);
    EXPECT_EQ(Next(), 3);
    EXPECT_EQ(Next(), 5);
    EXPECT_EQ(Next(), 2);
    EXPECT_EQ(Next(), 3);
    // Building 5 counts on enough marauders already: skipped although its id is next.
    B(5)->WaitForMarauders(B(5)->GetLeftMarauders());
    EXPECT_EQ(Next(), 2);
    EXPECT_EQ(orders->LastSelectedBuildingId(), 2);
    B(2)->SetState(BuildingState::NewCycle);
    B(3)->WaitForMarauders(B(3)->GetLeftMarauders());
    EXPECT_EQ(Next(), -1);
    EXPECT_EQ(orders->LastSelectedBuildingId(), 2);
}

TEST_F(OrdersBadgesTest, TheFoodFlagTellsWhetherAnyMarauderIsOut) {
    game::GameProgress& capacity = game->MarauderCapacity();
    ASSERT_EQ(capacity.CurrentValue(), 0);
    EXPECT_EQ(orders->State(), static_cast<int>(game::OrdersState::NoFood));
    std::vector<int> raised;
    orders->FlagChangedEvent.Subscribe([&](int value) { raised.push_back(value); });
    // A spawned marauder is out; a second changes nothing; none out again sets the flag.
    game->MarauderProductionProgress().Change(game->MarauderProductionProgress().TargetValue());
    game->TrySpawnMarauder();
    ASSERT_EQ(capacity.CurrentValue(), 1);
    EXPECT_EQ(orders->State(), 0);
    capacity.Change(1);
    EXPECT_EQ(raised, (std::vector<int>{0}));
    capacity.Change(-1.5);
    EXPECT_EQ(raised, (std::vector<int>{0, 1}));
    EXPECT_EQ(orders->State(), 1);
}

TEST_F(OrdersBadgesTest, BadgesCountWhatWaitsBehindEachButton) {
    // A new game: the daily reward and both free store items are ready; too little money for anything.
    ASSERT_LT(game->Soft(), game->Balance->AutoSpawnPrice);
    struct Expect {
        BadgeNotificationType type;
        int count;
    };
    auto check = [&](std::initializer_list<Expect> expected, const char* when) {
        for (const Expect& e : expected) {
            EXPECT_EQ(Count(e.type), e.count) << when << ": " << framework::EnumTools::Name(e.type);
            EXPECT_EQ(game->GetBadgeCount(e.type), e.count);
        }
    };
    using Badge = BadgeNotificationType;
    check({{Badge::DailyReward, 1}, {Badge::Store, 2}, {Badge::Cards, 0}, {Badge::Spin, 0}, {Badge::UpgradeBuildings, 0}, {Badge::None, 0}},
          "new game");

    // Enough soft currency for automatic production, counted as soon as it arrives.
    game->AddMoney(game->Balance->AutoSpawnPrice);
    check({{Badge::UpgradeBuildings, 1}}, "money for auto-spawn");
    // A taken building whose auto-collect can be bought counts too; buying it recounts.
    game->GetParam(T::Soft)->Change(10000);
    B(1)->Build();
    B(1)->AddMarauder(B(1)->ParamValue(T::BuildingStrength));
    ASSERT_TRUE(B(1)->CouldBuyAutoCollect());
    badges->Update(Badge::UpgradeBuildings);
    // The badge counts only what the improvements window lists: the row comes at the building's level.
    const int from = static_cast<int>(B(1)->Config()->GetParam(T::AutoCollectLevelMin));
    ASSERT_GT(from, B(1)->Level());
    check({{Badge::UpgradeBuildings, 1}}, "auto-collect below its level");
    B(1)->Upgrade(from - B(1)->Level());
    check({{Badge::UpgradeBuildings, 2}}, "auto-collect on sale");
    B(1)->BuyAutoCollect();
    check({{Badge::UpgradeBuildings, 1}}, "auto-collect bought");
    // Automatic production bought: only buildings count.
    game->GetParam(T::AutoSpawn)->IncLevel();
    badges->Update(Badge::UpgradeBuildings);
    check({{Badge::UpgradeBuildings, 0}}, "auto-spawn bought");

    // Taking the free hard currency until its counter runs out starts its timer: one store item left.
    for (int i = 0; i < static_cast<int>(game->Balance->FreeStoreHardMaxCount); ++i) game->DecreaseStoreHardCounter();
    check({{Badge::Store, 1}}, "free hard taken");
    game->IncreaseDailyRewardDate();
    check({{Badge::DailyReward, 0}, {Badge::Store, 1}}, "daily reward taken");
    // A full recount agrees.
    badges->Update(Badge::None);
    check({{Badge::DailyReward, 0}, {Badge::Store, 1}, {Badge::UpgradeBuildings, 0}}, "recount");
}

}  // namespace
