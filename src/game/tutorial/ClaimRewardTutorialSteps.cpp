#include "game/tutorial/ClaimRewardTutorialSteps.h"

#include "game/tutorial/TutorialTargets.h"

namespace game {

using Result = TutorialStepResult;
namespace targets = tutorial_targets;

ClaimRewardTutorialSteps::ClaimRewardTutorialSteps() {
    RegisterTutorialSteps({
        [this] { return AnnounceTask(); },
        [this] { return OpenClaimWindow(); },
        [this] { return Claim(); },
        [this] { return ShowReward(); },
        [this] { return ShowNextTask(); },
        [this] { return OpenBuildingWindow(); },
        [this] { return Upgrade(); },
    });
}

Result ClaimRewardTutorialSteps::AnnounceTask() {
    CloseAllWindows();
    BlockerOn();
    ShowTip("claim_reward_step_1");
    return Result::Tap();
}

Result ClaimRewardTutorialSteps::OpenClaimWindow() {
    // A player who opened the claim window already goes straight on.
    if (targets::IsClaimWindowOpened()) return Result::GoToNextStep();
    framework::BaseButton* claim = targets::ActiveTaskCardClaimButton();
    FingerOn(claim, "claim button of the task card");
    OnlyButton(claim);
    return Result::OnEvent(GameEvents::FirstOpenReceiveRewardWindow);
}

Result ClaimRewardTutorialSteps::Claim() {
    CloseAllWindows();
    framework::BaseButton* get = targets::ClaimWindowGetButton();
    FingerOn(get, "get button of the claim window");
    OnlyButton(get);
    return Result::OnEvent(GameEvents::FirstReceiveReward);
}

Result ClaimRewardTutorialSteps::ShowReward() {
    BlockerOn();
    ShowTip("claim_reward_step_2");
    return Result::Tap();
}

Result ClaimRewardTutorialSteps::ShowNextTask() {
    BlockerOn();
    ShowTip("claim_reward_step_3");
    targets::RedrawActiveTaskCard();
    return Result::Tap();
}

Result ClaimRewardTutorialSteps::OpenBuildingWindow() {
    BlockerOffTapsOn();
    if (targets::IsBuildingWindowOpened()) return Result::GoToNextStep();
    // The first tap may only collect the income that waits: the finger stays until the window opens.
    KeepFingerOn(targets::PickupButton(Building(1)), "pickup button of building 1", PICKUP_FINGER_OFFSET);
    return Result::OnEvent(GameEvents::FirstOpenBuildingInfo);
}

Result ClaimRewardTutorialSteps::Upgrade() {
    SetInteraction(InteractionFlags::IgnoreSceneTaps, false);
    framework::BaseButton* upgrade = targets::BuildingWindowUpgradeButton();
    FingerOn(upgrade, "upgrade button of the building window");
    // A level the player cannot pay shows greyed at first; the window's ad offer takes its place, so the
    // player can always go on.
    OnlyUsableButton(targets::BuildingWindowUpgradeButton, targets::RedrawBuildingWindow);
    return Result::OnEvent(GameEvents::FirstCloseBuildingUpgrade);
}

void ClaimRewardTutorialSteps::FinishTutorial() {
    ClearOverlay();
    TutorialStepsBase::FinishTutorial();
    SaveNow();
}

}  // namespace game
