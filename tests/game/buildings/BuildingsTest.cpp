/*
 * Checks the building economy on live models: purchase, capture by marauders, income cycles,
 * upgrades, offline and skipped income, and the stored form. The fixture loads a game through the
 * scenario runner, keeps pointers to the game and buildings models and records application events,
 * so a test acts on a model directly and then compares money, state and event counts. Cycles
 * advance through explicit RunSeconds calls. A building has to be on sale, then bought, then
 * filled to its strength before it earns, and Take performs the last two steps. Expected amounts
 * are mostly read from the models, so they follow the balance.
 */
#include <gtest/gtest.h>

#include <functional>

#include <cmath>
#include <sstream>

#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/buildings/UpgradeInfo.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "engine/Storage.h"
#include "game/core/MathModel.h"
#include "game/core/PlayerMessages.h"
#include "game/meta/BoostsModel.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingView.h"
#include "support/TestSupport.h"

namespace {

using framework::Models;
using game::BuildingModel;
using game::BuildingState;
using T = game::GameParamType;

// A loaded new game past its intro, on the shipped balance and city.
class BuildingsTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
        // A fatal assertion in SetUp makes the framework skip the test body, so the bodies can use
        // both model pointers without checking them again. The models are looked up after the
        // load, which creates them.
        ASSERT_TRUE(testing_support::LoadWithoutIntro(*runner));
        game = Models::Get<game::GameModel>();
        buildings = Models::Get<game::BuildingsContainer>();
        ASSERT_NE(game, nullptr);
        ASSERT_NE(buildings, nullptr);
        // Subscribed after the load, so the counts start with the test's own actions and leave out
        // what loading raised.
        framework::AppEventsProvider::Action().Subscribe(
            [this](int type, const framework::EventArgs&) { events.push_back(static_cast<game::GameEvents>(type)); });
    }
    // Expects an id the container holds, because the pointer is dereferenced directly.
    BuildingModel& B(int id) { return *buildings->GetBuilding(id); }
    double Soft() { return game->Soft(); }
    // Changes the parameter itself and bypasses AddMoney, which also raises TotalSoft and sends an
    // event. Tests can thus fund a purchase without disturbing their income checks.
    void Give(double soft) { game->GetParam(T::Soft)->Change(soft); }
    // Bought and taken: enough value arrives at once.
    BuildingModel& Take(int id) {
        // The building must already be on sale, so the one that unlocks it has to be bought first.
        // Giving exactly the price means that Build leaves Soft where it was before the call.
        BuildingModel& b = B(id);
        Give(b.ParamValue(T::BuildingPrice));
        b.Build();
        b.AddMarauder(b.ParamValue(T::BuildingStrength));
        return b;
    }
    int Count(game::GameEvents e) const { return static_cast<int>(std::count(events.begin(), events.end(), e)); }

    testing_support::TempDir data;
    std::unique_ptr<game::ScenarioRunner> runner;
    game::GameModel* game = nullptr;
    game::BuildingsContainer* buildings = nullptr;
    std::vector<game::GameEvents> events;
};

TEST_F(BuildingsTest, ANewGameStartsFromTheBalance) {
    const auto* balance = game->Balance;
    EXPECT_EQ(game->Soft(), balance->StartSoft);
    EXPECT_EQ(game->GetParam(T::Hard)->Value(), balance->StartHard);
    EXPECT_EQ(game->GetParam(T::Tokens)->Value(), balance->StartPaint);
    // The starting money is counted in the running total as well, so TotalSoft does not begin at
    // 0.
    EXPECT_EQ(game->GetParam(T::TotalSoft)->Value(), balance->StartSoft);
    EXPECT_EQ(game->GetParam(T::SessionN)->IntValue(), 1);
    EXPECT_EQ(game->GetParam(T::AwaitingHardReward)->Level(), 0);
    EXPECT_GT(game->MarauderCapacity().TargetValue(), 0);
    EXPECT_GT(game->MarauderProductionProgress().TargetValue(), 0);
    // Buildings in balance order: the hub, the first on sale, the rest locked.
    ASSERT_EQ(buildings->GetBuildingsCount(), static_cast<int>(balance->Buildings.size()));
    EXPECT_EQ(B(0).State(), BuildingState::SpawnMarauder);
    EXPECT_EQ(B(1).State(), BuildingState::NotBuilt);
    for (int id = 2; id < buildings->GetBuildingsCount(); ++id)
        EXPECT_EQ(B(id).State(), BuildingState::WaitingForPreviousBuilt) << id;
    EXPECT_EQ(B(1).Type(), game::BuildingType::Police);
    EXPECT_EQ(B(1).ToString(), "Building 1 (Police)");
}

