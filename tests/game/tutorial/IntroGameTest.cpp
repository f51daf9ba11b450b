// The tutorials in a real game through the runner: the intro's taps on the tips, the street marauders, the
// player's first marauder, the first income; the game after it; tutorials broken off by closing the game;
// the first claim's last step whether or not the player can pay the level.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "engine/Json.h"
#include "engine/headless/SilentAudioPlayer.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/input/GameCamera.h"
#include "game/input/SceneInteractionModel.h"
#include "game/meta/TaskModel.h"
#include "game/tutorial/IntroTutorialSteps.h"
#include "game/tutorial/TutorialFinger.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "engine/ui/RectTransform.h"
#include "game/tutorial/TutorialModel.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/CardWindows.h"
#include "game/units/UnitsContainer.h"
#include "game/views/UnitView.h"
#include "support/TestSupport.h"

namespace {

using framework::Models;
using game::BuildingState;
using game::GameFlag;
using game::InteractionFlags;
using T = game::GameParamType;

class IntroGameTest : public testing_support::FreshState {
protected:
    // The data folder of this launch: a sub-folder of the test's own when a test plays several games.
    game::RunnerOptions Options() const {
        game::RunnerOptions o = testing_support::TestOptions(data);
        if (!folder.empty()) {
            o.dataDir = data.Path() / folder;
            std::filesystem::create_directories(o.dataDir);
        }
        return o;
    }
    void Launch() {
        runner.reset();
        runner = std::make_unique<game::ScenarioRunner>(Options());
        framework::AppEventsProvider::Action().Subscribe([this](int type, const framework::EventArgs& args) {
            if (type == static_cast<int>(game::GameEvents::TutorialStepFinished))
                steps.push_back(framework::EventArg<std::string>(args, 0));
        });
        ASSERT_TRUE(runner->RunUntilLoaded());
        game = Models::Get<game::GameModel>();
        tutorial = Models::Get<game::TutorialModel>();
        interaction = Models::Get<game::SceneInteractionModel>();
        police = Models::Get<game::BuildingsContainer>()->GetBuilding(1);
    }
    std::string Script(const std::string& lines) {
        std::ostringstream out;
        EXPECT_EQ(runner->RunScript(lines, out), "");
        return out.str();
    }
    int Step() const { return tutorial->IsActive() ? tutorial->Steps()->CurrentStepIndex : -1; }
    // Taps on the middle of the screen until the step is over.
    void TapThrough() {
        const int step = Step();
        for (int i = 0; i < 3 && Step() == step; ++i) Script("tap 540 960\n");
        ASSERT_NE(Step(), step) << "step " << step << " did not end on taps";
    }
    // Frames until the step is over (the city plays on), at most the given seconds.
    void PlayThrough(double seconds) {
        const int step = Step();
        for (int i = 0; i < static_cast<int>(seconds * 60) && Step() == step; ++i) runner->RunFrames(1);
        ASSERT_NE(Step(), step) << "step " << step << " did not end within " << seconds << " s";
    }
    // A new game through the intro's first steps to the one that shows the spawn button.
    void LaunchToSpawnStep() {
        Launch();
        TapThrough();
        TapThrough();
        PlayThrough(2.0);
        PlayThrough(20.0);
        TapThrough();
        ASSERT_EQ(Step(), 5);
    }
    bool Interaction(InteractionFlags flag) const { return interaction->Flags.Has(flag); }
    // A game past its intro.
    void LaunchWithoutIntro() {
        runner.reset();
        runner = std::make_unique<game::ScenarioRunner>(Options());
        ASSERT_TRUE(testing_support::LoadWithoutIntro(*runner));
        game = Models::Get<game::GameModel>();
        tutorial = Models::Get<game::TutorialModel>();
        interaction = Models::Get<game::SceneInteractionModel>();
        police = Models::Get<game::BuildingsContainer>()->GetBuilding(1);
    }
    // Fixed tasks done and claimed in their order until the one with that id is claimed.
    void ClaimTasksUpTo(int id) {
        auto* tasks = Models::Get<game::TaskModel>();
        game->Flags.Set(GameFlag::TaskCards);
        for (int claims = 0; claims < 10 && !tasks->CurrentTasks().empty(); ++claims) {
            game::BaseTaskHandler* task = tasks->CurrentTasks().front();
            const int claimed = task->ID();
            task->Increment(task->NeedCount());
            ASSERT_TRUE(tasks->Claim(claimed));
            runner->RunFrames(1);
            if (claimed == id) return;
        }
        FAIL() << "task " << id << " was never claimed";
    }

