#include <algorithm>
#include <cmath>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/headless/SilentAudioPlayer.h"
#include "engine/Clock.h"
#include "engine/Storage.h"
#include "engine/Time.h"
#include "game/meta/OfferModel.h"
#include "game/ui/SmallScreens.h"
#include "framework/model/Models.h"
#include "framework/tools/Random.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "game/meta/BadgesModel.h"
#include "game/meta/CardsModel.h"
#include "game/units/MovementComponent.h"
#include "game/units/UnitsContainer.h"
#include "game/views/UnitView.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingUI.h"
#include "game/views/GameVfx.h"
#include "game/views/BuildingView.h"
#include "support/TestSupport.h"

namespace {

using framework::Models;
using game::BuildingModel;
using game::GameFlag;
using game::GameModel;
using game::GameSave;
using game::LoaderModel;
using game::LoaderState;
using T = game::GameParamType;

using testing_support::Game;
double Played() { return Game().GetParam(T::TotalPlayTime)->Value(); }

// The play time after n fast-forward steps from p, as the steps add it.
double AfterSteps(double p, long long n) {
    for (long long i = 0; i < n; ++i) p += static_cast<double>(LoaderModel::FAST_FORWARD_STEP);
    return p;
}

class OfflineTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;
    engine::DateTime saveTime;
    double savedPlayed = 0;
    double income = 0, delay = 0;
    std::string error;

    // A finished-tutorial city: building 1 runs its cycle with auto-collect, building 2 waits for pickup
    // after its cycle, the daily-reward timer runs. Saved at saveTime.
    void MakeCity() {
        game::ScenarioRunner runner(testing_support::TestOptions(data));
        ASSERT_TRUE(runner.RunUntilLoaded());
        GameModel& game = Game();
        game.Flags.Set(GameFlag::TutorialFinished);
        game.GetParam(T::Soft)->SetValue(1e9);
        auto* buildings = Models::Get<game::BuildingsContainer>();
        BuildingModel* auto1 = buildings->GetBuilding(1);
        auto1->Build();
        auto1->SetState(game::BuildingState::NewCycle);
        auto1->GetParam(T::AutoCollect)->SetValue(1);
        income = auto1->ParamValue(T::BuildingIncome);
        delay = auto1->ParamValue(T::BuildingCycleDelay);
        BuildingModel* manual = buildings->GetBuilding(2);
        manual->SetState(game::BuildingState::NotBuilt);
        manual->Build();
        manual->SetState(game::BuildingState::NewCycle);
        game.GetParam(T::Soft)->SetValue(100);
        game.IncreaseDailyRewardDate();
        GameSave::Save();
        // The stored time has whole seconds.
        saveTime = *engine::DateTime::Parse(
            engine::Json::parse(engine::Storage::GetString(GameSave::KEY))["_timeStr"].get<std::string>());
        savedPlayed = Played();
    }

    game::RunnerOptions At(double secondsAfterSave) {
        auto o = testing_support::TestOptions(data);
        o.clockStart = saveTime.AddSeconds(secondsAfterSave);
        return o;
    }
};

TEST_F(OfflineTest, HalfASecondPaysNothingButTheFastForwardRuns) {
    MakeCity();
    game::ScenarioRunner runner(At(0.5 - 10.0 / 60.0));  // half a second away when the offline step runs
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_EQ(runner.Loader()->OfflineTime(), 0.0f);
    EXPECT_EQ(runner.Loader()->OfflineValue(), 0.0);
    EXPECT_EQ(LoaderModel::StepPasses(LoaderModel::FAST_FORWARD_DURATION), 51);
    EXPECT_DOUBLE_EQ(Played(), AfterSteps(savedPlayed, 51));
}