TEST_F(BuildingsTest, SpendingRefusesShortfallsAndAddMoneyIgnoresNothing) {
    const double start = Soft();
    // One unit too much is refused without a partial deduction, while the exact balance is
    // accepted: the limit is inclusive and may leave 0.
    EXPECT_FALSE(game->Spend(T::Soft, start + 1));
    EXPECT_EQ(Soft(), start);
    EXPECT_TRUE(game->Spend(T::Soft, start));
    EXPECT_EQ(Soft(), 0);
    int softEvents = 0;
    // The counter is attached after the spending above, so it sees the AddMoney calls alone: 0 and
    // -5 raise nothing and 12.5 raises it once.
    game->SoftUpdatedEvent.Subscribe([&] { ++softEvents; });
    game->AddMoney(0);
    game->AddMoney(-5);
    EXPECT_EQ(softEvents, 0);
    EXPECT_EQ(Count(game::GameEvents::CollectSoft), 0);
    const double total = game->GetParam(T::TotalSoft)->Value();
    game->AddMoney(12.5);
    EXPECT_EQ(Soft(), 12.5);
    EXPECT_EQ(game->GetParam(T::TotalSoft)->Value(), total + 12.5);
    // The amount travels as the first argument of the last event sent.
    EXPECT_EQ(framework::EventArg<double>(framework::AppEventsProvider::LastEvent().parameters, 0), 12.5);
    EXPECT_EQ(softEvents, 1);
}

TEST_F(BuildingsTest, RewardsGoToTheirCurrencyAndSoftRewardsAreNotIncome) {
    const double soft = Soft(), hard = game->GetParam(T::Hard)->Value(), tokens = game->GetParam(T::Tokens)->Value();
    const double total = game->GetParam(T::TotalSoft)->Value();
    // The currency name is read in either case, as soft-7 and Hard-5 show. The soft reward raises
    // the balance by 7 but leaves TotalSoft alone.
    game->ClaimReward(game::Reward::FromText("soft-7"));
    game->ClaimReward(game::Reward::FromText("Hard-5"));
    game->ClaimReward(game::RewardType::Tokens, 3);
    // No building is running in a new game, so skipped time pays nothing, and a null reward is
    // ignored. Neither disturbs the sums checked below.
    game->ClaimReward(game::RewardType::SkipTime, 100);
    game->ClaimReward(nullptr);
    EXPECT_EQ(Soft(), soft + 7);
    EXPECT_EQ(game->GetParam(T::TotalSoft)->Value(), total);
    EXPECT_EQ(game->GetParam(T::Hard)->Value(), hard + 5);
    EXPECT_EQ(game->GetParam(T::Tokens)->Value(), tokens + 3);
    EXPECT_EQ(Count(game::GameEvents::CollectSoft), 0);
}

