/*
 * Drives the daily-rewards calendar and the welcome-back window through a loaded headless game, by
 * script presses and by direct calls to the windows. The calendar tests set the DailyRewardDay
 * progress, open the window and read the result back as a string of marks or as dumped UI text.
 * The welcome-back tests need two runs over one data directory: the first saves and quits, the
 * second starts with a shifted clock and finds income earned while away. The game pointer is
 * fetched again once the second run has loaded.
 */
#include <gtest/gtest.h>

#include "game/core/LoaderModel.h"
#include "framework/tools/Utilities.h"
#include "game/numbers/PrettyPrint.h"
#include "game/ui/DailyWindows.h"
#include "GameScreensFixture.h"

namespace {

using game::DailyRewardsWindow;
using game::ReturnToGameWindow;
using T = game::GameParamType;

class DailyWindowsTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override { Load(); }
    DailyRewardsWindow* Daily() { return framework::GameUI::Get<DailyRewardsWindow>(); }
    // Holds how many days were taken, which is also the zero-based index of today's item: a value
    // of 2 makes the item titled Day 3 current.
    game::Progress* Day() { return game->GetProgress(T::DailyRewardDay); }
    // For each item: current, received, locked.
    std::string Marks() {
        std::string out;
        // CurrentDay is tested first, so today reads C whatever its mark and lock show. An item
        // with none of the three gives '?', which makes the string comparison fail at that day's
        // position.
        for (auto* item : Daily()->Items())
            out += item->CurrentDay ? 'C' : (item->_mark->activeSelf() ? 'R' : (item->_lock->activeSelf() ? 'L' : '?'));
        return out;
    }
};

TEST_F(DailyWindowsTest, TheCalendarMarksPastDaysTodayAndLockedDays) {
    // Equal sizes keep Items()[i] and DailyRewards[i] paired and in range for the icon check
    // below.
    ASSERT_EQ(Daily()->Items().size(), game->Balance->DailyRewards.size());
    Day()->SetValue(2);
    Script("press HUD/DailyRewardsButton\nframes 30\n");
    ASSERT_TRUE(Daily()->IsOpened());
    EXPECT_EQ(Marks(), "RRCLLLL");
    // A copied snapshot: it outlives the temporary dump and does not follow later changes, so a
    // test that acts again has to dump again.
    const auto ui = Dump()["ui"]["DailyRewardsWindow"];
    EXPECT_EQ(ui["DailyRewardsWindow/Window/Title"], "Daily rewards");
    EXPECT_EQ(ui["DailyRewardsWindow/Window/Day3/DayText"], "Day 3");
    EXPECT_EQ(Daily()->Items()[2]->_icon->sprite, game->Balance->DailyRewards[2].Image);
    // Today is free to take: no timer.
    EXPECT_FALSE(ui.contains("DailyRewardsWindow/Window/Timer"));
    EXPECT_TRUE(Daily()->_get->Interactable());
}

TEST_F(DailyWindowsTest, TakingARewardGivesItAdvancesTheDayAndStartsTheCoolDown) {
    const auto& first = game->Balance->DailyRewards[0];
    ASSERT_EQ(first.Type, game::RewardType::Hard);
    // Read before the press, so the check is on the gain and does not depend on the starting
    // crystals.
    const double hard = Hard();
    Script("press HUD/DailyRewardsButton\nframes 30\npress DailyRewardsWindow/GetButton\n");
    EXPECT_DOUBLE_EQ(Hard(), hard + first.Value);
    EXPECT_DOUBLE_EQ(Day()->CurrentValue(), 1.0);
    // The day went from 0 to 1, so the open window has already moved its marks: the first item
    // received, the second current, five locked.
    EXPECT_EQ(Marks(), "RCLLLLL");
    EXPECT_FALSE(Daily()->_get->Interactable());
    // 3660 frames pass as 61 seconds. A 24-hour cool-down then has 86400 - 61 = 86339 seconds
    // left, which is the 23h58m59s expected below.
    Frames(60 * 61);
    const auto ui = Dump()["ui"]["DailyRewardsWindow"];
    EXPECT_EQ(ui["DailyRewardsWindow/Window/Timer"], "23h58m59s");
    EXPECT_FALSE(Daily()->_get->Interactable());
    // A second press during the cool-down gives nothing, whatever pressed it.
    Daily()->OnPressedGet();
    EXPECT_DOUBLE_EQ(Hard(), hard + first.Value);
    EXPECT_DOUBLE_EQ(Day()->CurrentValue(), 1.0);
}

