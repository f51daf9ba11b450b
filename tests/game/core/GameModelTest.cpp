/*
 * Loads a whole game for each test and then drives the game model by hand, through claims, Update
 * calls with chosen seconds and clock jumps. Results are read from progress values and from the
 * minute and day events that the fixture collects in two vectors. A separate test without the
 * fixture compares the static quiet-step count with a plain loop that serves as its reference.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Clock.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModel.h"
#include "support/TestSupport.h"

namespace {

using T = game::GameParamType;

class GameModelTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a game that
        // did not load. The model can be fetched only after this point.
        ASSERT_TRUE(runner->RunUntilLoaded());
        game = framework::Models::Get<game::GameModel>();
        // Subscribing after loading means the vectors hold only events raised from here on. The
        // first event argument is the minute or the day number.
        framework::AppEventsProvider::Action().Subscribe([this](int type, const framework::EventArgs& args) {
            if (type == static_cast<int>(game::GameEvents::Timer))
                timerMinutes.push_back(framework::EventArg<int>(args, 0));
            if (type == static_cast<int>(game::GameEvents::Timer24)) timer24.push_back(framework::EventArg<int>(args, 0));
        });
    }
    const game::GameProgress& P(T type) { return *game->GetProgress(type); }

    testing_support::TempDir data;
    // Declared after data, so it is destroyed first and the temporary folder outlives the runner
    // that was given it.
    std::unique_ptr<game::ScenarioRunner> runner;
    game::GameModel* game = nullptr;
    std::vector<int> timerMinutes, timer24;
};

TEST_F(GameModelTest, FreeHardCurrencyCoolsDownAfterTheLastClaimOfAPeriod) {
    const int claims = game->Balance->FreeStoreHardMaxCount;
    // With a single claim the loop below would not run, and the state before the last claim would
    // go unchecked.
    ASSERT_GT(claims, 1);
    for (int i = 0; i < claims - 1; ++i) game->DecreaseStoreHardCounter();
    EXPECT_TRUE(P(T::FreeStoreHardTimer).IsPaused());
    EXPECT_EQ(P(T::FreeStoreHardTimer).CurrentValue(), 0);
    game->DecreaseStoreHardCounter();
    EXPECT_FALSE(P(T::FreeStoreHardTimer).IsPaused());
    // A running timer starts at 0.1, not 0, which keeps it distinct from a paused one at rest. A
    // full cooldown added to that passes the end, and the timer goes back to 0 and pauses.
    EXPECT_DOUBLE_EQ(P(T::FreeStoreHardTimer).CurrentValue(), 0.1);
    EXPECT_EQ(P(T::FreeStoreHardCounter).CurrentValue(), 0);
    game->Update(game->Balance->FreeStoreHardCd);
    EXPECT_TRUE(P(T::FreeStoreHardTimer).IsPaused());
    EXPECT_EQ(P(T::FreeStoreHardTimer).CurrentValue(), 0);
}

TEST_F(GameModelTest, TheFreeBoxIsBackExactlyWhenItsTimerCompletes) {
    game->DecreaseStoreBoxCounter();
    const double cd = game->Balance->FreeStoreBoxCd;
    // Taking off 0.1 allows for the timer's starting value, so exactly one second is left. With a
    // cooldown of 100, 0.1 + 98.9 gives 99, still running, and the next second completes it.
    game->Update(static_cast<float>(cd - 0.1 - 1.0));
    EXPECT_GT(P(T::FreeStoreBoxTimer).CurrentValue(), 0);
    game->Update(1.0f);
    EXPECT_EQ(P(T::FreeStoreBoxTimer).CurrentValue(), 0);
    EXPECT_TRUE(P(T::FreeStoreBoxTimer).IsPaused());
}

TEST_F(GameModelTest, TheDailyCalendarRestartsAfterItsLastDay) {
    EXPECT_TRUE(game->DailyRewardAvailable());
    const int days = game->Balance->DailyRewardMaxDays;
    for (int day = 0; day < days; ++day) {
        ASSERT_TRUE(game->DailyRewardAvailable()) << day;
        game->IncreaseDailyRewardDate();
        EXPECT_FALSE(game->DailyRewardAvailable());
        // Away for twice the cooldown: available once, not twice.
        game->Update(static_cast<float>(game->Balance->DailyRewardCd * 2));
    }
    EXPECT_EQ(P(T::DailyRewardDay).CurrentValue(), 0);
    EXPECT_TRUE(game->DailyRewardAvailable());
}

TEST_F(GameModelTest, TheDailyAdCountStopsAtItsQuotaUntilTheDayEnds) {
    const int quota = game->Balance->DailyAdRewardCount;
    // Three calls beyond the quota must leave the count at the quota.
    for (int i = 0; i < quota + 3; ++i) game->IncDailyAdCounter();
    EXPECT_EQ(P(T::DailyAdRewardCount).CurrentValue(), quota);
    game->Update(game->Balance->DailyAdRewardTimer);
    EXPECT_EQ(P(T::DailyAdRewardCount).CurrentValue(), 0);
}

TEST_F(GameModelTest, PlayTimeRaisesOneTimerEventPerMinuteForTheFirstHour) {
    // 62 minutes in one-second steps would give 62 events without the cap, but 60 are expected,
    // numbered 1 to 60.
    for (int i = 0; i < 62 * 60; ++i) game->Update(1.0f);
    ASSERT_EQ(timerMinutes.size(), 60u);
    EXPECT_EQ(timerMinutes.front(), 1);
    EXPECT_EQ(timerMinutes.back(), 60);
}

TEST_F(GameModelTest, TheDayEventWaitsForAnHourOfPlayAndComesAtEverySessionAfter) {
    const auto session = [this] {
        game->Start();
        game->ReportSessionDay();
        game->ReportSessionDay();  // reported once
    };
    session();  // a session with little play: nothing
    EXPECT_TRUE(timer24.empty());
    // One hour of total play opens the day event. The session right after reports day 0, as the
    // clock has not moved yet.
    game->GetParam(T::TotalPlayTime)->SetValue(3600);
    session();
    // Two days and ten seconds make two whole days, so both sessions that follow report 2.
    engine::Clock::Advance(86400 * 2 + 10);
    session();
    session();
    EXPECT_EQ(timer24, (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(game->Last24SessionDay(), 2);
    // Four sessions are started in this test, and the fifth is the one counted while SetUp loaded
    // the game.
    EXPECT_EQ(game->GetParam(T::SessionN)->IntValue(), 5);
}

// The steps the catch-up may take at once before play time raises a minute's event, against the steps one by one.
TEST(GameModelPlayTime, QuietStepsEqualTheSingleSteps) {
    // Counts the steps that can be taken before one raises a minute event; the raising step itself
    // is not counted. From 59.99 a step of 0.02 lands on 60.01, so the answer is 0.
    auto looped = [](double played, float step, long long limit) {
        long long steps = 0;
        for (; steps < limit; ++steps) {
            const auto before = static_cast<long long>(std::floor(played));
            // Adding step by step keeps the rounding of each sum, so the count under test has to
            // agree even where a single multiplication would land one step off.
            played += static_cast<double>(step);
            const auto after = static_cast<long long>(std::floor(played));
            // The limit of 3660 lets minute 60 raise an event and ignores later ones. From 3590 a
            // step of 100 lands on 3690, past the limit, so all 10 steps stay quiet. The
            // comparison also catches time running back: falling from 61 to below 60 ends the
            // count.
            if (after < 3660 && before / 60 != after / 60) break;
        }
        return steps;
    };
    struct Case {
        const char* what;
        double played;
        float step;
        long long limit;
    };
    const Case cases[] = {
        {"a fresh game", 0.0, 0.02f, 2048},
        {"a fresh game, a long look", 0.0, 0.02f, 1'000'000},
        {"just before a minute", 59.99, 0.02f, 2048},
        {"on a minute", 120.0, 0.02f, 100'000},
        {"the last counted minute", 3599.5, 0.02f, 100'000},
        {"past the last event", 3600.5, 0.02f, 10'000},
        {"after the first hour", 4000.0, 0.02f, 2048},
        {"a step past the counted hour", 3590.0, 100.0f, 10},
        {"a step of a minute", 30.0, 60.0f, 10},
        {"no time moves", 10.0, 0.0f, 50},
        {"time runs back", 61.0, -0.02f, 200},
        {"before the clock's start", -1.0, 0.02f, 500},
        {"a limit of nothing", 59.99, 0.02f, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(game::GameModel::PlayTimeQuietSteps(c.played, c.step, c.limit), looped(c.played, c.step, c.limit))
            << c.what;
}

}  // namespace