TEST_F(OfflineTest, TenHoursAwayPayTheCapTimersSeeEverything) {
    MakeCity();
    game::ScenarioRunner runner(At(10 * 3600));
    ASSERT_TRUE(runner.RunUntilLoaded());
    const float cap = static_cast<float>(Game().GetParam(T::MaxOfflineTime)->Value());
    ASSERT_EQ(cap, 7200.0f);
    EXPECT_EQ(runner.Loader()->OfflineTime(), cap);
    const int cycles = static_cast<int>(std::floor(static_cast<float>(cap - 1.0) / static_cast<float>(delay)));
    EXPECT_NEAR(runner.Loader()->OfflineValue(), income * cycles, 1e-6);
    auto* buildings = Models::Get<game::BuildingsContainer>();
    EXPECT_EQ(buildings->GetBuilding(2)->State(), game::BuildingState::WaitingForMoneyPickup);
    // The daily cooldown (a day in the balance) still runs after ten hours, measured from the whole time.
    // (plus the dozen loading frames before the offline step)
    EXPECT_NEAR(Game().DailyRewardTimer().CurrentValue(), 0.1 + 10 * 3600 + 12.0 / 60 + 51 * 0.02, 0.02);
    EXPECT_FALSE(Game().DailyRewardAvailable());
}

TEST_F(OfflineTest, DailyCooldownCompletesWhenAwayLongerThanIt) {
    MakeCity();
    game::ScenarioRunner runner(At(30 * 3600));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_TRUE(Game().DailyRewardAvailable());
    EXPECT_TRUE(Game().DailyRewardTimer().IsPaused());
}

TEST_F(OfflineTest, ClockSetBackPaysNothingAndMovesNoTimer) {
    MakeCity();
    game::ScenarioRunner runner(At(-3600));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_EQ(runner.Loader()->OfflineTime(), 0.0f);
    EXPECT_EQ(runner.Loader()->OfflineValue(), 0.0);
    EXPECT_NEAR(Game().DailyRewardTimer().CurrentValue(), 0.1 + 51 * 0.02, 1e-4);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(OfflineTest, AClockSetBackAndRestoredPaysOnlyTimeThatPassed) {
    struct Case {
        const char* name;
        double back;      // the launch under the wrong clock, from the save
        double restored;  // the launch after, from the save
        float paid;
    };
    const Case cases[] = {
        {"an hour back, then the true time", -3600, 2, 2.0f},
        {"a day back, then the true time", -86'400, 2, 2.0f},
        {"an hour back, then half an hour later", -3600, 1800, 1800.0f},
        {"a day back, then ten hours later", -86'400, 36'000, 7200.0f},
    };
    MakeCity();
    ASSERT_TRUE(engine::Storage::Open(data.Path()));
    const std::string city = engine::Storage::GetString(GameSave::KEY);
    engine::Storage::Close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Storage::Open(data.Path());
        engine::Storage::SetString(GameSave::KEY, city);
        engine::Storage::DeleteKey(GameSave::KEY_LATEST_TIME);
        engine::Storage::Close();
        {
            game::ScenarioRunner runner(At(c.back));
            ASSERT_TRUE(runner.RunUntilLoaded());
            EXPECT_EQ(runner.Loader()->OfflineTime(), 0.0f);
            runner.RunSeconds(10);  // saves under the wrong clock
            GameSave::Save();
        }
        // Saves still read by a build that does not know the anchor: the snapshot is as before (its reader
        // dates a save written before its first session at that session's start).
        ASSERT_TRUE(engine::Storage::Open(data.Path()));
        const auto snapshot = game::CitySnapshot::Read(engine::Storage::GetString(GameSave::KEY), error);
        engine::Storage::Close();
        ASSERT_TRUE(snapshot.has_value()) << error;
        EXPECT_LE(snapshot->Time, saveTime);

        game::ScenarioRunner runner(At(c.restored));
        ASSERT_TRUE(runner.RunUntilLoaded());
        EXPECT_NEAR(runner.Loader()->OfflineTime(), c.paid, 0.5f);
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    }
}

TEST_F(OfflineTest, FocusLostUnderAClockSetBackPaysNoBackgroundTimeForTheGap) {
    MakeCity();
    game::ScenarioRunner runner(At(10));
    ASSERT_TRUE(runner.RunUntilLoaded());
    std::ostringstream out;
    const double before = Played();
    ASSERT_EQ(runner.RunScript("clock -3600\nfocus off\nclock +3660\nfocus on\nframes 120\n", out), "");
    EXPECT_EQ(runner.Loader()->State(), LoaderState::Finished);
    // A minute passed in the background and two seconds of frames: not the hour the clock was behind.
    EXPECT_LT(Played() - before, 100.0);
}

TEST_F(OfflineTest, NoSaveMeansNoFastForward) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    EXPECT_EQ(runner.Loader()->FastForwardTime(), 0.0f);
    EXPECT_EQ(Played(), 0.0);
}