TEST_F(BuildingsTest, FromLockedToARunningCycleAndBack) {
    BuildingModel& b = B(2);
    b.Build();  // still locked: nothing
    EXPECT_EQ(b.State(), BuildingState::WaitingForPreviousBuilt);

    Take(1);
    // Buying building 1 unlocks exactly the buildings that name it.
    for (const auto& record : game->Balance->Buildings) {
        // Ids 0 and 1 are passed over: the hub has its own state and building 1 has just been
        // taken.
        if (record.Id <= 1) continue;
        EXPECT_EQ(B(record.Id).State(),
                  record.UnlockId == 1 ? BuildingState::NotBuilt : BuildingState::WaitingForPreviousBuilt)
            << record.Id;
    }

    const double price = b.ParamValue(T::BuildingPrice);
    ASSERT_GT(price, 0);
    // Emptying the balance makes the positive price unaffordable, and the message reset keeps an
    // older text from satisfying the check on the refusal.
    game->Spend(T::Soft, Soft());
    game::PlayerMessages::Reset();
    b.Build();
    EXPECT_EQ(game::PlayerMessages::Last(), "soft_not_enough");
    EXPECT_EQ(b.State(), BuildingState::NotBuilt);

    Give(price);
    // Recording starts after the refused purchase, so the sequence compared at the end opens with
    // the successful one.
    std::vector<BuildingState> seen;
    b.StateChangedEvent.Subscribe([&](BuildingState s) {
        seen.push_back(s);
        if (s == BuildingState::WaitingForMarauders) {
            EXPECT_EQ(Soft(), price);  // state first, then the price
        }
    });
    b.Build();
    EXPECT_EQ(Soft(), 0);
    EXPECT_EQ(b.Level(), 1);
    EXPECT_EQ(b.GetProgress(T::BuildingBoostLevel)->CurrentValue(), 1);
    // The event belongs to the purchase and not to the capture: building 2 has no marauder yet and
    // is already counted beside building 1.
    EXPECT_EQ(Count(game::GameEvents::TakeBuilding), 2);

    // Two marauders on their way cover the need; the first arrival moves one from pending to current.
    const double strength = b.ParamValue(T::BuildingStrength);
    b.WaitForMarauders(strength / 2);
    b.WaitForMarauders(strength / 2);
    EXPECT_EQ(b.GetLeftMarauders(), 0);
    EXPECT_TRUE(b.PendingMaraudersIsEnough());
    // With a strength of 10, two groups of 5 are pending. The first arrival makes it 5 current and
    // 5 pending; the next brings 10 against a gap of 5, so the value is held at 10 and the pending
    // amount drops to 0.
    b.AddMarauder(strength / 2);
    EXPECT_EQ(b.GetProgress(T::BuildingStrength)->CurrentValue(), strength / 2);
    EXPECT_EQ(b.PendingMarauder(), strength / 2);
    b.AddMarauder(strength);  // more than missing: taken, nothing pending
    EXPECT_EQ(b.State(), BuildingState::NewCycle);
    EXPECT_EQ(b.PendingMarauder(), 0);
    b.AddMarauder(5);  // a late arrival adds nothing
    EXPECT_EQ(b.GetProgress(T::BuildingStrength)->CurrentValue(), strength);

    const double income = b.ParamValue(T::BuildingIncome);
    // The extra tenth of a second carries the run past the end of the cycle. The income then sits
    // in GainedSoft until it is picked up, and Soft does not change yet.
    runner->RunSeconds(b.ParamValue(T::BuildingCycleDelay) + 0.1);
    EXPECT_EQ(b.State(), BuildingState::WaitingForMoneyPickup);
    EXPECT_EQ(b.ParamValue(T::GainedSoft), income);
    runner->RunSeconds(b.ParamValue(T::BuildingCycleDelay) * 3);  // the cycle waits for the pickup
    EXPECT_EQ(b.ParamValue(T::GainedSoft), income);
    // The pickup moves the gained amount to Soft and starts the next cycle. Soft was emptied by
    // the purchase, so it now equals exactly one income.
    b.PickupMoney(true);
    EXPECT_EQ(Soft(), income);
    EXPECT_EQ(b.State(), BuildingState::NewCycle);
    EXPECT_EQ(seen, (std::vector<BuildingState>{BuildingState::WaitingForMarauders, BuildingState::NewCycle,
                                                BuildingState::WaitingForMoneyPickup, BuildingState::NewCycle}));
}

