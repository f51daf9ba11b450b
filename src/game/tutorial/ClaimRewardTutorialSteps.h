#pragma once
// The first task claim: from the completed task card to the claim window's get button, then on to the first
// building's window and its upgrade button.
#include <glm/glm.hpp>

#include "game/tutorial/TutorialStepsBase.h"

namespace game {

class ClaimRewardTutorialSteps : public TutorialStepsBase {
public:
    static constexpr glm::vec2 PICKUP_FINGER_OFFSET{-20.0f, -8.5f};

    ClaimRewardTutorialSteps();
    std::string TokenPrefix() const override { return "claim_reward"; }
    void FinishTutorial() override;

private:
    TutorialStepResult AnnounceTask();
    TutorialStepResult OpenClaimWindow();
    TutorialStepResult Claim();
    TutorialStepResult ShowReward();
    TutorialStepResult ShowNextTask();
    TutorialStepResult OpenBuildingWindow();
    TutorialStepResult Upgrade();
};

}  // namespace game