TEST_F(OfflineTest, FocusDuringTheIntroSimulatesNothing) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    const double played = Played();
    engine::Application::SetFocus(false);
    engine::Clock::Advance(600);
    engine::Application::SetFocus(true);
    EXPECT_EQ(runner.Loader()->State(), LoaderState::Finished);
    EXPECT_EQ(Played(), played);
}

TEST_F(OfflineTest, BackgroundPeriodIsSimulatedOverFiveFramesBehindTheLoadingWindow) {
    MakeCity();
    game::ScenarioRunner runner(At(0));
    ASSERT_TRUE(runner.RunUntilLoaded());
    int loaded = 0;
    runner.Loader()->LoadedEvent.Subscribe([&] { ++loaded; });
    const double played = Played();
    const double soft = Game().Soft();
    const std::string save = engine::Storage::GetString(GameSave::KEY);
    engine::Application::SetFocus(false);
    engine::Clock::Advance(100);
    engine::Application::SetFocus(true);
    ASSERT_EQ(runner.Loader()->State(), LoaderState::CalculatingBackground);
    EXPECT_TRUE(runner.Loader()->LoadingWindowOpen());
    int frames = 0;
    while (runner.Loader()->State() != LoaderState::Finished && frames < 100) {
        runner.RunFrames(1);
        ++frames;
    }
    // About 0.15 s up to 0.3, ten action frames, about 0.1 s past 1.
    EXPECT_NEAR(frames, 9 + 10 + 6, 2);
    EXPECT_FALSE(runner.Loader()->LoadingWindowOpen());
    EXPECT_EQ(loaded, 0);
    EXPECT_DOUBLE_EQ(Played(), AfterSteps(played, 5 * LoaderModel::StepPasses(20.0f)));
    EXPECT_GT(Game().Soft(), soft);  // the auto-collecting building kept paying
    EXPECT_EQ(engine::Storage::GetString(GameSave::KEY), save);  // the periodic save stood still
}

TEST_F(OfflineTest, SecondFocusLossEndsTheBackgroundPeriod) {
    MakeCity();
    game::ScenarioRunner runner(At(0));
    ASSERT_TRUE(runner.RunUntilLoaded());
    Game().OnApplicationFocusChanged(false);
    engine::Clock::Advance(10);
    Game().OnApplicationFocusChanged(false);
    EXPECT_EQ(runner.Loader()->State(), LoaderState::CalculatingBackground);
    EXPECT_FALSE(Game().RunningInBackground());
    // While the loading window is open another loss changes nothing.
    Game().OnApplicationFocusChanged(false);
    Game().OnApplicationFocusChanged(false);
    EXPECT_TRUE(Game().RunningInBackground());
}