TEST_F(DailyWindowsTest, OpeningAgainDoesNotSubscribeAgain) {
    Daily()->Open();
    Daily()->Close();
    // The baseline is taken after one full round, so whatever the first opening leaves subscribed
    // is already in it. A handler leaked per opening would show below as three more.
    const auto timer = game->DailyRewardTimer().UpdatedEvent.SubscriberCount();
    const auto day = Day()->UpdatedEvent.SubscriberCount();
    for (int i = 0; i < 3; ++i) {
        Daily()->Open();
        Daily()->Close();
    }
    EXPECT_EQ(game->DailyRewardTimer().UpdatedEvent.SubscriberCount(), timer);
    EXPECT_EQ(Day()->UpdatedEvent.SubscriberCount(), day);
}

TEST_F(DailyWindowsTest, ABoxDayOpensTheBoxAndAdvances) {
    Day()->SetValue(2);
    // Ties the test to the balance data: if the box moves to another day, it stops here and does
    // not go on to check a different kind of reward.
    ASSERT_EQ(game->Balance->DailyRewards[2].Type, game::RewardType::Box);
    Daily()->Open();
    Daily()->OnPressedGet();
    EXPECT_DOUBLE_EQ(Day()->CurrentValue(), 3.0);
}

TEST_F(DailyWindowsTest, ADayPastTheCalendarStillHasAToday) {
    // More days in the cycle than day items: the last item stands for the days past it.
    Day()->SetValue(9);
    Daily()->Open();
    EXPECT_EQ(Marks(), "RRRRRRC");
    // Taking a day past the list must work as well. The check is on availability and not on the
    // day number, so the test does not fix where the counter goes next.
    Daily()->OnPressedGet();
    EXPECT_FALSE(game->DailyRewardAvailable());  // taken: the cool-down runs
}

class WelcomeBackTest : public gamescreens::GameScreensFixture {
protected:
    // A player who took the first building with auto-collect comes back after seconds away.
    ReturnToGameWindow* ComeBack(double seconds) {
        // The first run: it earns nothing itself but leaves a save with an auto-collecting
        // building for the second run to find.
        Load(true);
        auto* police = Take(1, 3);
        // Exactly the price, so that the autocollect line of the script can be paid.
        SetSoft(police->ParamValue(T::AutoCollectCost));
        Script("autocollect 1\nsave\nquit\n");
        // The old runner has to go before the new one is built. Assigning over it would construct
        // the second while the first still lives, because the right-hand side is evaluated first.
        runner.reset();
        auto options = testing_support::TestOptions(data);
        // Moves the second run's clock ahead of the first run's save, so 3600 stands for an hour
        // away without waiting for it.
        options.clockOffset = seconds;
        runner = std::make_unique<game::ScenarioRunner>(options);
        std::ostringstream o;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this method
        // returns a pointer. Callers have to test that pointer, which may be null.
        EXPECT_EQ(runner->RunScript("until-loaded\nframes 30\n", o), "");
        game = framework::Models::Get<game::GameModel>();
        return framework::GameUI::Find<ReturnToGameWindow>();
    }
    size_t BubblesInFlight() { return framework::GameUI::Get<game::ResourceBubblesContainer>()->Bubbles().size(); }
    // The plain take and the close button both pay the income the window showed, once.
    void PaysOnceThrough(const std::string& button) {
        auto* welcome = ComeBack(3600);
        ASSERT_TRUE(welcome && welcome->IsOpened());
        // Taken before the press, as the amount that the button text and the payment are both held
        // against.
        const double offline = runner->Loader()->OfflineValue();
        EXPECT_EQ(Dump()["ui"]["ReturnToGameWindow"]["ReturnToGameWindow/Window/TakeButton/Text"],
                  "Take <sprite name=Soft> " + game::PrettyPrint::ToFormattedString(offline, "0.##"));
        const double soft = Soft();
        Script("press ReturnToGameWindow/" + button + "\n");
        EXPECT_TRUE(welcome->IsClosed());
        // A second payment would give soft + 2 * offline, so this equality also proves that the
        // income came once.
        EXPECT_DOUBLE_EQ(Soft(), soft + offline);
        EXPECT_EQ(BubblesInFlight(), 10u);
    }
};