    testing_support::TempDir data;
    std::string folder;
    std::unique_ptr<game::ScenarioRunner> runner;
    game::GameModel* game = nullptr;
    game::TutorialModel* tutorial = nullptr;
    game::SceneInteractionModel* interaction = nullptr;
    game::BuildingModel* police = nullptr;
    std::vector<std::string> steps;
};

TEST_F(IntroGameTest, ANewGamePlaysTheIntroToItsEndAndTheNextLaunchRestoresThatCity) {
    Launch();
    ASSERT_EQ(tutorial->Type(), game::TutorialType::Intro);
    ASSERT_EQ(Step(), 0);
    auto* camera = game::GameCamera::Instance();
    EXPECT_NEAR(glm::length(camera->ToWorldPos() - game::IntroTutorialSteps::CAMERA_START), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera->Size(), 1.3f);
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreSceneDrag));
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreUnitSpeedBoost));
    EXPECT_EQ(police->State(), BuildingState::WaitingForMarauders);
    EXPECT_EQ(police->Level(), 1);
    EXPECT_EQ(game->GetParam(T::MaxTaskCards)->Level(), 1);
    EXPECT_EQ(Script("tutorial\n"), "tutorial: Intro step 0 of 11 waits for Tap\n");
    TapThrough();
    TapThrough();

    // Three street marauders run in from node 25 by node 0, fast; the police sound comes at 7.7 s.
    ASSERT_EQ(Step(), 2);
    EXPECT_TRUE(game->Flags.Has(GameFlag::RunFromTutorial));
    PlayThrough(2.0);
    EXPECT_EQ(Step(), 3);
    PlayThrough(20.0);
    ASSERT_EQ(Step(), 4);
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreSceneTaps));
    runner->RunSeconds(8.0);
    auto& player = static_cast<engine::SilentAudioPlayer&>(engine::Audio::Player());
    int police_sounds = 0;
    for (const auto& played : player.Played()) police_sounds += played.clip == "Police" ? 1 : 0;
    EXPECT_EQ(police_sounds, 1);
    EXPECT_EQ(police->State(), BuildingState::WaitingForMarauders) << "the three leave it one short";
    EXPECT_EQ(police->GetProgress(T::BuildingStrength)->CurrentValue(), 3);
    TapThrough();

    // The player sends one more from the base: the HUD's spawn button, while it is the only button.
    ASSERT_EQ(Step(), 5);
    for (GameFlag f : {GameFlag::CurrencyUnlocked, GameFlag::CapacityUnlocked, GameFlag::SpawnUnlocked,
                       GameFlag::ProductionUnlocked})
        EXPECT_TRUE(game->Flags.Has(f));
    EXPECT_FALSE(game->Flags.Has(GameFlag::RunFromTutorial));
    // The street marauders took no place at the base, so their arrivals freed none.
    EXPECT_EQ(runner->Dump()["ui"]["HUD"]["HUD/CapacityButtonHolder/CapacityButton/Value"], "0/3");
    EXPECT_EQ(Script("frames 1\nspawn\n"), "");
    framework::BaseButton::AnyButtonClickedEvent().Raise();
    ASSERT_EQ(Step(), 6);
    EXPECT_NE(camera->FocusTransform(), nullptr) << "the camera follows the marauder";

    // Taps before the delayed tip shows do nothing; once shown, a quick tap lets the city make them sprint.
    Script("tap 540 960\n");
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreUnitSpeedBoost));
    Script("seconds 3\n");
    Script("tap 540 960\ntap 540 960\n");
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreUnitSpeedBoost));
    EXPECT_EQ(Step(), 6);
    PlayThrough(30.0);

    // The spawned marauder takes the building; its first cycle completes at once.
    EXPECT_EQ(police->GetProgress(T::BuildingStrength)->CurrentValue(), 4);
    if (Step() == 7) PlayThrough(1.0);
    ASSERT_EQ(Step(), 8);
    EXPECT_EQ(police->State(), BuildingState::WaitingForMoneyPickup);
    EXPECT_EQ(camera->FocusTransform(), nullptr);
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneDrag));
    TapThrough();
    ASSERT_EQ(Step(), 9);
    EXPECT_TRUE(game->Flags.Has(GameFlag::TaskCards));
    EXPECT_FALSE(log.Contains("already exists")) << "the tasks are handed out once";
    EXPECT_TRUE(game->Flags.Has(GameFlag::ProgressUnlocked));
    // Taps on the building's pickup area while the blocker is up end the tip, and collect nothing.
    const double soft = game->Soft();
    for (int i = 0; i < 3 && Step() == 9; ++i) Script("tap-building 1\n");
    ASSERT_EQ(Step(), 10);
    EXPECT_EQ(game->Soft(), soft);
    EXPECT_EQ(police->State(), BuildingState::WaitingForMoneyPickup);

    // Now the finger is on the pickup button, the only button that takes a click: a tap collects.
    const auto section = runner->Dump()["tutorial"];
    EXPECT_EQ(section["finger"], section["only_button"]);
    EXPECT_NE(section["finger"], nullptr);
    EXPECT_EQ(Script("tutorial\n"), "tutorial: Intro step 10 of 11 waits for Action FirstBuildingMoneyPickedUpComplete\n");
    Script("tap-building 1\n");
    EXPECT_GT(game->Soft(), soft);
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_TRUE(game->Flags.Has(GameFlag::TutorialFinished));
    // The double-income and daily-reward buttons come back for the rest of this first session.
    for (const char* button : {"HUD/DoubleIncomeHolder/DoubleIncomeButton", "HUD/DailyRewardsButtonHolder/DailyRewardsButton"})
        EXPECT_TRUE(runner->Dump()["buttons"]["HUD"].contains(button)) << button;
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneTaps));
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneDrag));
    auto* buildings = Models::Get<game::BuildingsContainer>();
    EXPECT_EQ(buildings->GetBuilding(2)->State(), BuildingState::NotBuilt);
    EXPECT_EQ(buildings->GetBuilding(3)->State(), BuildingState::NotBuilt);
    std::vector<std::string> expected;
    for (int i = 0; i <= 10; ++i) expected.push_back("intro-" + std::to_string(i));
    EXPECT_EQ(steps, expected);
    const auto dump = runner->Dump()["tutorial"];
    EXPECT_EQ(dump["active"], false);
    EXPECT_EQ(dump["scenario"], "None");
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

    // Saved at once at the end: closing the game now and starting again restores the city, without a tutorial.
    Script("quit\n");
    steps.clear();
    Launch();
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_TRUE(steps.empty());
    EXPECT_TRUE(game->Flags.Has(GameFlag::TutorialFinished));
    EXPECT_TRUE(game->Flags.Has(GameFlag::SpawnUnlocked));
    EXPECT_TRUE(police->IsUnlocked());
    EXPECT_EQ(Models::Get<game::BuildingsContainer>()->GetBuilding(2)->State(), BuildingState::NotBuilt);
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneDrag));
}

