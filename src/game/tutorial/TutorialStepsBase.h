#pragma once
// The base of the tutorial scenarios: a fixed list of step functions run one at a time. Each step clears the
// overlay, does its actions and says what ends it; a step that says GoToNextStep is passed at once.
#include <any>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Tween.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseUI.h"
#include "game/input/SceneInteractionModel.h"
#include "game/tutorial/TutorialNextStepCondition.h"

namespace game {

class BuildingModel;
class BuildingsContainer;
class GameModel;
class TutorialWindow;
class UnitsContainer;

class TutorialStepsBase {
public:
    using StepFunction = std::function<TutorialStepResult()>;

    // Takes its links from the registries.
    TutorialStepsBase();
    virtual ~TutorialStepsBase();
    TutorialStepsBase(const TutorialStepsBase&) = delete;
    TutorialStepsBase& operator=(const TutorialStepsBase&) = delete;

    // A short name of the scenario, the first part of its step texts ("intro-3").
    virtual std::string TokenPrefix() const = 0;
    // Scene taps and drags back on, the overlay closed; scenarios add their own ending.
    virtual void FinishTutorial();

    void RegisterTutorialSteps(std::vector<StepFunction> steps);
    void StartStep(int index);
    bool IsLastStep() const { return CurrentStepIndex + 1 == StepCount(); }
    bool LastStepIsJustStarted() const;
    int StepCount() const { return static_cast<int>(_steps.size()); }
    // Every window of the stack but the HUD; windows outside the stack stay open.
    void CloseAllWindows();
    // Each frame while the step waits: a step's only button that takes no presses never holds the player.
    void UpdateStep();

    int CurrentStepIndex = -1;
    TutorialNextStepCondition NextStepCondition = TutorialNextStepCondition::None;
    std::any NextStepConditionParam;
    std::int64_t LastStepStartFrame = -1;

    GameModel* Game = nullptr;
    SceneInteractionModel* SceneInteraction = nullptr;
    BuildingsContainer* Buildings = nullptr;
    UnitsContainer* Units = nullptr;
    framework::BaseUI* Hud = nullptr;
    game::TutorialWindow* TutorialWindow = nullptr;

protected:
    // The terms of the scenario tables.
    void ShowTip(const std::string& token);
    // The touch blocker shown and scene taps off, or hidden and taps on.
    void BlockerOn();
    void BlockerOffTapsOn();
    void SetInteraction(InteractionFlags flag, bool on);
    // The finger on the button; what names it in the warning when it is missing.
    void FingerOn(framework::BaseButton* button, const std::string& what, glm::vec2 offset = glm::vec2(0.0f));
    // Clicks go to this button only, until it is clicked once.
    static void OnlyButton(framework::BaseButton* button);
    // The same for a button its screen may grey (a price the player cannot pay), found afresh each frame:
    // while it is greyed the remedy (when given, run once) may make it take presses, and while it still takes
    // none the other buttons are free.
    void OnlyUsableButton(std::function<framework::BaseButton*()> find, std::function<void()> whenGreyed = nullptr);
    // The finger on the button for the whole step: a click that does not end the step (a tap that only
    // collects income) brings it back.
    void KeepFingerOn(framework::BaseButton* button, const std::string& what, glm::vec2 offset = glm::vec2(0.0f));
    // Tips, fingers, arrow and blocker off.
    void ClearOverlay();
    // A step action that happens later, unless the scenario is gone by then.
    void After(float seconds, std::function<void()> action);
    BuildingModel* Building(int id) const;
    static void SaveNow();

private:
    std::vector<StepFunction> _steps;
    std::vector<engine::TweenHandle> _delayed;
    // How the running step finds its only button, and its remedy for a greyed one.
    std::function<framework::BaseButton*()> _findOnly;
    std::function<void()> _whenGreyed;
    bool _lockSuspended = false;
    framework::BaseButton* _keptFinger = nullptr;
    glm::vec2 _keptFingerOffset{0.0f};
};

}  // namespace game