// The same background hour with every step run and with quiet runs skipped ends in the same city.
TEST_F(OfflineTest, LongPeriodsEndInTheStateOfTheStepSimulation) {
    MakeCity();
    auto cityAfter = [&](bool skip) {
        game::ScenarioRunner runner(At(0));
        EXPECT_TRUE(runner.RunUntilLoaded());
        LoaderModel::Simulate(LoaderModel::StepPasses(3600.0f), skip);
        return Game().ToJson().dump() + Models::Get<game::BuildingsContainer>()->ToJson().dump();
    };
    const std::string stepped = cityAfter(false);
    const std::string skipped = cityAfter(true);
    EXPECT_EQ(skipped, stepped);
    // A period whose single-precision sum stops growing still ends.
    EXPECT_GT(LoaderModel::StepPasses(3.0e6f), 100'000'000);
}

// Marauders wandering the streets walk the skipped runs on their own, in closed form between the nodes:
// an hour ends with every marauder exactly where the steps of 0.02 s leave it, after the same random draws.
TEST_F(OfflineTest, WanderingMaraudersEndWhereTheStepsLeaveThem) {
    MakeCity();
    struct City {
        std::string state;
        std::string units;
        float nextRandom = 0;
    };
    auto cityAfter = [&](bool skip) {
        game::ScenarioRunner runner(At(0));
        EXPECT_TRUE(runner.RunUntilLoaded());
        auto* units = Models::Get<game::UnitsContainer>();
        auto* cards = Models::Get<game::CardsModel>();
        for (int i = 0; i < 12; ++i) units->SpawnUnit(cards->GetCard())->RunBetweenBuildings(0, -1);
        runner.RunFrames(7);  // spread out along the first roads
        const std::string before = units->ToJson().dump();
        LoaderModel::Simulate(LoaderModel::StepPasses(3600.0f), skip);
        City c{Game().ToJson().dump() + Models::Get<game::BuildingsContainer>()->ToJson().dump(),
               units->ToJson().dump(), framework::Random::value()};
        EXPECT_NE(c.units, before);
        EXPECT_EQ(units->GetUnits().size(), 12u);
        return c;
    };
    const City stepped = cityAfter(false);
    const City skipped = cityAfter(true);
    EXPECT_EQ(skipped.units, stepped.units);
    EXPECT_EQ(skipped.state, stepped.state);
    EXPECT_EQ(skipped.nextRandom, stepped.nextRandom);
}

// The due wanderers are kept in a tree over a power of two of places: one walker is its own top, and 33
// leave most places empty. Either way the steps' order holds.
TEST_F(OfflineTest, LoneAndOddCountsOfWanderersEndWhereTheStepsLeaveThem) {
    MakeCity();
    for (int count : {1, 33}) {
        SCOPED_TRACE(count);
        auto cityAfter = [&](bool skip) {
            game::ScenarioRunner runner(At(0));
            EXPECT_TRUE(runner.RunUntilLoaded());
            auto* units = Models::Get<game::UnitsContainer>();
            auto* cards = Models::Get<game::CardsModel>();
            for (int i = 0; i < count; ++i) units->SpawnUnit(cards->GetCard())->RunBetweenBuildings(0, -1);
            runner.RunFrames(7);
            LoaderModel::Simulate(LoaderModel::StepPasses(600.0f), skip);
            EXPECT_EQ(units->GetUnits().size(), static_cast<std::size_t>(count));
            return units->ToJson().dump() + Game().ToJson().dump() + std::to_string(framework::Random::value());
        };
        const std::string stepped = cityAfter(false);
        EXPECT_TRUE(cityAfter(true) == stepped);
    }
}

}  // namespace

