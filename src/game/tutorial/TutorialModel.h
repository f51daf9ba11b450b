#pragma once
// Starts tutorials and moves them on: while one runs it listens to the app events, button clicks, windows
// opening and closing and taps, and ends the running step when its condition is met.
#include <memory>
#include <optional>
#include <vector>

#include "engine/Event.h"
#include "framework/model/BaseModel.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/ui/BaseUI.h"
#include "game/tutorial/TutorialStepsBase.h"
#include "game/tutorial/TutorialType.h"

namespace game {

class GameModel;
class TutorialWindow;

class TutorialModel : public framework::BaseModel {
public:
    static constexpr float TAP_TIME = 0.5f;

    ~TutorialModel() override;

    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    // A type without a scenario is ignored. A tutorial that runs is replaced.
    void StartTutorial(TutorialType type, int step = 0);
    // The same with a scenario made by the caller.
    void StartTutorial(std::unique_ptr<TutorialStepsBase> steps, TutorialType type, int step = 0);
    // Ends the running step as if its condition were met.
    void FinishStep();

    bool IsActive() const { return _isActive; }
    TutorialType Type() const { return _type; }
    // The scenario that runs, or the one that ran last; none before the first start.
    TutorialStepsBase* Steps() const { return _steps.get(); }

private:
    static std::unique_ptr<TutorialStepsBase> MakeSteps(TutorialType type);
    void KeepUnlocksOfBrokenOffTutorials();
    void Subscribe();
    void Unsubscribe();
    void OnGameAction(int type, const framework::EventArgs& args);
    void OnButtonPressed();
    void OnWindowOpened(framework::BaseUI* window);
    void OnWindowClosed(framework::BaseUI* window);
    void OnStepFinished();
    void OnFinished();
    void OnHideDelayTips();
    void TrackPointer();
    void CheckTap();
    // The last step may pass on at once: then the tutorial is over.
    void FinishWhenPassed();
    game::TutorialWindow* Overlay();

    GameModel* _game = nullptr;
    game::TutorialWindow* _tutorial = nullptr;
    std::unique_ptr<TutorialStepsBase> _steps;
    // A replaced scenario may still be on the call stack (a step started the next tutorial): kept a frame.
    std::vector<std::unique_ptr<TutorialStepsBase>> _replaced;
    TutorialType _type = TutorialType::None;
    // Real time of the last touch down that can still make a tap.
    std::optional<double> _tapStartTime;
    // The first pointer this frame: held, just put down, just lifted.
    bool _pointerHeld = false;
    bool _pointerPressed = false;
    bool _pointerReleased = false;
    bool _isActive = false;
    bool _subscribed = false;
    engine::EventHandle _actionHandle = 0;
    engine::EventHandle _buttonHandle = 0;
    engine::EventHandle _openedHandle = 0;
    engine::EventHandle _closedHandle = 0;
};

}  // namespace game