TEST_F(BuildingsTest, BuyingSavesTheCityAtOnce) {
    Take(1);
    game::GameSave::SetSaveDelay(0);  // only the purchase can write
    // With the stored key removed, its mere presence later shows whether a write took place.
    engine::Storage::DeleteKey(game::GameSave::KEY);
    auto storedState = [] {
        // The snapshot holds the buildings as a JSON text inside a string, so it is parsed twice.
        // Position 2 in the list is building 2, since the buildings are stored in balance order.
        const auto snapshot = engine::Json::parse(engine::Storage::GetString(game::GameSave::KEY));
        return engine::Json::parse(snapshot["_buildingsStr"].get<std::string>())["All"][2]["_state"].get<int>();
    };
    game->Spend(T::Soft, Soft());
    ASSERT_GT(B(2).ParamValue(T::BuildingPrice), 0);
    B(2).Build();  // refused: nothing written
    EXPECT_FALSE(engine::Storage::HasKey(game::GameSave::KEY));
    Give(B(2).ParamValue(T::BuildingPrice));
    B(2).Build();
    ASSERT_TRUE(engine::Storage::HasKey(game::GameSave::KEY));
    EXPECT_EQ(storedState(), static_cast<int>(BuildingState::WaitingForMarauders));
}

TEST_F(BuildingsTest, AutoCollectPicksUpEveryCycle) {
    BuildingModel& b = Take(1);
    runner->RunSeconds(b.ParamValue(T::BuildingCycleDelay) + 0.1);
    ASSERT_EQ(b.State(), BuildingState::WaitingForMoneyPickup);
    // Both amounts are read before the purchase, which changes Soft immediately and would
    // otherwise shift the base of the later sums.
    const double income = b.ParamValue(T::BuildingIncome);
    const double before = Soft();
    b.BuyAutoCollect();  // the waiting income is collected at once
    EXPECT_EQ(Soft(), before + income);
    EXPECT_EQ(Count(game::GameEvents::FirstBuyAutoCollect), 1);
    EXPECT_EQ(Count(game::GameEvents::BuyAutoCollect), 1);
    // Buying it again has no effect, so the event count stays at 1.
    b.BuyAutoCollect();
    EXPECT_EQ(Count(game::GameEvents::BuyAutoCollect), 1);
    // The collection at purchase started a new cycle. Two further delays complete two more, which
    // makes 1 + 2 = 3 incomes, and the small surplus leaves the building inside the next cycle.
    runner->RunSeconds(b.ParamValue(T::BuildingCycleDelay) * 2 + 0.1);
    EXPECT_EQ(Soft(), before + 3 * income);
    EXPECT_EQ(b.State(), BuildingState::NewCycle);
}

TEST_F(BuildingsTest, TheLevelBoostCountRestartsEveryTwentyFiveLevels) {
    BuildingModel& b = Take(1);
    int caps = 0;
    b.GetProgress(T::BuildingBoostLevel)->CompletedEvent.Subscribe([&] { ++caps; });
    std::vector<int> capLevels;
    // The level is noted at the moment the count completes, which shows where the caps fall and
    // not just how many there are.
    b.GetProgress(T::BuildingBoostLevel)->CompletedEvent.Subscribe([&] { capLevels.push_back(b.Level()); });
    while (b.Level() < 50) b.Upgrade(1);
    // The count starts at 1 together with the level, so it reaches 25 at level 25. It then
    // restarts at 0 and needs 25 more upgrades, up to level 50.
    EXPECT_EQ(capLevels, (std::vector<int>{25, 50}));
    EXPECT_EQ(Count(game::GameEvents::UpgradeBuilding), 49);
    EXPECT_EQ(Count(game::GameEvents::BuildingLevels), 49);

    // An advertisement jump of 10 from 20 reaches 30: one cap, the count restarts at 0, the next cap at 55.
    BuildingModel& c = Take(2);
    // Adding 100 keeps this building's entries apart from those of the first one in the shared
    // list: 130 means a cap at level 30.
    c.GetProgress(T::BuildingBoostLevel)->CompletedEvent.Subscribe([&] { capLevels.push_back(100 + c.Level()); });
    while (c.Level() < 20) c.Upgrade(1);
    ASSERT_EQ(game->Balance->BuildingLevelUpByAds, 10);
    c.UpgradeByAd();
    EXPECT_EQ(c.Level(), 30);
    // The advertisement upgrade locks itself after use. By the next completed boost count, at
    // level 55, the lock is back at 0.
    EXPECT_EQ(c.ParamValue(T::UpgradedByAdLocked), 1);
    EXPECT_EQ(c.GetProgress(T::BuildingBoostLevel)->CurrentValue(), 0);
    while (c.Level() < 55) c.Upgrade(1);
    EXPECT_EQ(capLevels, (std::vector<int>{25, 50, 130, 155}));
    EXPECT_EQ(c.ParamValue(T::UpgradedByAdLocked), 0);
}

