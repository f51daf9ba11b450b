/*
 * Plays the opening tutorial as eleven steps, run in the order registered. Each step sets up
 * camera, overlay or game state as needed, then returns what ends it: a tap, a game event, a
 * button press or nothing to wait for. Some state spans steps and is undone by a later one: the
 * scene-drag block holds until ShowIncome, RunFromTutorial lasts from RunMarauders to PressSpawn,
 * and the camera's follow from FollowMarauder to ShowIncome. FinishTutorial lifts the sprint
 * block, sets the flags for what comes after the intro and saves.
 */
#include "game/tutorial/IntroTutorialSteps.h"

#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/GameSounds.h"
#include "game/input/GameCamera.h"
#include "game/meta/OrdersModel.h"
#include "game/tutorial/TutorialTargets.h"
#include "game/tutorial/TutorialWindow.h"
#include "game/units/UnitsContainer.h"
#include "game/views/BuildingView.h"
#include "game/views/UnitView.h"

namespace game {

using Result = TutorialStepResult;
using F = GameFlag;
namespace targets = tutorial_targets;

IntroTutorialSteps::IntroTutorialSteps() {
    // The lambdas hold this, so the object must stay at one address; TutorialModel keeps it behind
    // a unique_ptr.
    RegisterTutorialSteps({
        [this] { return ShowBuilding(); },
        [this] { return ShowMarauders(); },
        [this] { return RunMarauders(); },
        [this] { return WaitFirstArrival(); },
        [this] { return AskForMore(); },
        [this] { return PressSpawn(); },
        [this] { return FollowMarauder(); },
        [this] { return CompleteCycle(); },
        [this] { return ShowIncome(); },
        [this] { return ShowTasks(); },
        [this] { return PickupIncome(); },
    });
}

Result IntroTutorialSteps::ShowBuilding() {
    SetInteraction(InteractionFlags::IgnoreSceneDrag, true);
    // Stays on until FinishTutorial, unless the player taps away the sprint tip of FollowMarauder
    // first.
    SetInteraction(InteractionFlags::IgnoreUnitSpeedBoost, true);
    if (auto* camera = GameCamera::Instance()) {
        camera->Focus(CAMERA_START, false, false);
        camera->SetSize(CAMERA_START_SIZE);
    }
    targets::HideAllForTutorial();
    ShowTip("intro_tutorial_step_1");
    BuildingModel* first = Building(1);
    if (first) {
        first->SetState(BuildingState::WaitingForMarauders);
        first->UpgradeLevel(1);
    }
    if (Game) Game->GetParam(GameParamType::MaxTaskCards, true)->SetLevel(1);
    if (auto* orders = framework::Models::Get<OrdersModel>()) orders->OnBuildingBuilt(first);
    return Result::Tap();
}

Result IntroTutorialSteps::ShowMarauders() {
    ShowTip("intro_tutorial_step_2");
    return Result::Tap();
}

Result IntroTutorialSteps::RunMarauders() {
    if (Game) Game->Flags.Set(F::RunFromTutorial);
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 position = MARAUDER_POSITIONS[i];
        // The position is copied because the callback can run after the loop has ended. For i = 1
        // it spawns at (0.5, 0, 2.3) after a delay of 0.5.
        After(MARAUDER_DELAYS[i], [this, position] {
            if (Game) Game->TutorSpawnMarauders(position, MARAUDER_FROM_NODE, MARAUDER_TO_NODE);
        });
    }
    After(POLICE_SOUND_DELAY, [] {
        if (auto* sounds = GameSounds::Instance()) sounds->PlaySound(GameSoundType::Police);
    });
    return Result::OnEvent(GameEvents::TutorialMarauderSpawned);
}

// Changes nothing on screen; FollowMarauder later waits for the same event type.
Result IntroTutorialSteps::WaitFirstArrival() { return Result::OnEvent(GameEvents::TutorialMarauderMoved); }

Result IntroTutorialSteps::AskForMore() {
    if (auto* camera = GameCamera::Instance()) camera->ClearTransformFocus();
    BlockerOn();
    ShowTip("intro_tutorial_step_3");
    return Result::Tap();
}

