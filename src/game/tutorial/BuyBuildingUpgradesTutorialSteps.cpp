/*
 * Leads the player through a tip, the HUD button for upgrades and the auto-collect purchase, one
 * registered step after another. Each step sets up the overlay and returns the tap or game event
 * that ends it. Announce blocks scene drag and BuyAutoCollect lifts the block, so the steps rely
 * on running in order.
 */
#include "game/tutorial/BuyBuildingUpgradesTutorialSteps.h"

#include "game/core/GameModel.h"
#include "game/tutorial/TutorialTargets.h"

namespace game {

using Result = TutorialStepResult;
namespace targets = tutorial_targets;

BuyBuildingUpgradesTutorialSteps::BuyBuildingUpgradesTutorialSteps() {
    RegisterTutorialSteps({
        [this] { return Announce(); },
        [this] { return OpenUpgrades(); },
        [this] { return BuyAutoCollect(); },
    });
}

Result BuyBuildingUpgradesTutorialSteps::Announce() {
    SetInteraction(InteractionFlags::IgnoreSceneDrag, true);
    CloseAllWindows();
    if (Game) Game->Flags.Set(UNLOCKS[0]);
    BlockerOn();
    ShowTip("buy_building_upgrades_step1");
    return Result::Tap();
}

Result BuyBuildingUpgradesTutorialSteps::OpenUpgrades() {
    CloseAllWindows();
    targets::Highlight("UpgradeMaraudersButton");
    framework::BaseButton* upgrades = targets::HudElementButton("UpgradeMaraudersButton");
    FingerOn(upgrades, "HUD improvements button");
    OnlyButton(upgrades);
    // Waits for the window's event, so the press alone does not end the step.
    return Result::OnEvent(GameEvents::FirstOpenBuildingUpgradeWindow);
}

Result BuyBuildingUpgradesTutorialSteps::BuyAutoCollect() {
    CloseAllWindows();
    SetInteraction(InteractionFlags::IgnoreSceneDrag, false);
    SetInteraction(InteractionFlags::IgnoreSceneTaps, false);
    targets::UndoHighlight();
    framework::BaseButton* police = targets::PoliceUpgradeButton();
    FingerOn(police, "auto-collect button of building 1");
    // Greyed while the player cannot pay: the window can then still be closed.
    OnlyUsableButton(targets::PoliceUpgradeButton);
    // Set as the step starts, not once the purchase is made.
    if (Game) Game->Flags.Set(UNLOCKS[1]);
    return Result::OnEvent(GameEvents::FirstBuyAutoCollect);
}

void BuyBuildingUpgradesTutorialSteps::FinishTutorial() {
    TutorialStepsBase::FinishTutorial();
    ClearOverlay();
    // Saved last, after the base class has finished and the overlay is cleared.
    SaveNow();
}

}  // namespace game