TEST_F(BuildingsTest, TheNextLevelPreviewDoublesWhenItCompletesABoostLevel) {
    BuildingModel& b = Take(1);
    while (b.Level() < 24) b.Upgrade(1);
    // The last argument asks for the next level, so this is the plain income of level 25. That
    // level completes the boost count, hence the factor 2 in the preview.
    const double formula = game::MathModel::GetValue(b.Config(), 24, T::BuildingIncome, true);
    EXPECT_DOUBLE_EQ(b.GetNextLevelIncomeValue(), 2 * formula);
    b.Upgrade(1);
    // Level 25 started the building's own boost (K 2, one stack): the preview carries it.
    auto* boosts = framework::Models::Get<game::BoostsModel>();
    ASSERT_NE(boosts, nullptr);
    ASSERT_EQ(boosts->GetBoostCount(game::BuildingModel::LEVEL_BOOST_ID, &b), 1);
    // Level 26 completes no count, so the factor 2 now comes from the running boost alone.
    // Applying both doublings here would give 4.
    EXPECT_DOUBLE_EQ(b.GetNextLevelIncomeValue(),
                     2 * game::MathModel::GetValue(b.Config(), 25, T::BuildingIncome, true));
}

TEST_F(BuildingsTest, OfflineAndSkippedIncome) {
    BuildingModel& manual = Take(1);
    BuildingModel& automatic = Take(2);
    automatic.BuyAutoCollect();
    const double delayM = manual.ParamValue(T::BuildingCycleDelay);
    const double delayA = automatic.ParamValue(T::BuildingCycleDelay);
    const double incomeM = manual.ParamValue(T::BuildingIncome);
    const double incomeA = automatic.ParamValue(T::BuildingIncome);

    // Skipped income counts whole cycles, so half a delay gives nothing. Over 3.5 delays the
    // automatic building earns 3 incomes, while the manual one stops at 1 because it would wait
    // for a pickup.
    EXPECT_EQ(manual.GetSkippedIncome(delayM * 0.5), 0);
    EXPECT_DOUBLE_EQ(manual.GetSkippedIncome(delayM * 3.5), incomeM);
    EXPECT_DOUBLE_EQ(automatic.GetSkippedIncome(delayA * 3.5), incomeA * 3);
    EXPECT_DOUBLE_EQ(buildings->GetSkippedIncome(delayA * 3.5), incomeA * 3);  // only auto-collect buildings

    // Read after the queries above, which report an amount without paying it.
    double soft = Soft();
    // 1.9 delays hold one whole cycle, and that is still too little for an offline payment.
    // GetSkippedIncome has no such threshold.
    manual.CalculateOffline(delayM * 1.9, *game);  // one cycle or less: nothing
    automatic.CalculateOffline(delayA * 1.9, *game);
    EXPECT_EQ(Soft(), soft);
    EXPECT_EQ(manual.State(), BuildingState::NewCycle);

    // 10.25 delays split into ten paid cycles and a quarter that stays as progress of the running
    // one, so the remainder is not lost.
    automatic.CalculateOffline(delayA * 10.25, *game);
    EXPECT_NEAR(Soft(), soft + incomeA * 10, 1e-9);
    EXPECT_NEAR(automatic.GetProgress(T::BuildingCycleDelay)->CurrentValue(), delayA * 0.25, 1e-4);
    manual.CalculateOffline(delayM * 100, *game);  // one cycle's income waits, however long
    EXPECT_EQ(manual.State(), BuildingState::WaitingForMoneyPickup);
    EXPECT_EQ(manual.ParamValue(T::GainedSoft), incomeM);

    // Skipping time pays the running buildings; with none running it adds nothing.
    soft = Soft();
    // 2.5 delays of the automatic building add two whole cycles, even on top of the quarter
    // already in progress. The manual one adds its single income although it is waiting for a
    // pickup.
    const double paid = game->SkipTime(delayA * 2.5);
    EXPECT_NEAR(paid, incomeM + incomeA * 2, 1e-9);
    EXPECT_NEAR(Soft(), soft + paid, 1e-9);
}