Result IntroTutorialSteps::PressSpawn() {
    CloseAllWindows();
    // The HUD flags are set before the spawn button is looked up and pointed at.
    if (Game)
        for (F flag : {F::CurrencyUnlocked, F::CapacityUnlocked, F::SpawnUnlocked, F::ProductionUnlocked})
            Game->Flags.Set(flag);
    targets::Highlight("SpawnButton");
    // Cleared before the player can press, so the marauder sent by that press is not spawned under
    // the tutorial's flag.
    if (Game) Game->Flags.Clear(F::RunFromTutorial);
    framework::BaseButton* spawn = targets::HudElementButton("SpawnButton");
    FingerOn(spawn, "HUD spawn button");
    // PressedButton ends the step on a click of whichever button raises the shared event, so this
    // lock is what ties it to the spawn button.
    OnlyButton(spawn);
    return Result::PressedButton();
}

Result IntroTutorialSteps::FollowMarauder() {
    targets::UndoHighlight();
    BlockerOn();
    // While this delayed tip plays, a quick tap makes TutorialModel finish its text or hide it,
    // and hiding it also lifts the sprint block.
    if (TutorialWindow) TutorialWindow->ShowTipWithDelay("intro_tutorial_step_4", SPRINT_TIP_DELAY, SPRINT_TIP_FINGER);
    if (auto* camera = GameCamera::Instance()) {
        // With no units, or no view on the first one, only the map focus below applies.
        if (Units && !Units->GetUnits().empty())
            if (UnitView* view = Units->GetUnits().front()->View()) camera->FocusToTransform(&view->transform());
        camera->FocusToMap(MAP_ZOOM);
    }
    return Result::OnEvent(GameEvents::TutorialMarauderMoved);
}

Result IntroTutorialSteps::CompleteCycle() {
    BuildingModel* first = Building(1);
    // Income that already waits will not complete a cycle again: nothing is left to wait for.
    if (first && first->State() == BuildingState::WaitingForMoneyPickup) return Result::GoToNextStep();
    // Sets the cycle's progress to its target instead of making the player sit through the delay.
    if (first)
        if (GameProgress* cycle = first->GetProgress(GameParamType::BuildingCycleDelay))
            cycle->SetValue(cycle->TargetValue());
    return Result::OnEvent(GameEvents::FirstBuildingMoneyPickedUp);
}

Result IntroTutorialSteps::ShowIncome() {
    BlockerOn();
    ShowTip("intro_tutorial_step_5");
    if (auto* camera = GameCamera::Instance()) camera->ClearTransformFocus();
    SetInteraction(InteractionFlags::IgnoreSceneDrag, false);
    return Result::Tap();
}

Result IntroTutorialSteps::ShowTasks() {
    BlockerOn();
    ShowTip("intro_tutorial_step_6");
    // ShowIncome has lifted this already; repeating it covers a tutorial started directly at this
    // step.
    SetInteraction(InteractionFlags::IgnoreSceneDrag, false);
    if (Game) {
        // Both flags are set first, so the card, slider and task calls below find them on.
        Game->Flags.Set(F::TaskCards);
        Game->Flags.Set(F::ProgressUnlocked);
    }
    targets::ActivateTaskCards();
    targets::UpdateProgressSlider();
    targets::RunTasks();
    return Result::Tap();
}

Result IntroTutorialSteps::PickupIncome() {
    CloseAllWindows();
    // The player may have dragged the city: the building comes into view before the finger points at it.
    if (BuildingModel* first = Building(1); first && first->View())
        if (auto* camera = GameCamera::Instance()) camera->Focus(first->View()->PositionWithAssetOffset(), true, false);
    framework::BaseButton* pickup = targets::PickupButton(Building(1));
    FingerOn(pickup, "pickup button of building 1");
    OnlyButton(pickup);
    // This is the event for the completed pickup, not the one CompleteCycle waited for.
    return Result::OnEvent(GameEvents::FirstBuildingMoneyPickedUpComplete);
}

void IntroTutorialSteps::FinishTutorial() {
    TutorialStepsBase::FinishTutorial();
    // The sprint tip may never have been shown or tapped away (the marauder got there first): city taps make
    // marauders sprint from now on all the same.
    SetInteraction(InteractionFlags::IgnoreUnitSpeedBoost, false);
    if (Game) {
        Game->Flags.Set(F::TutorialFinished);
        // The intro ends on the first income picked up: from here the game offers to double it, and the
        // first daily reward is waiting.
        Game->Flags.Set(F::DoubleIncomeButton);
        Game->Flags.Set(F::DailyRewardUnlocked);
    }
    ClearOverlay();
    // Buildings 2 and 3 become NotBuilt only now, before SaveNow, so the save is made with their
    // new state and the flags above.
    for (int id : {2, 3})
        if (BuildingModel* b = Building(id)) b->SetState(BuildingState::NotBuilt);
    SaveNow();
}

}  // namespace game
