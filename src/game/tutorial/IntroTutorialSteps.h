#pragma once
// The intro of a new game: the first building is taken by three marauders running in from the street, the
// player sends one more from the base, collects the first income and meets the tasks.
#include <glm/glm.hpp>

#include "game/tutorial/TutorialStepsBase.h"

namespace game {

class IntroTutorialSteps : public TutorialStepsBase {
public:
    // The ground point the camera starts on and its size there.
    static constexpr glm::vec3 CAMERA_START{-1.12f, 0.0f, 1.6f};
    static constexpr float CAMERA_START_SIZE = 1.3f;
    static constexpr float MAP_ZOOM = 1.5f;
    // The three street marauders: where each appears and when, and the road they run in on.
    static constexpr glm::vec3 MARAUDER_POSITIONS[3] = {{0.02f, 0.0f, 1.45f}, {0.5f, 0.0f, 2.3f}, {-0.02f, 0.0f, 3.2f}};
    static constexpr float MARAUDER_DELAYS[3] = {0.0f, 0.5f, 1.0f};
    static constexpr int MARAUDER_FROM_NODE = 25;
    static constexpr int MARAUDER_TO_NODE = 0;
    static constexpr float POLICE_SOUND_DELAY = 7.7f;
    static constexpr float SPRINT_TIP_DELAY = 3.0f;
    static constexpr glm::vec2 SPRINT_TIP_FINGER{0.0f, -300.0f};

    IntroTutorialSteps();
    std::string TokenPrefix() const override { return "intro"; }
    void FinishTutorial() override;

private:
    TutorialStepResult ShowBuilding();
    TutorialStepResult ShowMarauders();
    TutorialStepResult RunMarauders();
    TutorialStepResult WaitFirstArrival();
    TutorialStepResult AskForMore();
    TutorialStepResult PressSpawn();
    TutorialStepResult FollowMarauder();
    TutorialStepResult CompleteCycle();
    TutorialStepResult ShowIncome();
    TutorialStepResult ShowTasks();
    TutorialStepResult PickupIncome();
};

}  // namespace game