// A new game has a hub and one unbought building on sale, so an hour finds nothing that earns.
TEST_F(BuildingsTest, NothingRunsSkipTimeWithoutRunningBuildings) { EXPECT_EQ(game->SkipTime(3600), 0); }

TEST_F(BuildingsTest, QueriesFollowStatesAndBalanceOrder) {
    Take(1);
    BuildingModel& two = B(2);
    Give(two.ParamValue(T::BuildingPrice));
    two.Build();  // bought, still waiting for marauders: its level counts nowhere yet
    EXPECT_EQ(buildings->GetAllBuildingLevels(), 1);
    EXPECT_EQ(buildings->GetCurrentBuildingsCount(), 2);
    auto waiting = buildings->GetBuildingsWaitingMarauders();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0], &two);
    // The flag puts the hub at the front of the list: two entries with it, one without.
    auto withHub = buildings->GetCurrentBuildings(true);
    ASSERT_EQ(withHub.size(), 2u);
    EXPECT_TRUE(withHub[0]->IsHub());
    EXPECT_EQ(buildings->GetCurrentBuildings(false).size(), 1u);
    EXPECT_EQ(buildings->GetBuiltBuildings().size(), 2u);
    EXPECT_EQ(buildings->GetBuilding(game::BuildingType::Pizza), &two);
    // Building 1 is running, but without automatic collection it adds nothing to the container's
    // sum. Its own GetSkippedIncome can still report one income.
    EXPECT_EQ(buildings->GetSkippedIncome(1000), 0);
}

TEST_F(BuildingsTest, DestructionFollowsTheStrengthStep) {
    BuildingModel& b = B(1);
    // The view and its asset must exist here, since the destruction stages are shown and counted
    // on the asset.
    ASSERT_NE(b.View(), nullptr);
    game::BuildingAsset* asset = b.View()->Asset();
    ASSERT_NE(asset, nullptr);
    Give(b.ParamValue(T::BuildingPrice));
    b.Build();
    // The step is the number of stages per unit of strength: 12 stages over a strength of 30 would
    // give 0.4.
    const float step = b.DestructionStep();
    ASSERT_GT(step, 0);
    EXPECT_FLOAT_EQ(step, static_cast<float>(asset->MaxDestructionLevel() / b.ParamValue(T::BuildingStrength)));
    // Before any arrival every activation shows a stage at once.
    const int before = asset->CurrentDestructionLevel();
    b.ActivateNextDestruction();
    // A fractional step is rounded up to whole stages, so that a step of 0.4 still shows one.
    EXPECT_EQ(asset->CurrentDestructionLevel(), before + static_cast<int>(std::ceil(step)));
    b.AddMarauder(b.ParamValue(T::BuildingStrength));
    // The strength has to be complete before this call for the last stage to be reached.
    b.SkipDestruction();  // complete strength: every stage
    EXPECT_EQ(asset->CurrentDestructionLevel(), asset->MaxDestructionLevel());
}

