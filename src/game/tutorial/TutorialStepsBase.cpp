/*
 * Runs a scenario's step functions and keeps the state of the step on screen. StartStep clears
 * what the previous step left, calls the function at the index and stores the condition and
 * parameter it returns for the runner to read. Step functions build their screen with the helpers
 * here, which cope with a missing overlay or button. While a step waits, UpdateStep looks after
 * its finger and button lock. RegisterTutorialSteps has to come first, as an empty list has no
 * valid index.
 */
#include "game/tutorial/TutorialStepsBase.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ValueTween.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/GameUI.h"
#include "framework/ui/UIPaths.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "game/tutorial/TutorialFinger.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/RewardWindows.h"
#include "game/tutorial/TutorialTargets.h"
#include "game/tutorial/TutorialWindow.h"
#include "game/units/UnitsContainer.h"
#include "game/views/UnitView.h"

namespace game {

using framework::Models;

TutorialStepsBase::TutorialStepsBase()
    : Game(Models::Get<GameModel>()),
      SceneInteraction(Models::Get<SceneInteractionModel>()),
      Buildings(Models::Get<BuildingsContainer>()),
      Units(Models::Get<UnitsContainer>()),
      Hud(framework::ui_paths::FindScreen(tutorial_targets::HUD)),
      TutorialWindow(framework::GameUI::Get<game::TutorialWindow>()) {}

TutorialStepsBase::~TutorialStepsBase() {
    // Delayed step actions point at this scenario.
    for (auto& handle : _delayed) handle.Kill();
}

// Not to be called from inside a step: replacing the list destroys the function that is running.
void TutorialStepsBase::RegisterTutorialSteps(std::vector<StepFunction> steps) { _steps = std::move(steps); }

bool TutorialStepsBase::LastStepIsJustStarted() const { return LastStepStartFrame == engine::Time::FrameCount(); }

void TutorialStepsBase::StartStep(int index) {
    // Steps that pass at once run within one call: with 5 steps, GoToNextStep from step 2 makes
    // the index 3 and the whole reset is done again.
    while (true) {
        LastStepStartFrame = engine::Time::FrameCount();
        if (TutorialWindow) {
            if (TutorialWindow->IsOpened())
                TutorialWindow->HideAll();
            else
                TutorialWindow->Open();
            TutorialWindow->SetAsLastSibling();
        }
        // Reset before the step function runs, because that function sets the new finger and lock;
        // clearing them afterwards would undo its work.
        TutorialFinger::RemoveCurrent();
        _findOnly = nullptr;
        _whenGreyed = nullptr;
        _lockSuspended = false;
        _keptFinger = nullptr;
        CurrentStepIndex = index;
        if (index < 0 || index >= StepCount()) {
            engine::Log::Error("Tutorial {} has no step {}", TokenPrefix(), index);
            NextStepCondition = TutorialNextStepCondition::None;
            NextStepConditionParam.reset();
            return;
        }
        // The step may start another tutorial from here; the model holds this scenario for a
        // frame, so the members written next still exist.
        TutorialStepResult result = _steps[static_cast<std::size_t>(index)]();
        NextStepCondition = result.Condition;
        NextStepConditionParam = std::move(result.Param);
        // The last step cannot pass on to another: the runner finishes the tutorial instead.
        if (NextStepCondition == TutorialNextStepCondition::GoToNextStep && index + 1 < StepCount()) {
            ++index;
            continue;
        }
        break;
    }
    // Sent after the loop, with the new condition already stored. Passed steps send nothing: going
    // from 2 through 3 to 4 gives only the text ending in "-4".
    const std::string step = fmt::format("{}-{}", TokenPrefix(), CurrentStepIndex);
    framework::AppEventsProvider::TriggerEvent(GameEvents::TutorialStepFinished, {std::any(step)});
    engine::Log::Info("tutorial step {}", CurrentStepIndex);
}

bool TutorialStepsBase::KeptOpenByCloseWindows(const framework::BaseWindow* window) {
    return dynamic_cast<const ReceiveRewardWindow*>(window) || dynamic_cast<const UpgradeBuildingsWindow*>(window);
}

void TutorialStepsBase::CloseAllWindows() {
    // A copy, since closing a window may change the stack during the loop.
    const std::vector<framework::BaseWindow*> stack = framework::BaseWindow::GetOpenedWindows();
    for (framework::BaseWindow* window : stack) {
        if (window == Hud || KeptOpenByCloseWindows(window)) continue;
        // Read afresh each time, as closing one window may take others with it; those are not
        // closed twice.
        const auto& live = framework::BaseWindow::GetOpenedWindows();
        if (std::find(live.begin(), live.end(), window) != live.end()) window->Close();
    }
}

// Clears the flags directly, since BlockerOffTapsOn leaves them to the overlay when there is one.
// An override should call this too, or flags set by its steps stay on.
void TutorialStepsBase::FinishTutorial() {
    SetInteraction(InteractionFlags::IgnoreSceneDrag, false);
    SetInteraction(InteractionFlags::IgnoreSceneTaps, false);
    if (TutorialWindow) TutorialWindow->Close();
}

void TutorialStepsBase::ShowTip(const std::string& token) {
    if (TutorialWindow) TutorialWindow->ShowTip(token, true);
}

void TutorialStepsBase::BlockerOn() {
    if (TutorialWindow)
        TutorialWindow->SetTouchBlockerState(true, true);
    else
        SetInteraction(InteractionFlags::IgnoreSceneTaps, true);
}

void TutorialStepsBase::BlockerOffTapsOn() {
    if (TutorialWindow)
        TutorialWindow->SetTouchBlockerState(false, true);
    else
        SetInteraction(InteractionFlags::IgnoreSceneTaps, false);
}

void TutorialStepsBase::SetInteraction(InteractionFlags flag, bool on) {
    if (SceneInteraction) SceneInteraction->Flags.Set(flag, on);
}

void TutorialStepsBase::FingerOn(framework::BaseButton* button, const std::string& what, glm::vec2 offset) {
    if (!button) {
        engine::Log::Warning("Tutorial {} step {}: there is no {} to point at", TokenPrefix(), CurrentStepIndex, what);
        return;
    }
    TutorialFinger::Show(button, offset);
}

void TutorialStepsBase::OnlyButton(framework::BaseButton* button) {
    // Null in AllowedTutorialButton means no lock, so a missing button must not be stored: it
    // would lift a lock already set.
    if (button) framework::BaseButton::AllowedTutorialButton = button;
}

// A button missing at this moment gets neither lock nor watch, even if it appears later. The
// finder is kept and called again on later frames, so what it captures must outlive the step.
void TutorialStepsBase::OnlyUsableButton(std::function<framework::BaseButton*()> find, std::function<void()> whenGreyed) {
    framework::BaseButton* button = find ? find() : nullptr;
    if (!button) return;
    OnlyButton(button);
    _findOnly = std::move(find);
    _whenGreyed = std::move(whenGreyed);
    _lockSuspended = false;
}

namespace {
// Switched off by its screen; buttons without a switch always take presses.
bool Greyed(const framework::BaseButton& button) { return button._button && !button._button->interactable; }
}  // namespace

// The pointer is stored, not looked up again, so the button has to outlive the step.
void TutorialStepsBase::KeepFingerOn(framework::BaseButton* button, const std::string& what, glm::vec2 offset) {
    FingerOn(button, what, offset);
    _keptFinger = button;
    _keptFingerOffset = offset;
}

void TutorialStepsBase::UpdateStep() {
    if (_keptFinger && !TutorialFinger::CurrentFinger()) TutorialFinger::Show(_keptFinger, _keptFingerOffset);
    if (!_findOnly) return;
    auto& allowed = framework::BaseButton::AllowedTutorialButton;
    framework::BaseButton* button = _findOnly();
    // The click that lifts the lock, or a button gone with its lock, ends the watch.
    if (!button || (!_lockSuspended && allowed != button)) {
        _findOnly = nullptr;
        return;
    }
    // The remedy is emptied before it is called, so it runs at most once. Greyed is then read
    // again, because the remedy may have made the button usable and the lock can stay.
    if (Greyed(*button) && _whenGreyed) std::exchange(_whenGreyed, nullptr)();
    const bool greyed = Greyed(*button);
    // Acts on changes only. A button greyed at first gives true against false: the lock is lifted.
    // Once it is usable, false against true puts the lock back; frames between return here.
    if (greyed == _lockSuspended) return;
    // A greyed button cannot take the press the lock waits for: the other buttons are free until it can.
    _lockSuspended = greyed;
    allowed = greyed ? nullptr : button;
    engine::Log::Info("Tutorial {} step {}: {}", TokenPrefix(), CurrentStepIndex,
                      greyed ? "its button takes no presses, the other buttons are free" : "its button is the only one again");
}

// The lock and the record of a kept finger stay, so after KeepFingerOn the next UpdateStep shows
// the finger again.
void TutorialStepsBase::ClearOverlay() {
    if (TutorialWindow) TutorialWindow->HideAll();
    TutorialFinger::RemoveCurrent();
}

// Starting another step does not cancel the action; only the destructor does. One that suits a
// single step has to check CurrentStepIndex itself.
void TutorialStepsBase::After(float seconds, std::function<void()> action) {
    engine::ValueTweenSettings s;
    s.delay = seconds;
    s.onComplete = std::move(action);
    _delayed.emplace_back(engine::ValueTweens::Start(std::move(s)));
}

BuildingModel* TutorialStepsBase::Building(int id) const { return Buildings ? Buildings->GetBuilding(id) : nullptr; }

void TutorialStepsBase::SaveNow() { GameSave::Save(); }

}  // namespace game
