#include "game/input/SceneInteractionModel.h"

#include "engine/Physics.h"
#include "engine/Time.h"
#include "framework/model/Models.h"
#include "framework/tools/GameLayers.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/InteractableUIItem.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "game/core/VibratorModel.h"
#include "game/input/GameCamera.h"
#include "game/input/InputModel.h"
#include "game/input/ModelSelectionCollider.h"
#include "game/meta/BoostsModel.h"
#include "game/tutorial/TutorialWindow.h"
#include "game/ui/BuildingWindows.h"
#include "game/views/BuildingParts.h"

namespace game {

using framework::BaseWindow;
using framework::GameLayers;
using S = BuildingState;

SceneInteractionModel::~SceneInteractionModel() {
    // Only the process-wide events: the HUD and the input model may be gone already.
    if (_openedHandle) BaseWindow::WindowOpenedEvent().Unsubscribe(_openedHandle);
    if (_closedHandle) BaseWindow::WindowClosedEvent().Unsubscribe(_closedHandle);
}

framework::BaseModel* SceneInteractionModel::Start() {
    _input = framework::Models::Get<InputModel>();
    if (_input && !_tapHandle) _tapHandle = _input->TappedEvent.Subscribe([this](glm::vec2 p) { OnTap(p); });
    if (!_openedHandle)
        _openedHandle = BaseWindow::WindowOpenedEvent().Subscribe([this](framework::BaseUI*) { OnStackChanged(nullptr); });
    if (!_closedHandle)
        _closedHandle = BaseWindow::WindowClosedEvent().Subscribe([this](framework::BaseUI* w) { OnStackChanged(w); });
    return BaseModel::Start();
}

void SceneInteractionModel::SetHud(BaseWindow* hud) {
    if (_hud) {
        _hud->AboveWindowOpened->Unsubscribe(_hudOpenedHandle);
        _hud->AboveWindowClosed->Unsubscribe(_hudClosedHandle);
    }
    _hud = hud;
    _hudOpenedHandle = _hudClosedHandle = 0;
    if (!hud) return;
    _hudOpenedHandle = hud->AboveWindowOpened->Subscribe([this](BaseWindow*) { Flags.Set(InteractionFlags::WindowOpened); });
    _hudClosedHandle =
        hud->AboveWindowClosed->Subscribe([this](BaseWindow*) { Flags.Clear(InteractionFlags::WindowOpened); });
}

void SceneInteractionModel::OnStackChanged(framework::BaseUI* closing) {
    if (_hud) return;
    // The closing window is still in the stack while its closed event is raised.
    bool open = false;
    for (BaseWindow* w : BaseWindow::GetOpenedWindows())
        if (w != closing) open = true;
    if (open)
        Flags.Set(InteractionFlags::WindowOpened);
    else
        Flags.Clear(InteractionFlags::WindowOpened);
}

bool SceneInteractionModel::PressWorldButton(const glm::vec2& screen) {
    const engine::Camera* cam = GameCamera::EngineCam();
    if (!cam || Flags.Has(InteractionFlags::WindowOpened)) return false;
    // The tutorial's touch blocker lies over the city's floating buttons as over the rest of the interface.
    if (TutorialWindow::BlocksTouches()) return false;
    // The nearest area that is seen: hidden floating widgets take no taps, as hidden screen elements take
    // no pointer, so a taken building's hidden price button above it does not keep a tap from the pickup
    // button under it. A building's body, and a shown button that takes no press now, cover what lies behind.
    const WorldButtonArea* nearest = nullptr;
    for (const auto& hit :
         engine::Physics::RaycastAll(cam->ScreenPointToRay(screen), INFINITY, GameLayers::Mask(GameLayers::BUILDING_UI))) {
        auto* area = hit.gameObject()->GetComponent<WorldButtonArea>();
        if (!area || (!area->Solid && !area->Shown())) continue;
        nearest = area;
        break;
    }
    auto press = [](framework::BaseButton* button) {
        framework::InteractableUIItem::LastInteractionFrame = engine::Time::FrameCount();
        button->SimulateClick();
        return true;
    };
    // A shown button under the finger comes first: a lock or price button moved clear of the HUD may stand
    // over another building's waiting income, and the income is what the tap is for.
    // A button drawn away from its area is not under the finger there.
    framework::BaseButton* moved = nullptr;
    bool nearestMovedAway = false;
    framework::BaseButton* first = nearest && nearest->Shown() ? nearest->Pressable() : nullptr;
    if (const auto* buildings = framework::Models::Get<BuildingsContainer>())
        buildings->Foreach([&, screen](BuildingModel* b) {
            const BuildingUI* ui = b->View() ? b->View()->UI() : nullptr;
            if (!ui) return;
            if (!moved) moved = ui->MovedButtonAt(screen);
            if (first && ui->IsMovedButton(first)) nearestMovedAway = true;
        });
    if (first && !nearestMovedAway) return press(first);
    // A lock or price button moved clear of the HUD takes the tap where it is drawn.
    if (moved) return moved->Interactable() && press(moved);
    if (!nearest) return false;
    framework::BaseButton* button = nearest->Pressable();
    return button && press(button);
}

void SceneInteractionModel::OnTap(const glm::vec2& screen) {
    if (framework::InteractableUIItem::LastInteractionFrame == engine::Time::FrameCount()) return;
    ModelSelectionCollider* selection = nullptr;
    if (!IgnoreSceneInteraction())
        if (const engine::Camera* cam = GameCamera::EngineCam())
            if (auto hit = engine::Physics::Raycast(cam->ScreenPointToRay(screen), INFINITY,
                                                    GameLayers::Mask(GameLayers::MODEL_SELECTION)))
                selection = hit->gameObject()->GetComponent<ModelSelectionCollider>();
    // The helicopter flies above the buildings and their widgets: a tap on it is not one on the
    // invisible pickup area of the building it passes over.
    const bool helicopter = selection && _helicopter && selection->Model() == _helicopter;
    if (helicopter && OnModelTouched(selection->Model())) return;
    if (PressWorldButton(screen)) return;
    if (selection && !helicopter && OnModelTouched(selection->Model())) return;
    OnSceneTap();
}

bool SceneInteractionModel::OnModelTouched(framework::BaseModel* model) {
    if (IgnoreTaps()) return false;
    const std::int64_t frame = engine::Time::FrameCount();
    if (_lastTouchFrame == frame) return false;
    if (_input && _input->Dragging()) return false;
    if (AllowedToTapModel && AllowedToTapModel != model) return false;
    AllowedToTapModel = nullptr;
    _lastTouchFrame = frame;
    if (!model) return false;
    if (_helicopter && model == _helicopter) return OnHelicopterPressed();
    if (auto* building = dynamic_cast<BuildingModel*>(model); building && (building->IsHub() || building->Config()))
        return OnBuildingPressed(building);
    return false;
}

bool SceneInteractionModel::OnBuildingPressed(BuildingModel* building) {
    const S state = building->State();
    if (building->IsHub() || state == S::WaitingForPreviousBuilt || state == S::NotBuilt || state == S::WaitingForMarauders)
        return true;
    if (framework::BaseButton::AllowedTutorialButton) return false;
    BuildingWindows::OpenInfo(building);
    return true;
}

bool SceneInteractionModel::OnHelicopterPressed() {
    // The helicopter window opens on this event.
    ++_helicopterTaps;
    HelicopterPressedEvent.Raise();
    return true;
}

void SceneInteractionModel::OnSceneTap() {
    if (Flags.Has(InteractionFlags::WindowOpened) || IgnoreUnitSpeedBoost()) return;
    RunSpeedUpBoost();
    VibratorModel::Vibrate(VIBRATION_MS);
}

void SceneInteractionModel::RunSpeedUpBoost() {
    ++_speedUpRequests;
    if (auto* boosts = framework::Models::Get<BoostsModel>()) boosts->RunBoost(SPEEDUP_BOOST);
    BoostRequestedEvent.Raise(SPEEDUP_BOOST);
}

}  // namespace game