namespace {

// Nothing is drawn during a catch-up: the views that show only the current state (a marauder's facing,
// a building's cycle) draw once at its end, and then show what drawing at every step would have left.
TEST_F(OfflineTest, ViewsShowTheEndStateOfACatchUp) {
    MakeCity();
    game::ScenarioRunner runner(At(0));
    ASSERT_TRUE(runner.RunUntilLoaded());
    auto* units = Models::Get<game::UnitsContainer>();
    auto* cards = Models::Get<game::CardsModel>();
    for (int i = 0; i < 6; ++i) units->SpawnUnit(cards->GetCard())->RunBetweenBuildings(0, -1);
    runner.RunFrames(7);
    std::vector<glm::quat> before;
    for (game::UnitModel* unit : units->GetUnits()) before.push_back(unit->View()->transform().localRotation);
    LoaderModel::Simulate(LoaderModel::StepPasses(600.0f), true);
    int turned = 0;
    for (std::size_t i = 0; i < units->GetUnits().size(); ++i) {
        game::UnitModel* unit = units->GetUnits()[i];
        game::UnitView* view = unit->View();
        ASSERT_TRUE(view && unit->Movement());
        const glm::quat shown = view->transform().localRotation;
        if (shown != before[i]) ++turned;
        view->UpdateViewDirection(unit->Movement()->NextNodeDirection());  // drawn at once outside a catch-up
        EXPECT_EQ(view->transform().localRotation, shown) << "marauder " << i;
    }
    EXPECT_GT(turned, 0);
    BuildingModel* auto1 = Models::Get<game::BuildingsContainer>()->GetBuilding(1);
    const game::GameProgress* cycle = auto1->GetProgress(T::BuildingCycleDelay);
    ASSERT_TRUE(cycle && cycle->CurrentValue() > 0);
    auto cycleShown = [&] {
        for (const auto& w : auto1->View()->UI()->Widgets())
            if (w.Name == "cycle") return w.Text;
        return std::string();
    };
    const std::string shown = cycleShown();
    auto1->View()->UI()->UpdateMe(0.0f);  // drawn at once outside a catch-up
    EXPECT_EQ(cycleShown(), shown);
    EXPECT_NE(shown, "0");
    // The manual building's cycle ended while away: its plates show the money waiting.
    BuildingModel* manual = Models::Get<game::BuildingsContainer>()->GetBuilding(2);
    ASSERT_EQ(manual->State(), game::BuildingState::WaitingForMoneyPickup);
    auto plates = [&] {
        std::string out;
        for (const auto& w : manual->View()->UI()->Widgets()) out += w.Name + (w.Visible ? "+ " : "- ");
        return out;
    };
    const std::string platesShown = plates();
    manual->StateChangedEvent.Raise(manual->State());  // drawn at once outside a catch-up
    EXPECT_EQ(plates(), platesShown);
    // The badges too are counted once at the end.
    auto* badges = Models::Get<game::BadgesModel>();
    for (auto type : {game::BadgeNotificationType::UpgradeBuildings, game::BadgeNotificationType::Store,
                      game::BadgeNotificationType::DailyReward, game::BadgeNotificationType::Cards}) {
        const int counted = badges->GetCount(type);
        badges->Update(type);  // counted at once outside a catch-up
        EXPECT_EQ(badges->GetCount(type), counted) << static_cast<int>(type);
    }
}

// Every cycle of an hour away completes behind the loading window: nothing of it may stay on the screen.
TEST_F(OfflineTest, AnHourInTheBackgroundLeavesNoRisingTextPerCycle) {
    MakeCity();
    game::ScenarioRunner runner(At(0));
    ASSERT_TRUE(runner.RunUntilLoaded());
    BuildingModel* auto1 = Models::Get<game::BuildingsContainer>()->GetBuilding(1);
    ASSERT_TRUE(auto1->View() && auto1->View()->UI());
    runner.RunSeconds(5);
    const std::size_t texts = auto1->View()->UI()->IncomeTexts().size();
    const double soft = Game().Soft();
    engine::Application::SetFocus(false);
    engine::Clock::Advance(3600);
    engine::Application::SetFocus(true);
    for (int frames = 0; runner.Loader()->State() != LoaderState::Finished && frames < 100; ++frames)
        runner.RunFrames(1);
    ASSERT_EQ(runner.Loader()->State(), LoaderState::Finished);
    // About 3600 / delay cycles were paid, and no text was made for them.
    EXPECT_GT(Game().Soft() - soft, income * (3600 / delay) * 0.9);
    EXPECT_EQ(auto1->View()->UI()->IncomeTexts().size(), texts);
}

}  // namespace