TEST_F(BuildingsTest, NoStrengthAndNoCycleDelayStayFinite) {
    BuildingModel& b = B(1);
    Give(b.ParamValue(T::BuildingPrice));
    b.Build();
    game::BuildingAsset* asset = b.View()->Asset();
    // The step was already derived at purchase, so changing the strength has to be followed by
    // SetDestructionSettings. The division by 0 is avoided there and gives a step of 0.
    b.GetParam(T::BuildingStrength)->SetValue(0);
    b.SetDestructionSettings();
    EXPECT_EQ(b.DestructionStep(), 0.0f) << "no stages per unit of a strength of 0";
    for (int i = 0; i < 5; ++i) b.ActivateNextDestruction();
    EXPECT_EQ(asset->CurrentDestructionLevel(), 0);

    // Building 1 was bought but not taken, and that is enough to put building 2 on sale.
    BuildingModel& taken = Take(2);
    taken.GetParam(T::BuildingCycleDelay)->SetValue(0);
    const double soft = Soft();
    // Dividing an hour by a delay of 0 would give an infinite number of cycles; such a delay
    // counts as none, offline and in skipped time alike.
    taken.CalculateOffline(3600, *game);
    EXPECT_EQ(Soft(), soft) << "no cycles fit into a delay of 0";
    EXPECT_EQ(taken.GetSkippedIncome(3600), 0.0);
}

TEST_F(BuildingsTest, StoredFormsRoundTrip) {
    BuildingModel& b = Take(1);
    b.Upgrade(3);
    const engine::Json stored = buildings->ToJson();
    ASSERT_TRUE(stored.contains("All"));
    const auto& first = stored["All"][1];
    std::vector<std::string> keys;
    for (auto it = first.begin(); it != first.end(); ++it) keys.push_back(it.key());
    // Comparing vectors checks the order of the keys as well as their names. The order is not
    // alphabetical, so it depends on a Json type that keeps insertion order.
    EXPECT_EQ(keys, (std::vector<std::string>{"_type", "_state", "_id", "_params", "_progresses"}));

    auto read = game::BuildingsContainer::FromJson(stored);
    ASSERT_EQ(read.size(), buildings->All.size());
    game::BuildingsContainer fresh;
    // Init comes first and sets up the buildings, then CopyFrom lays the stored values over them.
    fresh.Init();
    fresh.CopyFrom(read);
    BuildingModel* copy = fresh.GetBuilding(1);
    EXPECT_EQ(copy->State(), BuildingState::NewCycle);
    // Level 1 plus three upgrades is 4. The boost count moved along with the level and is stored
    // beside it.
    EXPECT_EQ(copy->Level(), 4);
    EXPECT_EQ(copy->GetProgress(T::BuildingBoostLevel)->CurrentValue(), 4);
    EXPECT_EQ(fresh.GetBuilding(2)->State(), BuildingState::NotBuilt);

    game->Flags.Set(game::GameFlag::TutorialFinished);
    game->TaskStatuses.emplace_back(3, game::TaskState::Completed);
    const engine::Json g = game->ToJson();
    keys.clear();
    for (auto it = g.begin(); it != g.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"_level", "_serializedFlags", "_params", "_progresses", "TaskStatuses",
                                              "_last24SessionDay", "_firstSessionStartStr", "_randomTaskRecords"}));
    EXPECT_EQ(g["_firstSessionStartStr"], "03/14/2026 12:00:00");
    auto gameCopy = game::GameModel::FromJson(g);
    EXPECT_TRUE(gameCopy->Flags.Has(game::GameFlag::TutorialFinished));
    EXPECT_EQ(gameCopy->TaskStatuses.size(), 1u);
    // The times are compared as text, the form in which the session start is stored.
    EXPECT_EQ(gameCopy->FirstSessionStart().ToString(), game->FirstSessionStart().ToString());
}