TEST_F(IntroGameTest, CityTapsMakeMaraudersSprintAfterTheIntroWhetherOrNotItsSprintTipWasTappedAway) {
    for (const bool tappedAway : {true, false}) {
        SCOPED_TRACE(tappedAway);
        folder = tappedAway ? "tapped" : "untapped";
        LaunchToSpawnStep();
        // Highlighted, the button stands on the HUD's overlay layer; it takes presses once a marauder is made.
        Script("seconds 2\npress HUDOverlayContainer/SpawnButtonHolder/SpawnButton\n");
        ASSERT_EQ(Step(), 6);
        if (tappedAway) Script("seconds 3.5\ntap 540 960\ntap 540 960\n");  // the first one ends the typing
        EXPECT_EQ(Interaction(InteractionFlags::IgnoreUnitSpeedBoost), !tappedAway);
        PlayThrough(30.0);
        if (Step() == 7) PlayThrough(1.0);
        TapThrough();
        TapThrough();
        ASSERT_EQ(Step(), 10);
        Script("tap-building 1\n");
        ASSERT_FALSE(tutorial->IsActive());
        EXPECT_FALSE(Interaction(InteractionFlags::IgnoreUnitSpeedBoost));
        Script("quit\n");
    }
}

TEST_F(IntroGameTest, AnIntroBrokenOffByClosingTheGameStartsOverInANewGame) {
    Launch();
    TapThrough();
    TapThrough();
    PlayThrough(2.0);
    PlayThrough(20.0);
    ASSERT_EQ(Step(), 4);
    runner->RunSeconds(4.0);  // a periodic save or two happen meanwhile
    Script("quit\n");

    steps.clear();
    Launch();
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(steps, std::vector<std::string>{"intro-0"});
    EXPECT_FALSE(game->Flags.Has(GameFlag::TutorialFinished));
    EXPECT_FALSE(game->Flags.Has(GameFlag::RunFromTutorial));
    EXPECT_EQ(police->GetProgress(T::BuildingStrength)->CurrentValue(), 0) << "the city of the broken intro is not restored";
    EXPECT_TRUE(Models::Get<game::UnitsContainer>()->GetUnits().empty());
}