TEST_F(WelcomeBackTest, AReturnAfterAnHourGreetsWithTheIncomeAndOffersToDoubleIt) {
    auto* welcome = ComeBack(3600);
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(welcome->IsOpened());
    const double offline = runner->Loader()->OfflineValue();
    // With zero income the payment checks below would hold even if nothing were paid.
    ASSERT_GT(offline, 0.0);
    const auto ui = Dump()["ui"]["ReturnToGameWindow"];
    EXPECT_EQ(ui["ReturnToGameWindow/Window/Title"], "Welcome back!");
    EXPECT_EQ(ui["ReturnToGameWindow/Window/IncomeText"],
              "<sprite name=Soft> " + game::PrettyPrint::ToFormattedString(offline, "0.##"));
    EXPECT_EQ(ui["ReturnToGameWindow/Window/TimeStart"], "0h");
    EXPECT_EQ(ui["ReturnToGameWindow/Window/TimeAway"],
              framework::TimeAndValuesDrawer::GetTimeStr(runner->Loader()->OfflineTime(), 2, false));
    EXPECT_EQ(ui["ReturnToGameWindow/Window/HardButton/Text"], "5<sprite name=Hard> X2");
    EXPECT_EQ(ui["ReturnToGameWindow/Window/AdButton/Text"], "<sprite name=Ad> X2");

    // Too few crystals: the button looks it, and a press says so; the window stays.
    SetHard(4);
    // The button costs 5, so 4 crystals leave it one short. Grey is a look here and not a lock:
    // the press below still reaches the window and brings the message.
    EXPECT_EQ(welcome->_hardButton->_image->material, engine::ImageMaterial::Grey);
    Script("press ReturnToGameWindow/HardButton\n");
    EXPECT_TRUE(welcome->IsOpened());
    EXPECT_EQ(Messages(), (engine::Json{"Not enough crystals"}));
    // Nothing is paid before the player chooses: the income waits, shown, out of the counter.
    EXPECT_DOUBLE_EQ(game->OfflineIncomeWaiting(), offline);
    // Exactly the price, so the purchase must go through at equality and leave 0 crystals.
    SetHard(5);
    const double soft = Soft();
    Script("press ReturnToGameWindow/HardButton\n");
    EXPECT_TRUE(welcome->IsClosed());
    EXPECT_DOUBLE_EQ(Hard(), 0);
    // Doubling replaces the plain payment and is not added to it: the waiting income was not in
    // the counter yet, so the total gain is twice the amount and not three times.
    EXPECT_DOUBLE_EQ(Soft(), soft + 2 * offline);
    EXPECT_EQ(game->OfflineIncomeWaiting(), 0);
    EXPECT_EQ(BubblesInFlight(), 10u);
}

TEST_F(WelcomeBackTest, TakingPaysTheIncomeShownOnceAndFliesTheBubbles) { PaysOnceThrough("TakeButton"); }

TEST_F(WelcomeBackTest, ClosingPaysTheIncomeShownOnceAsWell) { PaysOnceThrough("CloseButton"); }

TEST_F(WelcomeBackTest, ARunEndedWithTheWindowOpenKeepsTheIncomeForTheNext) {
    auto* welcome = ComeBack(3600);
    ASSERT_TRUE(welcome && welcome->IsOpened());
    const double offline = runner->Loader()->OfflineValue();
    const double soft = Soft();
    // Saved while the window is still open and unanswered, so the income goes into the save as
    // waiting.
    Script("save\nquit\n");
    runner.reset();
    // Back at once: no greeting this time, so what waited is paid on arrival.
    runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
    std::ostringstream o;
    EXPECT_EQ(runner->RunScript("until-loaded\nframes 30\n", o), "");
    game = framework::Models::Get<game::GameModel>();
    auto* again = framework::GameUI::Find<ReturnToGameWindow>();
    // The window may not exist at all in this run, which counts as not greeting.
    EXPECT_TRUE(!again || !again->IsOpened());
    // A lower bound and not an equality, since the auto-collecting building can earn more during
    // the frames just run.
    EXPECT_GE(Soft(), soft + offline);
    EXPECT_EQ(game->OfflineIncomeWaiting(), 0);
}

TEST_F(WelcomeBackTest, NoGreetingWithoutIncomeOrAfterAShortBreak) {
    auto* welcome = ComeBack(200);  // under the five minutes that call for a greeting
    EXPECT_TRUE(!welcome || !welcome->IsOpened());
    // Opened by hand with nothing earned, it stays closed.
    runner.reset();
    Load(true);
    framework::GameUI::Get<ReturnToGameWindow>()->Open();
    EXPECT_FALSE(framework::GameUI::Get<ReturnToGameWindow>()->IsOpened());
}

}  // namespace