namespace {

using T2 = game::GameParamType;

// The frames of a background catch-up until the loader is back, with the bar the loading window shows.
std::vector<float> CatchUpBar(game::ScenarioRunner& runner, int maxFrames = 200) {
    std::vector<float> shown;
    for (int frames = 0; runner.Loader()->State() != LoaderState::Finished && frames < maxFrames; ++frames) {
        runner.RunFrames(1);
        if (const auto* window = runner.Loader()->GetLoadingWindow()) shown.push_back(window->Progress());
    }
    return shown;
}

// The bar moves through the whole catch-up, on real time: a time scale of 0 neither stops it nor the game.
TEST_F(OfflineTest, TheLoadingBarShowsTheCatchUpsProgressAtEveryTimeScale) {
    MakeCity();
    for (float scale : {1.0f, 0.0f}) {
        game::ScenarioRunner runner(At(0));
        ASSERT_TRUE(runner.RunUntilLoaded());
        engine::Time::SetTimeScale(scale);
        engine::Application::SetFocus(false);
        engine::Clock::Advance(100);
        engine::Application::SetFocus(true);
        const std::vector<float> shown = CatchUpBar(runner);
        engine::Time::SetTimeScale(1.0f);
        ASSERT_EQ(runner.Loader()->State(), LoaderState::Finished) << scale;
        ASSERT_GT(shown.size(), 10u) << scale;
        EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << scale;
        // It rises to 0.3, through the ten actions to 0.8, and on towards the end.
        EXPECT_GT(std::count_if(shown.begin(), shown.end(), [](float p) { return p > 0.3f && p < 0.81f; }), 8)
            << scale;
        EXPECT_GT(shown.back(), 0.8f) << scale;
    }
}

// A second absence that begins and ends while the first is caught up is added to it, with no warning.
TEST_F(OfflineTest, AnAbsenceDuringTheCatchUpJoinsIt) {
    MakeCity();
    game::ScenarioRunner runner(At(0));
    ASSERT_TRUE(runner.RunUntilLoaded());
    const double played = Played();
    engine::Application::SetFocus(false);
    engine::Clock::Advance(600);
    engine::Application::SetFocus(true);
    runner.RunFrames(12);  // into the actions
    ASSERT_EQ(runner.Loader()->State(), LoaderState::CalculatingBackground);
    engine::Application::SetFocus(false);
    engine::Clock::Advance(600);
    engine::Application::SetFocus(true);
    CatchUpBar(runner);
    ASSERT_EQ(runner.Loader()->State(), LoaderState::Finished);
    EXPECT_NEAR(Played() - played, 1200 + 12 * 0.02, 0.5);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

// Background time is paid up to the offline cap as time away at start is: a day pays the cap's income,
// while timers and offers see the whole day; the offer that runs out ends, and a year comes back too.
TEST_F(OfflineTest, BackgroundTimeIsPaidUpToTheOfflineCap) {
    MakeCity();
    game::ScenarioRunner runner(At(0));
    ASSERT_TRUE(runner.RunUntilLoaded());
    auto* offers = Models::Get<game::OfferModel>();
    offers->StartOffer(*Game().Balance->GetOfferConfig(game::OfferModel::START_OFFER_ID));  // 48 h
    const double cap = Game().GetParam(T2::MaxOfflineTime)->Value();
    ASSERT_LT(cap, 86400);
    const double soft = Game().Soft();
    const double played = Played();
    const double daily = Game().DailyRewardTimer().CurrentValue();
    engine::Application::SetFocus(false);
    const double away = 86400 + 600;
    engine::Clock::Advance(away);
    engine::Application::SetFocus(true);
    CatchUpBar(runner);
    ASSERT_EQ(runner.Loader()->State(), LoaderState::Finished);
    const double cycles = cap / delay;
    EXPECT_GT(Game().Soft() - soft, income * cycles * 0.95);
    EXPECT_LT(Game().Soft() - soft, income * cycles * 1.05);
    EXPECT_NEAR(Played() - played, cap, cap * 0.001);  // only the stepped part is play (single-precision steps)
    // The daily cooldown (a day) saw the whole time away: it completed.
    EXPECT_LT(daily, Game().DailyRewardTimer().TargetValue() - 3600);
    EXPECT_TRUE(Game().DailyRewardAvailable());
    const game::OfferData* offer = offers->GetOffer(game::OfferModel::START_OFFER_ID);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->_state, game::OfferState::Started);
    // The day beyond the cap is taken off exactly; the stepped part in single-precision steps, which lose
    // some of each 0.02 s at these sizes.
    EXPECT_GE(offer->_duration, 172800 - away);
    EXPECT_LT(offer->_duration, 172800 - away + cap * 0.25);

    engine::Application::SetFocus(false);
    engine::Clock::Advance(365.0 * 86400);
    engine::Application::SetFocus(true);
    CatchUpBar(runner);
    ASSERT_EQ(runner.Loader()->State(), LoaderState::Finished);
    EXPECT_EQ(offer->_state, game::OfferState::Finished);
    EXPECT_EQ(offer->_duration, 0.0f);
}

}  // namespace

