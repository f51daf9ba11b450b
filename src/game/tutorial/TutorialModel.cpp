#include "game/tutorial/TutorialModel.h"

#include <algorithm>
#include <span>

#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/model/Models.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/GameUI.h"
#include "game/core/GameModel.h"
#include "game/meta/TaskStatus.h"
#include "game/tutorial/BuyBuildingUpgradesTutorialSteps.h"
#include "game/tutorial/ClaimRewardTutorialSteps.h"
#include "game/tutorial/IntroTutorialSteps.h"
#include "game/tutorial/TutorialFinger.h"
#include "game/tutorial/TutorialWindow.h"
#include "game/tutorial/UpgradeCharacterTutorialStep.h"

namespace game {
namespace {

using Condition = TutorialNextStepCondition;

// A finger on the screen, or the primary mouse button held.
bool PointerHeld() { return engine::Input::touchCount() > 0 || engine::Input::GetMouseButton(0); }

}  // namespace

TutorialModel::~TutorialModel() { Unsubscribe(); }

framework::BaseModel* TutorialModel::Start() {
    BaseModel::Start();
    _game = framework::Models::Get<GameModel>();
    _tutorial = framework::GameUI::Get<game::TutorialWindow>();
    KeepUnlocksOfBrokenOffTutorials();
    return this;
}

// A follow-up tutorial broken off by closing the game is not resumed, but what it unlocks on its way (the
// helicopter, above all) is not lost with it: the claimed task that started it says it ran.
void TutorialModel::KeepUnlocksOfBrokenOffTutorials() {
    if (!_game || !_game->Balance) return;
    for (const Tasks& task : _game->Balance->Tasks) {
        std::span<const GameFlag> unlocks;
        if (task.ActionFinish == TaskAction::RunTutorialBuyUpgradeBuildings)
            unlocks = BuyBuildingUpgradesTutorialSteps::UNLOCKS;
        else if (task.ActionFinish == TaskAction::RunTutorialUpgradeCharacter)
            unlocks = UpgradeCharacterTutorialStep::UNLOCKS;
        if (unlocks.empty()) continue;
        const bool claimed = std::any_of(_game->TaskStatuses.begin(), _game->TaskStatuses.end(), [&](const TaskStatus& s) {
            return s.ID == task.ID && s.State == TaskState::Finished;
        });
        if (!claimed) continue;
        for (GameFlag flag : unlocks)
            if (!_game->Flags.Has(flag)) {
                engine::Log::Info("tutorial unlock kept: {}", framework::EnumTools::Name(flag));
                _game->Flags.Set(flag);
            }
    }
}

game::TutorialWindow* TutorialModel::Overlay() {
    if (!_tutorial) _tutorial = framework::GameUI::Get<game::TutorialWindow>();
    return _tutorial;
}

std::unique_ptr<TutorialStepsBase> TutorialModel::MakeSteps(TutorialType type) {
    switch (type) {
    case TutorialType::Intro: return std::make_unique<IntroTutorialSteps>();
    case TutorialType::ClaimReward: return std::make_unique<ClaimRewardTutorialSteps>();
    case TutorialType::BuildingUpgrades: return std::make_unique<BuyBuildingUpgradesTutorialSteps>();
    case TutorialType::UpgradeCharacter: return std::make_unique<UpgradeCharacterTutorialStep>();
    case TutorialType::None: break;
    }
    return nullptr;
}

void TutorialModel::StartTutorial(TutorialType type, int step) { StartTutorial(MakeSteps(type), type, step); }

void TutorialModel::StartTutorial(std::unique_ptr<TutorialStepsBase> steps, TutorialType type, int step) {
    if (!steps) return;
    if (_steps) _replaced.push_back(std::move(_steps));
    _steps = std::move(steps);
    if (!_tutorial) _tutorial = _steps->TutorialWindow;
    _type = type;
    _tapStartTime.reset();
    _steps->StartStep(step);
    // One set of subscriptions whatever ran before, so finishing leaves none behind.
    Subscribe();
    _isActive = true;
    FinishWhenPassed();
}

void TutorialModel::Subscribe() {
    if (_subscribed) return;
    _subscribed = true;
    _actionHandle = framework::AppEventsProvider::Action().Subscribe(
        [this](int type, const framework::EventArgs& args) { OnGameAction(type, args); });
    _buttonHandle = framework::BaseButton::AnyButtonClickedEvent().Subscribe([this] { OnButtonPressed(); });
    _openedHandle = framework::BaseWindow::WindowOpenedEvent().Subscribe([this](framework::BaseUI* w) { OnWindowOpened(w); });
    _closedHandle = framework::BaseWindow::WindowClosedEvent().Subscribe([this](framework::BaseUI* w) { OnWindowClosed(w); });
}

void TutorialModel::Unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    framework::AppEventsProvider::Action().Unsubscribe(_actionHandle);
    framework::BaseButton::AnyButtonClickedEvent().Unsubscribe(_buttonHandle);
    framework::BaseWindow::WindowOpenedEvent().Unsubscribe(_openedHandle);
    framework::BaseWindow::WindowClosedEvent().Unsubscribe(_closedHandle);
    _actionHandle = _buttonHandle = _openedHandle = _closedHandle = 0;
}

