#include "game/tutorial/TutorialStepsBase.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ValueTween.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "game/tutorial/TutorialFinger.h"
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
      Hud(tutorial_targets::FindScreen(tutorial_targets::HUD)),
      TutorialWindow(framework::GameUI::Get<game::TutorialWindow>()) {}

TutorialStepsBase::~TutorialStepsBase() {
    // Delayed step actions point at this scenario.
    for (auto& handle : _delayed) handle.Kill();
}

void TutorialStepsBase::RegisterTutorialSteps(std::vector<StepFunction> steps) { _steps = std::move(steps); }

bool TutorialStepsBase::LastStepIsJustStarted() const { return LastStepStartFrame == engine::Time::FrameCount(); }

void TutorialStepsBase::StartStep(int index) {
    while (true) {
        LastStepStartFrame = engine::Time::FrameCount();
        if (TutorialWindow) {
            if (TutorialWindow->IsOpened())
                TutorialWindow->HideAll();
            else
                TutorialWindow->Open();
            TutorialWindow->SetAsLastSibling();
        }
        TutorialFinger::RemoveCurrent();
        _onlyButton = nullptr;
        _whenGreyed = nullptr;
        CurrentStepIndex = index;
        if (index < 0 || index >= StepCount()) {
            engine::Log::Error("Tutorial {} has no step {}", TokenPrefix(), index);
            NextStepCondition = TutorialNextStepCondition::None;
            NextStepConditionParam.reset();
            return;
        }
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
    const std::string step = fmt::format("{}-{}", TokenPrefix(), CurrentStepIndex);
    framework::AppEventsProvider::TriggerEvent(GameEvents::TutorialStepFinished, {std::any(step)});
    engine::Log::Info("tutorial step {}", CurrentStepIndex);
}

void TutorialStepsBase::CloseAllWindows() {
    const std::vector<framework::BaseWindow*> stack = framework::BaseWindow::GetOpenedWindows();
    for (framework::BaseWindow* window : stack) {
        if (window == Hud) continue;
        const auto& live = framework::BaseWindow::GetOpenedWindows();
        if (std::find(live.begin(), live.end(), window) != live.end()) window->Close();
    }
}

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

void TutorialStepsBase::OnlyButton(framework::BaseButton* button, std::function<void()> whenGreyed) {
    if (!button) return;
    framework::BaseButton::AllowedTutorialButton = button;
    _onlyButton = button;
    _whenGreyed = std::move(whenGreyed);
}

namespace {
// Switched off by its screen (a price the player cannot pay); buttons without a switch always take presses.
bool Greyed(const framework::BaseButton& button) { return button._button && !button._button->interactable; }
}  // namespace

void TutorialStepsBase::UpdateStep() {
    // Compared before use: a lock that went with its button was cleared by the button.
    auto locked = [this] { return _onlyButton && framework::BaseButton::AllowedTutorialButton == _onlyButton; };
    if (!locked() || !Greyed(*_onlyButton)) return;
    if (_whenGreyed) _whenGreyed();
    if (!locked() || !Greyed(*_onlyButton)) return;
    engine::Log::Info("Tutorial {} step {}: its button takes no presses, the other buttons are free", TokenPrefix(),
                      CurrentStepIndex);
    framework::BaseButton::AllowedTutorialButton = nullptr;
    _onlyButton = nullptr;
}

void TutorialStepsBase::ClearOverlay() {
    if (TutorialWindow) TutorialWindow->HideAll();
    TutorialFinger::RemoveCurrent();
}

void TutorialStepsBase::After(float seconds, std::function<void()> action) {
    engine::ValueTweenSettings s;
    s.delay = seconds;
    s.onComplete = std::move(action);
    _delayed.emplace_back(engine::ValueTweens::Start(std::move(s)));
}

BuildingModel* TutorialStepsBase::Building(int id) const { return Buildings ? Buildings->GetBuilding(id) : nullptr; }

void TutorialStepsBase::SaveNow() { GameSave::Save(); }

}  // namespace game