TEST_F(IntroGameTest, AFollowUpTutorialBrokenOffByClosingTheGameIsNotResumed) {
    runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
    ASSERT_TRUE(testing_support::LoadWithoutIntro(*runner));
    auto* model = Models::Get<game::TutorialModel>();
    model->StartTutorial(game::TutorialType::ClaimReward, 0);
    ASSERT_TRUE(model->IsActive());
    Script("seconds 4\nquit\n");  // the periodic save runs while the claim tutorial blocks the city

    Launch();
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_TRUE(steps.empty());
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneTaps));
    EXPECT_TRUE(game->Flags.Has(GameFlag::TutorialFinished));
}

TEST_F(IntroGameTest, AFollowUpBrokenOffByClosingTheGameKeepsWhatItUnlocksOnItsWay) {
    // The building upgrades unlock the helicopter only at their last step, the card upgrade the cards and
    // the store after the first card: closing the game before then must not take them away for good.
    const struct {
        int task;
        game::TutorialType type;
        std::vector<GameFlag> unlocks;
    } cases[] = {{4, game::TutorialType::BuildingUpgrades, {GameFlag::UpgradeMaraudersUnlocked, GameFlag::HelicopterUnlocked}},
                 {6, game::TutorialType::UpgradeCharacter, {GameFlag::CardsUnlocked, GameFlag::StoreUnlocked}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.task);
        folder = std::to_string(c.task);
        LaunchWithoutIntro();
        ClaimTasksUpTo(c.task);
        ASSERT_TRUE(tutorial->IsActive());
        ASSERT_EQ(tutorial->Type(), c.type);
        EXPECT_EQ(Step(), 0);
        EXPECT_FALSE(game->Flags.Has(c.unlocks.back())) << "not yet unlocked at the first step";
        Script("save\nquit\n");

        Launch();
        EXPECT_FALSE(tutorial->IsActive()) << "not resumed";
        for (GameFlag flag : c.unlocks) EXPECT_TRUE(game->Flags.Has(flag)) << framework::EnumTools::Name(flag);
        Script("save\nquit\n");
    }
    // Nothing is unlocked for a follow-up whose task was not claimed.
    folder = "3";
    LaunchWithoutIntro();
    ClaimTasksUpTo(3);
    Script("save\nquit\n");
    Launch();
    for (GameFlag flag : {GameFlag::HelicopterUnlocked, GameFlag::CardsUnlocked, GameFlag::StoreUnlocked})
        EXPECT_FALSE(game->Flags.Has(flag)) << framework::EnumTools::Name(flag);
}

