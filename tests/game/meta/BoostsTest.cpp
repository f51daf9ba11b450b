// Boosts: stacking and expiry, the boosted parameters, offline time, the price discount on the building for
// sale, and the runner's cheat.
#include "engine/Application.h"
#include "game/meta/BoostsModel.h"
#include "game/units/UnitsContainer.h"
#include "game/views/UnitView.h"
#include <functional>

#include "MetaFixture.h"

namespace {

using game::Boost;
using game::BoostConfig;
using game::BoostsModel;
using meta_test::T;

BoostConfig Config(float duration, float delta, bool includePrev) {
    BoostConfig c;
    c.Id = 2;
    c.Param = T::BuildingIncome;
    c.K = 2.0f;
    c.Duration = duration;
    c.NextDurationDelta = delta;
    c.MaxCount = 4;
    c.IncludePrevDuration = includePrev;
    c.IsGlobal = true;
    return c;
}

TEST(BoostTest, ARepeatedRunAddsToTheTimeLeftOrReplacesIt) {
    struct Case {
        bool includePrev;
        float left;
    };
    for (const Case& c : {Case{true, 460.0f}, Case{false, 360.0f}}) {
        const BoostConfig config = Config(300, 60, c.includePrev);
        Boost boost(config);
        boost.Update(200);
        ASSERT_FLOAT_EQ(boost.LeftDuration(), 100.0f);
        boost.Upgrade();
        EXPECT_FLOAT_EQ(boost.LeftDuration(), c.left) << c.includePrev;
        EXPECT_EQ(boost.Count(), 2);
    }
    // An endless boost stays endless however often it is run.
    const BoostConfig endless = Config(0, 0, false);
    Boost forever(endless);
    forever.Upgrade();
    forever.Update(1e6f);
    EXPECT_EQ(forever.LeftDuration(), -1.0f);
    EXPECT_TRUE(forever.IsActive());
}

TEST(BoostTest, ReachingZeroFinishesInThatUpdateAndStacksMultiply) {
    const BoostConfig config = Config(1, 0, false);
    Boost boost(config);
    std::vector<std::string> order;
    boost.StateChangedEvent.Subscribe([&](Boost::State s) { order.push_back(s == Boost::State::Finished ? "state" : "?"); });
    boost.FinishedEvent.Subscribe([&] { order.push_back("finished"); });
    EXPECT_DOUBLE_EQ(boost.GetBoostedValue(3.0), 6.0);
    boost.SetCount(2);
    EXPECT_DOUBLE_EQ(boost.GetBoostedValue(3.0), 12.0);
    boost.Update(1.0f);
    EXPECT_TRUE(boost.IsFinished());
    EXPECT_EQ(order, (std::vector<std::string>{"state", "finished"}));
    // A finished boost multiplies nothing.
    EXPECT_DOUBLE_EQ(boost.GetBoostedValue(3.0), 3.0);
}

class BoostsTest : public meta_test::MetaTest {
protected:
    static BoostsModel& Boosts() { return Get<BoostsModel>(); }
    static double Income(int id) { return Building(id).ParamValue(T::BuildingIncome); }
    static double SourceIncome(int id) { return Building(id).GetParam(T::BuildingIncome)->SourceValue(); }
};

TEST_F(BoostsTest, RunnerDoubleIncomeDoublesWhileItRunsAndEndsOnTime) {
    Launch();
    Take(1);
    const double income = Income(1);
    ASSERT_GT(income, 0);
    ASSERT_EQ(Run("boost 2\nframes 1\ndump\n"), "");
    auto dump = engine::Json::parse(out.str());
    EXPECT_DOUBLE_EQ(meta_test::Entry(dump["buildings"], "id", 1)["income"].get<double>(), 2 * income);
    const engine::Json& boost = meta_test::Entry(dump["boosts"], "id", 2);
    EXPECT_EQ(boost["count"], 1);
    EXPECT_EQ(boost["target"], "AllBuildings");
    EXPECT_NEAR(boost["left"].get<double>(), 900 - 1.0 / 60, 1e-3);

    ASSERT_EQ(Run("seconds 899\ndump\n"), "");
    dump = engine::Json::parse(out.str());
    EXPECT_DOUBLE_EQ(meta_test::Entry(dump["buildings"], "id", 1)["income"].get<double>(), 2 * income);
    // Counted down in single precision: the last second is within a fraction of its place.
    ASSERT_EQ(Run("seconds 1.5\ndump\n"), "");
    dump = engine::Json::parse(out.str());
    EXPECT_DOUBLE_EQ(meta_test::Entry(dump["buildings"], "id", 1)["income"].get<double>(), income);
    for (const auto& b : dump["boosts"]) EXPECT_NE(b["id"], 2);
}

TEST_F(BoostsTest, StackedAndSeveralBoostsMultiplyAndQueriesReportTheState) {
    Launch();
    Take(1);
    const double income = SourceIncome(1);
    BoostsModel& boosts = Boosts();
    EXPECT_EQ(boosts.GetLeftBoostDuration(2), -1.0f);
    EXPECT_EQ(boosts.GetBoostCount(2), 0);
    EXPECT_FALSE(boosts.IsBoostCap(2));
    EXPECT_DOUBLE_EQ(boosts.GetNewBoostDuration(2), 900);

    boosts.RunBoost(2);
    EXPECT_DOUBLE_EQ(boosts.GetNewBoostDuration(2), 1200);
    boosts.RunBoost(2);
    EXPECT_EQ(boosts.GetBoostCount(2), 2);
    EXPECT_NEAR(boosts.GetLeftBoostDuration(2), 900 + 1200, 1e-3);
    EXPECT_DOUBLE_EQ(Income(1), income * 4);  // K 2 times two stacks
    // The building's own boost (K 2) multiplies on top.
    boosts.RunBoost(game::BuildingModel::LEVEL_BOOST_ID, &Building(1));
    EXPECT_DOUBLE_EQ(Income(1), income * 8);
    boosts.RunBoost(2);
    boosts.RunBoost(2);
    EXPECT_TRUE(boosts.IsBoostCap(2));  // MaxCount 4
    // Other buildings are not touched by the building's own boost.
    Take(2);
    EXPECT_DOUBLE_EQ(Income(2), SourceIncome(2) * 8);
}

TEST_F(BoostsTest, UnknownAndUntargetedBoostsStartNothing) {
    Launch();
    const std::size_t before = Boosts().ActiveBoosts().size();
    EXPECT_EQ(Boosts().RunBoost(55), nullptr);
    EXPECT_TRUE(log.Contains("There is no boost config with id 55", engine::LogLevel::Error));
    EXPECT_EQ(Boosts().RunBoost(55, &Building(1)), nullptr);
    EXPECT_EQ(Boosts().RunBoost(game::BuildingModel::LEVEL_BOOST_ID), nullptr);  // not global
    EXPECT_EQ(Boosts().ActiveBoosts().size(), before);

    EXPECT_NE(Run("boost 55\n").find("there is no boost config with id 55"), std::string::npos);
    EXPECT_NE(Run("boost 4\n").find("not global"), std::string::npos);
    EXPECT_NE(Run("boost 4 99\n").find("there is no building 99"), std::string::npos);
    EXPECT_EQ(Run("boost 4 1\n"), "");
    EXPECT_EQ(Boosts().GetBoostCount(4, &Building(1)), 1);
}

TEST_F(BoostsTest, LockedBuildingsIgnoreBoostsUntilTheyRun) {
    Launch();
    game::BuildingModel& locked = Building(3);
    ASSERT_EQ(locked.State(), game::BuildingState::WaitingForPreviousBuilt);
    Boosts().RunBoost(2);
    EXPECT_EQ(locked.GetParam(T::BuildingIncome)->BoostK(), 1.0);
    // The boost still running reaches it once it is bought.
    locked.SetState(game::BuildingState::WaitingForMarauders);
    EXPECT_EQ(locked.GetParam(T::BuildingIncome)->BoostK(), 2.0);
}

TEST_F(BoostsTest, ThePriceDiscountLowersThePriceOfTheBuildingForSale) {
    Launch();
    game::BuildingModel& onSale = Building(1);
    ASSERT_EQ(onSale.State(), game::BuildingState::NotBuilt);
    const double price = onSale.ParamValue(T::BuildingPrice);
    Boosts().RunBoost(1);  // K 0.7 on BuildingPrice, all buildings
    EXPECT_NEAR(onSale.ParamValue(T::BuildingPrice), price * 0.7, 1e-4);
    SetParam(T::Soft, price * 0.7 + 0.01);
    onSale.Build();
    EXPECT_EQ(onSale.State(), game::BuildingState::WaitingForMarauders);
    EXPECT_NEAR(Param(T::Soft), 0.01, 1e-4);
    // The next building on sale gets it too, and loses it when the discount ends.
    game::BuildingModel& next = Building(2);
    ASSERT_EQ(next.State(), game::BuildingState::NotBuilt);
    EXPECT_NEAR(next.GetParam(T::BuildingPrice)->BoostK(), 0.7, 1e-6);
    Boosts().GetBoost(1)->Update(1e6f);
    runner->RunFrames(1);
    EXPECT_EQ(next.GetParam(T::BuildingPrice)->BoostK(), 1.0);
}

TEST_F(BoostsTest, TimeAwayResetsDoubleIncomeStacksAndFinishesBoosts) {
    Launch();
    Take(1);
    BoostsModel& boosts = Boosts();
    for (int i = 0; i < 3; ++i) boosts.RunBoost(2);  // 3600 s
    Boost* boost = boosts.GetBoost(2);
    boost->SetCount(1);
    boost->Update(600);  // 50 minutes left, one stack
    boosts.RunBoost(7);  // 3 s of sprint
    Relaunch(60);
    boost = Get<BoostsModel>().GetBoost(2);
    ASSERT_NE(boost, nullptr);
    EXPECT_EQ(boost->Count(), 3);  // 40 to 75 minutes left
    EXPECT_NEAR(boost->LeftDuration(), 3000 - 60, 2.0);
    EXPECT_EQ(Get<BoostsModel>().GetBoost(7), nullptr);  // ran out while away
    EXPECT_DOUBLE_EQ(Income(1), SourceIncome(1) * 2 * 3);

    // Longer away than it had left: gone during loading, the income back to its own.
    Relaunch(4000);
    EXPECT_EQ(Get<BoostsModel>().GetBoost(2), nullptr);
    EXPECT_DOUBLE_EQ(Income(1), SourceIncome(1));
}

TEST_F(BoostsTest, TheSprintBoostMakesMaraudersOnTheirWaySprintWhileItRuns) {
    Launch();
    SetParam(T::Soft, 1e6);
    Building(1).Build();
    Game().GetParam(T::AutoSpawn)->SetLevel(2);
    auto& units = Get<game::UnitsContainer>();
    for (int i = 0; i < 600 && units.GetUnits().empty(); ++i) runner->RunFrames(1);
    ASSERT_FALSE(units.GetUnits().empty());
    auto sprinting = [&] {
        int n = 0;
        for (const game::UnitModel* u : units.GetUnits())
            n += u->ToBuilding() && u->Flags().Has(game::UnitFlag::Sprint) ? 1 : 0;
        return n;
    };
    ASSERT_EQ(sprinting(), 0);
    Boosts().RunBoost(game::UnitsContainer::SPRINT_BOOST_ID);
    EXPECT_GT(sprinting(), 0);
    runner->RunSeconds(3.1);
    EXPECT_EQ(Boosts().GetBoost(game::UnitsContainer::SPRINT_BOOST_ID), nullptr);
    EXPECT_EQ(sprinting(), 0);
}

TEST_F(BoostsTest, TheBackgroundCatchUpEndsABoostOnTime) {
    Launch();
    Take(1);
    Boosts().RunBoost(2);
    engine::Application::SetFocus(false);
    engine::Clock::Advance(1000);
    engine::Application::SetFocus(true);
    runner->RunSeconds(1);
    EXPECT_EQ(Boosts().GetBoost(2), nullptr);
    EXPECT_DOUBLE_EQ(Income(1), SourceIncome(1));
}

}  // namespace

