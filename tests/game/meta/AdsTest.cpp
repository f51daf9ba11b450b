// Rewarded videos through the local stand-in: every way a video can end, load retries, the watched-video
// milestones, and keys that never reach the log.
#include <algorithm>

#include "engine/Analytics.h"
#include "engine/LocalAdvertisingService.h"
#include "game/meta/AdModel.h"
#include "game/meta/AnalyticsWrapper.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/RewardedVideoWrapper.h"
#include "MetaFixture.h"

namespace {

using engine::LocalAdvertisingService;
using game::GameEvents;
using meta_test::T;

class AdsTest : public meta_test::MetaTest {
protected:
    // The listeners are attached after the launch and the first load, so the tests do not see
    // events or messages from that time.
    void SetUp() override {
        Launch();
        runner->RunSeconds(1);  // the first video loads
        ListenToEvents();
        ListenToMessages();
    }
    static LocalAdvertisingService& Local() { return *LocalAdvertisingService::Active(); }
    static int DoubleIncomeStacks() { return Get<game::BoostsModel>().GetBoostCount(2); }
};

TEST_F(AdsTest, AWatchedOrClickedVideoGrantsOnceAndNoOtherEndGrants) {
    // One way for a video to end and what must follow from it. The error and code are compared
    // with the two arguments of the RewardVideoAdError event.
    struct Case {
        const char* next;
        bool granted;
        bool atTheClick;  // granted halfway through, when the player taps the video
        bool started;
        const char* error;  // the RewardVideoAdError kind, or empty
        int code;
    };
    const Case cases[] = {
        {"ok", true, false, true, "", 0},
        // The click grants at once; the reward at the video's end grants nothing more.
        {"clicked", true, true, true, "", 0},
        {"closed", false, false, true, "", 0},
        {"fail-load", false, false, true, "Load", LocalAdvertisingService::LOAD_ERROR_CODE},
        {"fail-show", false, false, true, "Display", LocalAdvertisingService::DISPLAY_ERROR_CODE},
        {"unavailable", false, false, false, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        ASSERT_EQ(Run(std::string("ad ") + c.next + "\n"), "");
        // Cleared for each case, because the counts below are exact and must not include events
        // from the case before or from its reload.
        events.events.clear();
        messages.clear();
        // Stacks and the watched count grow from case to case, so each case is measured from its
        // own starting values.
        const int stacks = DoubleIncomeStacks();
        const double watched = Param(T::Rewarded);
        // The stand-in's video runs 3 s; a click comes at 1.5 s.
        ASSERT_EQ(Run("watch-ad GlobalDoubleIncome\nseconds 1\n"), "");
        // One second in, neither the click nor the end has come, so nothing may be granted yet.
        EXPECT_EQ(DoubleIncomeStacks(), stacks);
        // Now 2 s in: past the click at 1.5 s but short of the end at 3 s, so only the clicked
        // video may have granted.
        ASSERT_EQ(Run("seconds 1\n"), "");
        EXPECT_EQ(DoubleIncomeStacks(), stacks + (c.atTheClick ? 1 : 0));
        EXPECT_EQ(Param(T::Rewarded), watched + (c.atTheClick ? 1 : 0));
        // Now 3.5 s in and past the end. The clicked video must still stand at one grant, though
        // its reward arrives here too.
        ASSERT_EQ(Run("seconds 1.5\n"), "");
        EXPECT_EQ(DoubleIncomeStacks(), stacks + (c.granted ? 1 : 0));
        EXPECT_EQ(Param(T::Rewarded), watched + (c.granted ? 1 : 0));
        EXPECT_EQ(events.Count(GameEvents::RewardVideoAdShowed), c.granted ? 1 : 0);
        EXPECT_EQ(events.Count(GameEvents::RewardVideoAdStarted), c.started ? 1 : 0);
        // Only a request with no video to show tells the player so. A video that starts and then
        // fails raises an error event and no message.
        EXPECT_EQ(messages, c.started ? std::vector<std::string>{} : std::vector<std::string>{"ads_ended"});
        const int errors = events.Count(GameEvents::RewardVideoAdError);
        EXPECT_EQ(errors, *c.error ? 1 : 0);
        for (const auto& [type, args] : events.events)
            if (type == GameEvents::RewardVideoAdError) {
                EXPECT_EQ(framework::EventArg<std::string>(args, 0), c.error);
                EXPECT_EQ(framework::EventArg<int>(args, 1), c.code);
            }
        // The next case starts with a video ready again.
        ASSERT_EQ(Run("ad ok\nseconds 5\n"), "");
        ASSERT_TRUE(Get<game::AdModel>().Wrapper()->RewardVideoAvailable());
    }
}

TEST_F(AdsTest, RequestsWhileAVideoPlaysAreQuietAndLeaveThatVideosGrant) {
    // A clicked video has granted already but is still on screen until its end.
    for (const char* next : {"ok", "clicked"}) {
        SCOPED_TRACE(next);
        ASSERT_EQ(Run(std::string("ad ") + next + "\n"), "");
        events.events.clear();
        messages.clear();
        const double hard = Param(T::Hard);
        const int stacks = DoubleIncomeStacks();
        // Both Hard requests come after 2 s, while the first video still runs. By then the clicked
        // one is past its click at 1.5 s.
        ASSERT_EQ(Run("watch-ad GlobalDoubleIncome\nseconds 2\nwatch-ad Hard\nframes 5\nwatch-ad Hard\n"), "");
        EXPECT_EQ(messages, std::vector<std::string>{}) << "the video on screen is not one that ran out";
        // The unclicked video must keep its own pending type, or its end would pay out Hard. The
        // clicked one has been paid already, so nothing is pending, and the refused requests must
        // not fill the gap.
        EXPECT_EQ(Get<game::AdModel>().PendingType(),
                  std::string(next) == "ok" ? game::AdType::GlobalDoubleIncome : game::AdType::None);
        // Brings the time to a little over 3.5 s, past the end of the first video.
        ASSERT_EQ(Run("seconds 1.5\n"), "");
        EXPECT_EQ(DoubleIncomeStacks(), stacks + 1);
        EXPECT_EQ(Param(T::Hard), hard);
        // Exactly one video counts as watched, and its event must name the type it was started for
        // and not one of the later requests.
        ASSERT_EQ(events.Count(GameEvents::RewardVideoAdShowed), 1);
        EXPECT_EQ(events.Count(GameEvents::RewardVideoAdStarted), 1);
        for (const auto& [type, args] : events.events) {
            if (type == GameEvents::RewardVideoAdShowed) {
                EXPECT_EQ(framework::EventArg<game::AdType>(args, 0), game::AdType::GlobalDoubleIncome);
            }
        }
        ASSERT_EQ(Run("seconds 1\n"), "");  // the next video loads
    }
}

TEST_F(AdsTest, FailedLoadsWaitLongerEachTimeAndASuccessResetsTheCount) {
    // The retry count is read from the concrete wrapper, so the cast has to succeed before
    // anything else is checked.
    auto* wrapper = dynamic_cast<game::RewardedVideoWrapper*>(Get<game::AdModel>().Wrapper());
    ASSERT_NE(wrapper, nullptr);
    // The first failed load sets the count to 1. Switching to unavailable then makes each retry
    // fail as well.
    ASSERT_EQ(Run("ad fail-load\nwatch-ad Hard\nad unavailable\n"), "");
    EXPECT_EQ(wrapper->RetryAttempt(), 1);
    // Each frame, note when a new load is asked for.
    std::vector<double> loads;
    int requests = Local().LoadRequests();
    // Watches 20 s frame by frame. The loads are expected at about 2, 6.5 and 15 s, which leaves
    // room for the third to fail as well.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        runner->RunFrames(1);
        if (Local().LoadRequests() != requests) {
            requests = Local().LoadRequests();
            loads.push_back(frame / 60.0);
        }
    }
    // 2 s after the first failure, then 4 s and 8 s after each failed load (which fails after 0.5 s).
    ASSERT_GE(loads.size(), 3u);
    EXPECT_NEAR(loads[0], 2.0, 0.05);
    EXPECT_NEAR(loads[1] - loads[0], 0.5 + 4.0, 0.05);
    EXPECT_NEAR(loads[2] - loads[1], 0.5 + 8.0, 0.05);
    // The first failure and the three failed retries make 4.
    EXPECT_EQ(wrapper->RetryAttempt(), 4);
    EXPECT_TRUE(log.Contains("LoadRewardedAd 2", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("LoadRewardedAd 8", engine::LogLevel::Info));
    ASSERT_EQ(Run("ad ok\nseconds 1\n"), "");
    EXPECT_EQ(wrapper->RetryAttempt(), 0);
    EXPECT_TRUE(wrapper->RewardVideoAvailable());
}

TEST_F(AdsTest, TheTenthWatchedVideoRaisesItsMilestoneOnce) {
    // Three videos take the count from 8 through 9 and 10 to 11. The milestone belongs to the step
    // to 10, so the eleventh video must not raise it again.
    SetParam(T::Rewarded, 8);
    for (int i = 0; i < 3; ++i) ASSERT_EQ(Run("watch-ad Hard\nseconds 4\n"), "");
    EXPECT_EQ(Param(T::Rewarded), 11);
    EXPECT_EQ(events.Count(GameEvents::Rewarded_10), 1);
    EXPECT_EQ(events.Count(GameEvents::Rewarded_20), 0);
    EXPECT_EQ(events.Count(GameEvents::RV10_d0), 0);  // still the first day
    EXPECT_EQ(events.Count(GameEvents::RewardVideoAdShowed), 3);
}

TEST_F(AdsTest, MilestonesTwoDaysOrMoreAfterTheFirstSessionRaiseTheirDayEventsToo) {
    SetParam(T::TotalPlayTime, 4000);  // past the first hour, so the session check counts the days
    SetParam(T::Rewarded, 9);
    // Starts the game again three days later, which is what makes the day count below 3.
    Relaunch(3 * 86400.0);
    runner->RunSeconds(1);
    ASSERT_EQ(Game().Last24SessionDay(), 3);
    std::vector<GameEvents> seen;
    // Subscribed after the relaunch, so the list starts with the events of this session.
    framework::AppEventsProvider::Action().Subscribe(
        [&](int type, const framework::EventArgs&) { seen.push_back(static_cast<GameEvents>(type)); });
    auto count = [&](GameEvents e) { return std::count(seen.begin(), seen.end(), e); };
    ASSERT_EQ(Run("watch-ad Hard\nseconds 4\n"), "");
    EXPECT_EQ(count(GameEvents::Rewarded_10), 1);
    EXPECT_EQ(count(GameEvents::RV10_d0), 1);
    // Set to 19 so that one more video makes 20. The earlier milestone's day event must stay at
    // one.
    SetParam(T::Rewarded, 19);
    ASSERT_EQ(Run("watch-ad Hard\nseconds 4\n"), "");
    EXPECT_EQ(count(GameEvents::Rewarded_20), 1);
    EXPECT_EQ(count(GameEvents::RV20_d0), 1);
    EXPECT_EQ(count(GameEvents::RV10_d0), 1);
}

TEST_F(AdsTest, ServiceKeysNeverReachTheLogOrTheReports) {
    const std::string sdkKey = "K3Y-SDK-0123456789";
    const std::string unit = "UN1T-abcdef012345";
    const std::string devKey = "D3V-KEY-9876543210";
    // Makes loads fail, so the wrapper below goes through its error and retry paths, where it
    // writes to the log.
    Local().SetUnavailable(true);
    game::RewardedVideoWrapper wrapper(sdkKey, unit);
    wrapper.Start();
    // Passes 20 s in steps of 0.1 s, time enough for the first retry, which is due 2 s after a
    // failure.
    for (int i = 0; i < 200; ++i) wrapper.Update(0.1f);
    game::AttributionWrapper attribution(devKey);
    attribution.Init();
    attribution.CustomEventProcess(static_cast<int>(GameEvents::Rewarded_10), {});
    // Shows that the wrapper did write to the log. Without this, the search for the keys could
    // pass on a log that holds nothing from it.
    ASSERT_TRUE(log.Contains("LoadRewardedAd 2", engine::LogLevel::Info));
    for (const auto& line : log.Lines())
        for (const std::string& secret : {sdkKey, unit, devKey})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    // The parameters are searched as text, so a key would be found in a name as well as in a
    // value, at any depth.
    for (const auto& report : engine::AnalyticsJournal::Reports())
        for (const std::string& secret : {sdkKey, unit, devKey})
            EXPECT_EQ(report.parameters.dump().find(secret), std::string::npos);
}

}  // namespace