TEST_F(IntroGameTest, TheFirstClaimsLastStepAlwaysLetsThePlayerOnWhetherOrNotTheLevelIsPaid) {
    // The window opens on the level's price, greyed when the player cannot pay it: the step then has the
    // window show its ad offer, which takes the press the step waits for. Either press frees the window.
    const struct {
        const char* name;
        double short_by;  // soft below the level's price; 0: the level is paid
        bool ad;
    } cases[] = {{"paid", 0.0, false}, {"short", 1.0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder = c.name;
        LaunchWithoutIntro();
        Script("give soft 1000\nbuy 1\n");
        police->AddMarauder(police->ParamValue(T::BuildingStrength));
        police->Upgrade(2);
        runner->RunFrames(2);
        const double price = police->ParamValue(T::BuildingUpgradePrice);
        game->GetParam(T::Soft, true)->SetValue(c.short_by > 0 ? price - c.short_by : price);
        tutorial->StartTutorial(game::TutorialType::ClaimReward, 5);
        ASSERT_EQ(Step(), 5);
        for (int i = 0; i < 3 && Step() == 5; ++i) Script("tap-building 1\nframes 2\n");
        ASSERT_EQ(Step(), 6);
        game->GetParam(T::Soft, true)->SetValue(c.short_by > 0 ? price - c.short_by : price);  // a tap collected
        Script("frames 30\n");  // the window's show
        const auto section = runner->Dump()["tutorial"];
        EXPECT_EQ(section["finger"], "BuildingInfoWindow/Window/UpgradeButton");
        EXPECT_EQ(section["only_button"], section["finger"]);
        const auto text = runner->Dump()["ui"]["BuildingInfoWindow"]["BuildingInfoWindow/Window/UpgradeButton/Text"];
        EXPECT_EQ(text.get<std::string>().find("<sprite name=Ad>") == 0, c.ad) << text;

        const auto buttons = runner->Dump()["buttons"]["BuildingInfoWindow"];
        EXPECT_EQ(buttons["BuildingInfoWindow/Window/UpgradeButton"], true);
        EXPECT_EQ(buttons["BuildingInfoWindow/Window/CloseButton"], false);
        Script("press BuildingInfoWindow/CloseButton\nframes 2\n");
        EXPECT_EQ(Step(), 6) << "only the upgrade button takes the press";
        const int level = police->Level();
        Script("press BuildingInfoWindow/UpgradeButton\nframes 2\n");
        EXPECT_EQ(runner->Dump()["tutorial"]["only_button"], nullptr);
        if (c.ad)
            EXPECT_EQ(runner->Dump()["ads"]["pending"], "Upgrade");
        else
            EXPECT_EQ(police->Level(), level + 1);
        Script("press BuildingInfoWindow/CloseButton\nframes 2\n");
        EXPECT_FALSE(tutorial->IsActive());
        Script("quit\n");
    }
}

TEST_F(IntroGameTest, TheFirstClaimKeepsItsFingerOnTheBuildingUntilItsWindowOpens) {
    LaunchWithoutIntro();
    Script("give soft 1000\nbuy 1\n");
    police->AddMarauder(police->ParamValue(T::BuildingStrength));
    police->GetProgress(T::BuildingCycleDelay)->SetValue(police->GetProgress(T::BuildingCycleDelay)->TargetValue());
    runner->RunFrames(2);
    ASSERT_EQ(police->State(), BuildingState::WaitingForMoneyPickup);
    tutorial->StartTutorial(game::TutorialType::ClaimReward, 5);
    ASSERT_EQ(Step(), 5);
    const double soft = game->Soft();
    // The first tap only collects the income that waited: the step still waits, and still points.
    Script("tap-building 1\nframes 2\n");
    EXPECT_GT(game->Soft(), soft);
    ASSERT_EQ(Step(), 5);
    EXPECT_NE(runner->Dump()["tutorial"]["finger"], nullptr) << "the player is left without a guide";
    Script("tap-building 1\nframes 2\n");
    EXPECT_EQ(Step(), 6);
}

TEST_F(IntroGameTest, TheIntrosLastStepBringsTheFirstBuildingIntoViewBeforePointingAtIt) {
    LaunchToSpawnStep();
    Script("seconds 2\npress HUDOverlayContainer/SpawnButtonHolder/SpawnButton\n");
    PlayThrough(30.0);
    if (Step() == 7) PlayThrough(1.0);
    TapThrough();
    ASSERT_EQ(Step(), 9);
    // The player drags the city so the building goes up under the top bar.
    Script("drag 540 900 540 1700 20\n");
    TapThrough();
    ASSERT_EQ(Step(), 10);
    Script("seconds 1\n");
    const auto* button = police->View()->UI()->PickupButton()->gameObject().GetComponent<engine::RectTransform>();
    const glm::vec2 at = button->ScreenCenter();
    // Between the side buttons and the left edge, below the task cards and above the marauder buttons.
    EXPECT_NEAR(at.x, 540.0f, 250.0f);
    EXPECT_GT(at.y, 400.0f);
    EXPECT_LT(at.y, 1400.0f) << "the building stays where the top bar covers it";
    const auto* finger = game::TutorialFinger::CurrentFinger();
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->FollowsOnScreen()) << "a finger inside the city's widgets draws under the HUD";
}