// A stored building without a known state would stay None and block the chain after it: the state its
// numbers and the chain imply comes back, with a warning naming the building.
TEST_F(BuildingsTest, ASavedBuildingWithoutAKnownStateRecoversTheStateTheChainImplies) {
    Take(1).PickupMoney(true);
    Take(2);
    BuildingModel& third = Take(3);
    // The gained amount is what sets this building apart from building 2, which is also taken.
    // Once the state is removed, it is the sign that a pickup was due.
    third.GetParam(T::GainedSoft)->SetValue(5);
    third.SetState(BuildingState::WaitingForMoneyPickup);
    Give(B(4).ParamValue(T::BuildingPrice));
    B(4).Build();
    // 0 hub, 1 taken and running, 2 taken, 3 waiting for pickup, 4 bought, 5 offered, 6 locked.
    const engine::Json stored = buildings->ToJson();
    const std::vector<BuildingState> expected = {
        BuildingState::SpawnMarauder, BuildingState::NewCycle,           BuildingState::NewCycle,
        BuildingState::WaitingForMoneyPickup, BuildingState::WaitingForMarauders, BuildingState::NotBuilt,
        BuildingState::WaitingForPreviousBuilt};
    // The set-up is verified before anything is damaged, so a later mismatch points to the
    // recovery and not to the preparation.
    for (int id = 0; id < static_cast<int>(expected.size()); ++id) ASSERT_EQ(B(id).State(), expected[id]) << id;

    // A state given by name counts as damaged too, because the stored form is a number.
    const std::pair<const char*, std::function<void(engine::Json&)>> damages[] = {
        {"missing", [](engine::Json& b) { b.erase("_state"); }},
        {"unknown", [](engine::Json& b) { b["_state"] = 42; }},
        {"not a number", [](engine::Json& b) { b["_state"] = "NewCycle"; }},
    };
    for (const auto& [what, damage] : damages) {
        // Damage goes to a copy, so each of the three rounds starts from the intact text and
        // breaks the state of the whole chain at once.
        engine::Json broken = stored;
        for (auto& b : broken["All"]) damage(b);
        game::BuildingsContainer fresh;
        fresh.Init();
        // Cleared in each round, so that a warning from the previous one cannot satisfy the check
        // below.
        log.Clear();
        fresh.CopyFrom(game::BuildingsContainer::FromJson(broken));
        for (int id = 0; id < static_cast<int>(expected.size()); ++id)
            EXPECT_EQ(fresh.GetBuilding(id)->State(), expected[id]) << what << ", building " << id;
        EXPECT_TRUE(log.Contains("Building 4: the save holds no known _state; recovered as WaitingForMarauders",
                                 engine::LogLevel::Warning))
            << what;
    }
}

TEST_F(BuildingsTest, ASavedBuildingWithoutABalanceRecordKeepsItsStateAndPaysWithoutCrashing) {
    // A stored building whose id the balance no longer has: bare, with its stored numbers and state.
    const auto document = engine::Json::parse(R"({"All":[{"_type":3,"_state":4,"_id":99,
        "_params":[{"_type":)" + std::to_string(static_cast<int>(T::GainedSoft)) + R"(,"_level":1,
        "_sourceValue":7,"_value":7,"_boostK":1}],"_progresses":[]}]})");
    // The loaded container has no building 99, so the stored record joins it as an extra one.
    buildings->CopyFrom(game::BuildingsContainer::FromJson(document));
    BuildingModel* bare = buildings->GetBuilding(99);
    ASSERT_NE(bare, nullptr);
    EXPECT_EQ(bare->State(), BuildingState::WaitingForMoneyPickup);
    // Without a configuration no formula can be evaluated, so payment has to work from the stored
    // parameters alone.
    EXPECT_EQ(bare->Config(), nullptr);
    const double soft = Soft();
    // The stored 7 is paid and cleared, and the state moves on as for a normal building, though no
    // next income can be derived.
    bare->PickupMoney(true);
    EXPECT_EQ(Soft(), soft + 7);
    EXPECT_EQ(bare->ParamValue(T::GainedSoft), 0);
    EXPECT_EQ(bare->State(), BuildingState::NewCycle);
    bare->Update(1.0f);  // no progresses: nothing runs
    EXPECT_EQ(bare->GetLeftMarauders(), 0);
}

TEST(UpgradeInfoTest, RaisesOnRealStateChangesAndEveryPriceChange) {
    game::UpgradeInfo info;
    int raised = 0;
    info.StateChangedEvent.Subscribe([&] { ++raised; });
    // A new info is already Active, so setting that state again is no change and raises nothing.
    info.SetState(game::UpgradeInfoState::Active);
    EXPECT_EQ(raised, 0);
    info.SetState(game::UpgradeInfoState::Locked);
    EXPECT_EQ(raised, 1);
    // A price change is announced through the same event as a state change, which brings the count
    // to 2.
    info.Price.SetValue(10);
    EXPECT_EQ(raised, 2);
}

}  // namespace