namespace {

// Wanderers walk lazily in a catch-up while the production spawns marauders among them (each draws its
// card and look, and may be sent on): the hour still ends where the single steps leave every marauder.
TEST_F(OfflineTest, LazyWanderersKeepTheStepsOrderWhenMaraudersAreSpawnedAmongThem) {
    MakeCity();
    auto cityAfter = [&](bool skip) {
        game::ScenarioRunner runner(At(0));
        EXPECT_TRUE(runner.RunUntilLoaded());
        auto* units = Models::Get<game::UnitsContainer>();
        auto* cards = Models::Get<game::CardsModel>();
        for (int i = 0; i < 2; ++i) units->SpawnUnit(cards->GetCard())->RunBetweenBuildings(0, -1);
        Game().GetParam(T::AutoSpawn)->SetLevel(2);
        runner.RunFrames(7);
        LoaderModel::Simulate(LoaderModel::StepPasses(600.0f), skip);
        EXPECT_GT(units->GetUnits().size(), 2u);  // the production spawned some
        return units->ToJson().dump() + Game().ToJson().dump() +
               Models::Get<game::BuildingsContainer>()->ToJson().dump() + std::to_string(framework::Random::value());
    };
    const std::string stepped = cityAfter(false);
    // Not EXPECT_EQ: the two texts are some 20 KB each.
    EXPECT_TRUE(cityAfter(true) == stepped);
}

}  // namespace

namespace {

// Five buildings collect their money by themselves, each with its own cycle and income, while the tasks
// count the collections: taken in runs, the cycle ends add the money in the order of the single steps, bit
// for bit, and everything that counts them ends as the steps leave it.
TEST_F(OfflineTest, AutoCollectedCyclesOfManyBuildingsAddUpInTheStepsOrder) {
    MakeCity();
    {
        game::ScenarioRunner runner(At(0));
        ASSERT_TRUE(runner.RunUntilLoaded());
        GameModel& game = Game();
        game.Flags.Set(GameFlag::TaskCards);
        game.GetParam(T::Soft)->SetValue(1e12);
        auto* buildings = Models::Get<game::BuildingsContainer>();
        for (int id = 2; id <= 5; ++id) {
            BuildingModel* b = buildings->GetBuilding(id);
            if (id > 2) {
                b->SetState(game::BuildingState::NotBuilt);
                b->Build();
            }
            b->Upgrade(3 * id);
            b->SetState(game::BuildingState::NewCycle);
            b->GetParam(T::AutoCollect)->SetValue(1);
        }
        // Each addition rounds, and the sum passes 2^45 (where the rounding steps double) on the way: a sum in
        // another order ends elsewhere.
        game.GetParam(T::Soft)->SetValue(std::ldexp(1.0, 45) - 350000.1);
        GameSave::Save();
    }
    auto cityAfter = [&](bool skip) {
        game::ScenarioRunner runner(At(0));
        EXPECT_TRUE(runner.RunUntilLoaded());
        LoaderModel::Simulate(LoaderModel::StepPasses(900.0f), skip);
        auto* buildings = Models::Get<game::BuildingsContainer>();
        EXPECT_TRUE(buildings->GetBuilding(5)->CollectsInRuns());
        // The stored numbers are written to the last bit.
        return Game().ToJson().dump() + buildings->ToJson().dump();
    };
    const std::string stepped = cityAfter(false);
    // Not EXPECT_EQ: the two texts are some 20 KB each.
    EXPECT_TRUE(cityAfter(true) == stepped);
}

}  // namespace