TEST_F(IntroGameTest, TheTasksStartTheFollowUpTutorials) {
    runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
    ASSERT_TRUE(testing_support::LoadWithoutIntro(*runner));
    auto* model = Models::Get<game::TutorialModel>();
    auto* tasks = Models::Get<game::TaskModel>();
    auto* game = Models::Get<game::GameModel>();
    game->Flags.Set(GameFlag::TaskCards);
    ASSERT_FALSE(tasks->CurrentTasks().empty());
    // Task 1 completing asks for the claim tutorial; claims of tasks 4 and 6 run theirs as follow-ups.
    std::vector<std::pair<int, game::TutorialType>> started;
    const game::TutorialStepsBase* last = nullptr;
    auto note = [&](int id) {
        if (model->Steps() == last) return;
        last = model->Steps();
        started.emplace_back(id, model->Type());
    };
    for (int claims = 0; claims < 6 && !tasks->CurrentTasks().empty(); ++claims) {
        game::BaseTaskHandler* task = tasks->CurrentTasks().front();
        const int id = task->ID();
        task->Increment(task->NeedCount());
        note(id);
        ASSERT_TRUE(tasks->Claim(id));
        note(id);
        runner->RunFrames(1);
    }
    const std::vector<std::pair<int, game::TutorialType>> expected{{1, game::TutorialType::ClaimReward},
                                                                   {4, game::TutorialType::BuildingUpgrades},
                                                                   {6, game::TutorialType::UpgradeCharacter}};
    EXPECT_EQ(started, expected);
}

// A step that closes the windows and then points into the improvements window keeps it, even when the
// player had it open (stacked) before the step began; the other stacked windows close.
TEST_F(IntroGameTest, ClosingTheWindowsKeepsTheWindowTheStepPointsInto) {
    runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
    ASSERT_TRUE(testing_support::LoadWithoutIntro(*runner));
    auto* cards = framework::GameUI::Get<game::CardsWindow>();
    auto* upgrades = framework::GameUI::Get<game::UpgradeBuildingsWindow>();
    ASSERT_TRUE(cards && upgrades);
    cards->Open();
    upgrades->Open();
    runner->RunFrames(2);
    ASSERT_TRUE(upgrades->AddToOpenedStack());
    ASSERT_TRUE(upgrades->IsOpened());
    Models::Get<game::TutorialModel>()->StartTutorial(game::TutorialType::BuildingUpgrades, 2);
    runner->RunFrames(30);
    EXPECT_TRUE(upgrades->IsOpened());
    EXPECT_FALSE(cards->IsOpened());
}

TEST_F(IntroGameTest, TheRunnerReportsTheTutorialAndRefusesBadLines) {
    std::ostringstream out;
    {
        game::ScenarioRunner early(testing_support::TestOptions(data));
        EXPECT_EQ(early.RunScript("tutorial\n", out),
                  "line 1: the tutorial model does not exist yet (run frames or until-loaded first)");
        EXPECT_EQ(early.FailureExitCode(), 2);
        EXPECT_EQ(early.RunScript("tutorial now\n", out), "line 1: tutorial takes no arguments");
    }
    Launch();
    const auto section = runner->Dump()["tutorial"];
    EXPECT_EQ(section["active"], true);
    EXPECT_EQ(section["scenario"], "Intro");
    EXPECT_EQ(section["step"], 0);
    EXPECT_EQ(section["steps"], 11);
    EXPECT_EQ(section["waiting"], (engine::Json{{"condition", "Tap"}, {"param", nullptr}}));
    EXPECT_EQ(section["tip"]["text"], "This police station is in your way. Let's take it!");
    EXPECT_EQ(section["tip"]["typing"], true);
    EXPECT_EQ(section["blocker"], false);
    EXPECT_EQ(section["finger"], nullptr);
    Script("seconds 3\n");
    EXPECT_EQ(runner->Dump()["ui"]["TutorialWindow"]["TutorialWindow/Tips/TipText"], section["tip"]["text"]);
    EXPECT_EQ(runner->Dump()["ui"]["TutorialWindow"]["TutorialWindow/Tips/TapText"], "Tap");
}

}  // namespace
