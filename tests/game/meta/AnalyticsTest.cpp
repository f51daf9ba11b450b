// Analytics: the exact report names and keys for both services, the local journal file, the setting that
// stops reporting, and a failing service that stops nothing else.
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/Analytics.h"
#include "framework/model/Models.h"
#include "game/meta/AdType.h"
#include "game/meta/AnalyticsModel.h"
#include "game/meta/AnalyticsWrapper.h"
#include "MetaFixture.h"

namespace {

using engine::AnalyticsJournal;
using game::AdType;
using game::GameEvents;

// Key order aside: the attribution service takes a map.
nlohmann::json Plain(const engine::Json& j) { return nlohmann::json::parse(j.dump()); }

// One report in a form that can be compared whole: the defaulted equality checks service, event
// and parameters together, and vectors of reports compare in order.
struct Sent {
    std::string service, event;
    nlohmann::json parameters;
    bool operator==(const Sent&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Sent. Failures then show the report as readable text.
void PrintTo(const Sent& s, std::ostream* os) { *os << s.service << " " << s.event << " " << s.parameters.dump(); }

class AnalyticsTest : public meta_test::MetaTest {
protected:
    // The reports the stand-ins received for one app event.
    static std::vector<Sent> ReportsOf(GameEvents event, framework::EventArgs args) {
        // The journal keeps growing, so the reports for this event are those past the old count.
        // They are read straight after the trigger, without running a frame.
        const std::size_t before = AnalyticsJournal::Count();
        framework::AppEventsProvider::TriggerEvent(event, std::move(args));
        std::vector<Sent> out;
        const auto& all = AnalyticsJournal::Reports();
        for (std::size_t i = before; i < all.size(); ++i)
            out.push_back({all[i].service, all[i].event, Plain(all[i].parameters)});
        return out;
    }
    static nlohmann::json J(const char* text) { return nlohmann::json::parse(text); }
};

TEST_F(AnalyticsTest, EveryKnownEventReachesBothServicesUnderItsExactNames) {
    Launch();
    struct Case {
        GameEvents event;
        framework::EventArgs args;
        std::vector<Sent> expected;
    };
    const std::string s = "statistics", a = "attribution";
    // The three video events share these parameters in the statistics service and differ only in
    // the placement, which for an error carries the kind of error.
    const auto video = [&](const char* placement) {
        auto p = J(R"({"ad_type":"rewarded","result":true,"connection":true})");
        p["placement"] = placement;
        return p;
    };
    // The order matters: statistics reports first, then attribution. The two also differ in form,
    // so building 5 is the number 5 under "level" for one and the text "5" under "Level" for the
    // other. Names are compared to the character, including the space that ends "24h_count " and
    // "24h_sessions ". An empty list means that neither service may report the event.
    const std::vector<Case> cases = {
        {GameEvents::TutorialStepFinished, {std::string("Intro-3")},
         {{s, "Tutorial", J(R"({"Step":"intro-3"})")}, {a, "Tutorial", J(R"({"Step":"intro-3"})")}}},
        {GameEvents::TakeBuilding, {5}, {{s, "Progress", J(R"({"level":5})")}, {a, "Progress", J(R"({"Level":"5"})")}}},
        {GameEvents::RewardVideoAdStarted, {AdType::GlobalDoubleIncome, 0},
         {{s, "video_ads_started", video("GlobalDoubleIncome")},
          {a, "RV_start", J(R"({"Placement":"globaldoubleincome","Delay":"0"})")}}},
        {GameEvents::RewardVideoAdShowed, {AdType::FreeBox},
         {{s, "video_ads_watch", video("FreeBox")}, {a, "RV_finish", J(R"({"Placement":"freebox"})")}}},
        {GameEvents::RewardVideoAdError, {std::string("Load"), 204},
         {{s, "video_ads_available", video("Load")}, {a, "RV_error", J(R"({"ErrorType":"load","Code":"204"})")}}},
        {GameEvents::Rewarded_10, {}, {{s, "Rewarded_10", J("{}")}, {a, "Rewarded_10", J("{}")}}},
        {GameEvents::Rewarded_20, {}, {{s, "Rewarded_20", J("{}")}, {a, "Rewarded_20", J("{}")}}},
        {GameEvents::RV10_d0, {}, {{s, "RV10_d0", J("{}")}, {a, "RV10_d0", J("{}")}}},
        {GameEvents::RV20_d0, {}, {{s, "RV20_d0", J("{}")}, {a, "RV20_d0", J("{}")}}},
        {GameEvents::Timer, {7, 2},
         {{s, "Timer", J(R"({"time":"7","session":"2"})")}, {a, "Timer", J(R"({"time":"7","session":"2"})")}}},
        {GameEvents::Timer24, {3, 75, 4},
         {{s, "Timer", J(R"({"24h_count ":"3","24h_time":"75","24h_sessions ":"4"})")},
          {a, "Timer", J(R"({"24h_count ":"3","24h_time":"75","24h_sessions ":"4"})")}}},
        {GameEvents::CollectSoft, {5.0}, {}},
        {GameEvents::TaskFinished, {1}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReportsOf(c.event, c.args), c.expected) << framework::EnumTools::Name(c.event);
}

// The app events the model takes are the ones it or a service does something with: told every event
// itself, it reports exactly what the events that reach it report.
TEST_F(AnalyticsTest, EveryEventItActsOnReachesIt) {
    Launch();
    auto* model = framework::Models::Get<game::AnalyticsModel>();
    ASSERT_TRUE(model);
    // Three arguments, as many as the longest event in the table above, Timer24, takes.
    const framework::EventArgs args = {2, 3, 4};
    // Calls the model directly and so bypasses the event subscription. The count shows what the
    // model would report if every event reached it.
    const auto toldDirectly = [&](GameEvents event) {
        const std::size_t before = AnalyticsJournal::Count();
        model->OnAction(static_cast<int>(event), args);
        return AnalyticsJournal::Count() - before;
    };
    // Walks the enum's own member list, so an event added there is checked here without a change
    // to the test.
    for (const auto& member : framework::EnumMembers<GameEvents>::list) {
        const std::size_t direct = toldDirectly(member.value);
        // An event that reports when told directly but not when triggered means that the model
        // handles it without following it.
        EXPECT_EQ(ReportsOf(member.value, args).size(), direct) << member.name;
        // The reverse is refused too: following an event that leads to no report.
        EXPECT_EQ(model->Follows(static_cast<int>(member.value)), direct > 0) << member.name;
    }
}

TEST_F(AnalyticsTest, BothServicesWriteArgumentsAsTheSameText) {
    struct Case {
        std::any value;
        const char* text;
    };
    // The C++ type of each value matters as much as the number. Whole doubles lose their fraction,
    // so 12.0 gives "12", and 0.1f must give "0.1" and not the longer digits it has once widened
    // to double. The bool stands for a type with no text form and gives an empty string.
    const Case cases[] = {
        {std::string("Intro-3"), "Intro-3"},
        {"Load", "Load"},
        {7, "7"},
        {-12LL, "-12"},
        {12.0, "12"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {-3.25, "-3.25"},
        {1.0 / 3.0, "0.3333333333333333"},
        {1e20, "1e+20"},
        {0.1f, "0.1"},
        {AdType::FreeBox, "FreeBox"},
        {true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(game::AnalyticsWrapper::ArgText({c.value}, 0), c.text) << c.text;
    // An index past the last argument gives an empty string too, so an event raised with too few
    // arguments still yields text.
    EXPECT_EQ(game::AnalyticsWrapper::ArgText({}, 0), "");
    Launch();
    const auto timer = J(R"({"time":"7.5","session":"2"})");
    // Sends fractional and whole doubles through the whole path: 7.5 stays "7.5" and 2.0 becomes
    // "2" in both services.
    EXPECT_EQ(ReportsOf(GameEvents::Timer, {7.5, 2.0}),
              (std::vector<Sent>{{"statistics", "Timer", timer}, {"attribution", "Timer", timer}}));
}

TEST_F(AnalyticsTest, EachReportIsOneJsonLineInTheDataFolder) {
    Launch();
    const std::size_t before = AnalyticsJournal::Count();
    ReportsOf(GameEvents::TakeBuilding, {3});
    // One event gives two reports, one for each service.
    ASSERT_EQ(AnalyticsJournal::Count(), before + 2);
    EXPECT_EQ(AnalyticsJournal::FilePath(), data.Path() / "analytics.jsonl");
    std::ifstream in(data.Path() / "analytics.jsonl");
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    // The file must hold a line for each report the journal counts, those of the launch included,
    // and not just the two from this test.
    ASSERT_EQ(lines.size(), AnalyticsJournal::Count());
    // Attribution reports after statistics, so the last line is its report, with the level as
    // text.
    const nlohmann::json& last = lines.back();
    EXPECT_EQ(last["service"], "attribution");
    EXPECT_EQ(last["event"], "Progress");
    EXPECT_EQ(last["parameters"], J(R"({"Level":"3"})"));
    // No frames have run since the report, so its time still equals the current clock.
    EXPECT_EQ(last["time"], engine::Clock::Now().ToString());
    ASSERT_EQ(Run("dump\n"), "");
    EXPECT_EQ(engine::Json::parse(out.str())["analytics_sent"], AnalyticsJournal::Count());
}

TEST_F(AnalyticsTest, ALaunchAfterAnHourOfPlayReportsTheDayEvent) {
    Launch();
    // 3700 s is just over the hour of play after which a launch reports the day event.
    SetParam(meta_test::T::TotalPlayTime, 3700);
    // The hourly and the daily report share the event name "Timer", so the daily one is recognised
    // by its "24h_time" key.
    const auto dayReports = [] {
        int n = 0;
        for (const auto& r : AnalyticsJournal::Reports())
            if (r.event == "Timer" && Plain(r.parameters).contains("24h_time")) ++n;
        return n;
    };
    const int before = dayReports();
    // The baseline is taken just before this, so the difference holds only what the new launch
    // reports.
    Relaunch(3 * 86400.0);
    EXPECT_EQ(dayReports() - before, 2);  // both services
}

TEST_F(AnalyticsTest, TheSettingStopsEveryReportAndIsKept) {
    Launch();
    ASSERT_EQ(Run("analytics off\n"), "");
    EXPECT_TRUE(ReportsOf(GameEvents::TakeBuilding, {1}).empty());
    // The new launch has to read the setting back; if it were kept only in memory, reporting would
    // be on again here.
    Relaunch(10);
    EXPECT_FALSE(game::AnalyticsModel::ReportingEnabled());
    EXPECT_TRUE(ReportsOf(GameEvents::Rewarded_10, {}).empty());
    // Reporting resumes in the running session, without another launch, and for both services.
    ASSERT_EQ(Run("analytics on\n"), "");
    EXPECT_EQ(ReportsOf(GameEvents::Rewarded_10, {}).size(), 2u);
}

// A statistics service whose every report throws. The text "offline" is what the log warning must
// quote.
class ThrowingStatistics : public engine::StatisticsService {
public:
    void ReportEvent(std::string_view, const engine::Json&) override { throw std::runtime_error("offline"); }
    void SendEventsBuffer() override {}
};

TEST_F(AnalyticsTest, AFailingServiceStopsNeitherTheOtherServiceNorOtherListeners) {
    Launch();
    // Installed after the launch, so the launch's own reports do not go through it.
    engine::StatisticsService::Install(std::make_unique<ThrowingStatistics>());
    auto& events = ListenToEvents();  // subscribed after the analytics model
    const auto sent = ReportsOf(GameEvents::TakeBuilding, {2});
    // Statistics is called first and throws, yet the attribution report must still go out, and it
    // must be the only one.
    EXPECT_EQ(sent, (std::vector<Sent>{{"attribution", "Progress", J(R"({"Level":"2"})")}}));
    // The exception must not leave the analytics model either, or listeners subscribed after it
    // would miss the event.
    EXPECT_EQ(events.Count(GameEvents::TakeBuilding), 1);
    EXPECT_TRUE(log.Contains("Analytics report failed: offline", engine::LogLevel::Warning));
}

}  // namespace