namespace {

// Buildings recount their boosted values only when the boosts changed since their last count: after every
// kind of change, and across cycles, the values are those a fresh recount gives.
TEST_F(BoostsTest, KeptBoostedValuesEqualAFreshRecount) {
    Launch();
    Take(1);
    BoostsModel& boosts = Boosts();
    game::BuildingModel& b = Building(1);
    b.GetParam(T::AutoCollect)->SetValue(1);  // its cycles end and start on their own
    b.PickupMoney(false);
    auto values = [&] {
        std::vector<double> v;
        for (const auto& p : b.Params()) v.push_back(p->Value());
        return v;
    };
    auto expectFresh = [&](const char* after) {
        const std::vector<double> kept = values();
        boosts.UpdateAllBoostedParams(&b);
        EXPECT_EQ(values(), kept) << after;
    };
    // A reset of stacks is announced to nobody: the buildings take it at their next state change.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a run", [&] { boosts.RunBoost(2); }},
        {"stacks", [&] { boosts.RunBoost(2); boosts.RunBoost(2); }},
        {"a level-cap boost", [&] { boosts.RunBoost(game::BuildingModel::LEVEL_BOOST_ID, &b); }},
        {"a card bonus", [&] {
             if (Boost* card = boosts.GetCardBoost(T::BuildingIncome)) card->SetCardK(1.5f);
             boosts.OnCardBonusesChanged();
         }},
        {"stacks reset by time away", [&] {
             boosts.GetBoost(2)->Update(2000);  // 26 minutes left of three stacks: two after the reset
             boosts.CalculateOffline(30);
             EXPECT_EQ(boosts.GetBoostCount(2), 2);
         }},
        {"a level", [&] { b.Upgrade(1); }},
        {"a locked spell", [&] {
             b.SetState(game::BuildingState::WaitingForPreviousBuilt);
             boosts.RunBoost(2);
             b.SetState(game::BuildingState::NewCycle);
         }},
        {"an end", [&] { runner->RunSeconds(2); boosts.CalculateOffline(1e6); }},
    };
    for (const auto& [name, change] : changes) {
        change();
        if (std::string(name) != "stacks reset by time away") expectFresh(name);
        runner->RunSeconds(3);  // cycles end and start
        expectFresh(name);
    }
}

}  // namespace

namespace {

// A catch-up takes a run of steps of a timed boost at once: the time left is the single steps' to the bit,
// and a run that reaches the end stops there, finished.
TEST(BoostTest, ARunOfUpdatesLeavesTheTimeTheSingleUpdatesLeave) {
    const float step = 0.02f;
    for (float duration : {5400.0f, 900.0f, 3.0f, 0.05f}) {
        const BoostConfig config = Config(duration, 0, false);
        for (long long steps : {1LL, 30LL, 45'000LL, 300'000LL}) {
            Boost run(config), single(config);
            run.UpdateRepeated(step, steps);
            for (long long i = 0; i < steps && single.LeftDuration() > 0; ++i) single.Update(step);
            EXPECT_EQ(run.LeftDuration(), single.LeftDuration()) << duration << " " << steps;
            EXPECT_EQ(run.IsFinished(), single.IsFinished()) << duration << " " << steps;
        }
    }
}

}  // namespace