namespace {

int CelebrationSounds() {
    auto& player = dynamic_cast<engine::SilentAudioPlayer&>(engine::Audio::Player());
    return static_cast<int>(std::count_if(player.Played().begin(), player.Played().end(),
                                          [](const engine::PlayRecord& r) { return r.clip == "Celebration"; }));
}

int Celebrations(const BuildingModel& b) {
    const game::GameVfx* vfx = b.View() && b.View()->Asset() ? b.View()->Asset()->CelebrationVfx() : nullptr;
    return vfx && vfx->_particle ? vfx->_particle->PlayCount() : -1;
}

// A building taken in play bursts into confetti with a fanfare, once; one taken while the player was away is
// simply found taken.
TEST_F(OfflineTest, ABuildingTakenInPlayCelebratesOnceAndOneTakenInACatchUpQuietly) {
    MakeCity();
    game::ScenarioRunner runner(At(0));
    ASSERT_TRUE(runner.RunUntilLoaded());
    auto* buildings = Models::Get<game::BuildingsContainer>();
    auto* units = Models::Get<game::UnitsContainer>();
    auto* cards = Models::Get<game::CardsModel>();
    Game().GetParam(T::Soft)->SetValue(1e12);
    const int sounds = CelebrationSounds();

    BuildingModel* live = buildings->GetBuilding(3);
    ASSERT_EQ(live->State(), game::BuildingState::NotBuilt);
    live->Build();
    EXPECT_EQ(Celebrations(*live), 0) << "bought is not yet taken";
    live->AddMarauder(live->ParamValue(T::BuildingStrength));
    ASSERT_TRUE(live->IsUnlocked());
    EXPECT_EQ(Celebrations(*live), 1);
    EXPECT_EQ(CelebrationSounds(), sounds + 1);
    live->AddMarauder(1.0);
    runner.RunSeconds(3 * live->ParamValue(T::BuildingCycleDelay) + 1);
    EXPECT_EQ(Celebrations(*live), 1) << "its cycles and pickups are no new take";

    BuildingModel* away = buildings->GetBuilding(4);
    ASSERT_EQ(away->State(), game::BuildingState::NotBuilt);
    // Free marauders on the streets answer the purchase; they arrive while the player is away.
    for (double sent = 0; sent < away->ParamValue(T::BuildingStrength);) {
        game::UnitModel* unit = units->SpawnUnit(cards->GetCard());
        ASSERT_TRUE(unit && unit->RunBetweenBuildings(0, -1));
        sent += unit->MarauderValue();
    }
    runner.RunFrames(1);
    away->Build();
    ASSERT_EQ(away->GetLeftMarauders(), 0.0);
    LoaderModel::Simulate(LoaderModel::StepPasses(600.0f), true);
    ASSERT_TRUE(away->IsUnlocked()) << "taken during the catch-up";
    EXPECT_EQ(Celebrations(*away), 0);
    EXPECT_EQ(CelebrationSounds(), sounds + 1);
}

}  // namespace