void TutorialModel::FinishStep() {
    if (_isActive) OnStepFinished();
}

void TutorialModel::OnGameAction(int type, const framework::EventArgs&) {
    if (!_isActive || !_steps || _steps->NextStepCondition != Condition::Action) return;
    const auto* awaited = std::any_cast<GameEvents>(&_steps->NextStepConditionParam);
    if (awaited && static_cast<int>(*awaited) == type) OnStepFinished();
}

void TutorialModel::OnButtonPressed() {
    if (_isActive && _steps && _steps->NextStepCondition == Condition::PressedButton) OnStepFinished();
}

void TutorialModel::OnWindowOpened(framework::BaseUI* window) {
    if (!_isActive || !_steps || !window || _steps->NextStepCondition != Condition::UIOpened) return;
    const auto* awaited = std::any_cast<TutorialWindowType>(&_steps->NextStepConditionParam);
    if (awaited && awaited->Type && typeid(*window) == *awaited->Type) OnStepFinished();
}

void TutorialModel::OnWindowClosed(framework::BaseUI* window) {
    if (!_isActive || !_steps || !window || _steps->NextStepCondition != Condition::UIClosed) return;
    const auto* awaited = std::any_cast<TutorialWindowType>(&_steps->NextStepConditionParam);
    if (awaited && awaited->Type && typeid(*window) == *awaited->Type) OnStepFinished();
}

void TutorialModel::OnStepFinished() {
    if (!_steps) return;
    // One input cannot end two steps.
    if (_steps->LastStepIsJustStarted()) return;
    _tapStartTime.reset();
    // A tap on a tip still typing shows the whole tip first. What the game raises is not a tap: it ends the
    // step whatever the tip does, or the step would wait for an event that has come and gone.
    game::TutorialWindow* overlay = Overlay();
    if (overlay && overlay->IsPlayingTipAnim() && _steps->NextStepCondition == Condition::Tap) {
        overlay->ForceTip();
        return;
    }
    if (_steps->IsLastStep()) {
        OnFinished();
        return;
    }
    _steps->StartStep(_steps->CurrentStepIndex + 1);
    FinishWhenPassed();
}

void TutorialModel::FinishWhenPassed() {
    if (_isActive && _steps && _steps->NextStepCondition == Condition::GoToNextStep) OnFinished();
}

void TutorialModel::OnFinished() {
    _isActive = false;
    TutorialStepsBase* steps = _steps.get();
    Unsubscribe();
    if (steps) steps->FinishTutorial();
    // A finished tutorial leaves no button locked, also when its last button was never pressed.
    framework::BaseButton::AllowedTutorialButton = nullptr;
    TutorialFinger::RemoveCurrent();
}

void TutorialModel::OnHideDelayTips() {
    game::TutorialWindow* overlay = Overlay();
    if (!overlay) return;
    if (overlay->IsPlayingTipAnim()) {
        overlay->ForceTip();
        return;
    }
    if (!overlay->IsPlayingTipsDelay()) return;
    if (auto* interaction = framework::Models::Get<SceneInteractionModel>())
        interaction->Flags.Clear(InteractionFlags::IgnoreUnitSpeedBoost);
    overlay->HideAll();
}

void TutorialModel::TrackPointer() {
    const bool held = PointerHeld();
    _pointerPressed = held && !_pointerHeld;
    _pointerReleased = !held && _pointerHeld;
    _pointerHeld = held;
}

void TutorialModel::CheckTap() {
    // The release is taken in the frame the city's input sees it, after the city had its say: one touch then
    // either acts on the city under a step or ends the step, never both.
    const double now = engine::Time::UnscaledTime();
    if (_pointerPressed) _tapStartTime = now;
    if (!_pointerReleased || !_tapStartTime) return;
    const bool quick = now - *_tapStartTime < TAP_TIME;
    if (!quick) return;
    if (_isActive && _steps && _steps->NextStepCondition == Condition::Tap) {
        OnStepFinished();
        return;
    }
    game::TutorialWindow* overlay = Overlay();
    if (overlay && overlay->IsTipShowed() && overlay->IsPlayingTipsDelay()) OnHideDelayTips();
}

void TutorialModel::Update(float deltaTime) {
    _replaced.clear();
    TrackPointer();
    game::TutorialWindow* overlay = _tutorial;
    const bool delayedTip = overlay && overlay->IsPlayingTipsDelay();
    if (delayedTip) overlay->UpdateMe(deltaTime);
    if (delayedTip || _isActive) CheckTap();
    if (_isActive && _steps) _steps->UpdateStep();
    if (_isActive) UpdateComponents(deltaTime);
}

}  // namespace game
