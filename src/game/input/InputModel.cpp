#include "game/input/InputModel.h"

#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "framework/model/Models.h"
#include "framework/tools/GameLayers.h"
#include "framework/ui/GameUI.h"
#include "framework/ui/InteractableUIItem.h"
#include "game/input/GameCamera.h"
#include "game/input/SceneInteractionModel.h"
#include "game/ui/SmallScreens.h"

namespace game {

using engine::Input;

framework::BaseModel* InputModel::Start() {
    _sceneInteraction = framework::Models::Get<SceneInteractionModel>();
    if (framework::GameUI::IsInitialized) _tap = framework::GameUI::Get<TapUI>();
    if (_tap) _tap->gameObject().SetActive(true);
    return BaseModel::Start();
}

bool InputModel::IgnoreDrag() const { return _sceneInteraction && _sceneInteraction->IgnoreDrag(); }

bool InputModel::TouchActive() const {
    // A touch that pressed an interface element this frame is not the city's.
    if (framework::InteractableUIItem::LastInteractionFrame == engine::Time::FrameCount()) return false;
    return Input::touchCount() > 0 || Input::GetMouseButton(0);
}

glm::vec2 InputModel::ScreenPosition() {
    if (Input::touchCount() > 0) {
        const auto& touch = Input::GetTouch(0);
        const bool fresh = _flags.Has(InputFlag::Touching) && touch.phase == engine::TouchPhase::Began;
        if (touch.fingerId != _lastTouchFingerId || fresh) {
            _flags.Set(InputFlag::TouchFingerChanged);
            _lastTouchFingerId = touch.fingerId;
        }
        return touch.position;
    }
    _lastTouchFingerId = -1;
    return Input::mousePosition();
}

std::optional<glm::vec3> InputModel::GroundPoint(const glm::vec2& screen) const {
    const engine::Camera* cam = GameCamera::EngineCam();
    if (!cam) return std::nullopt;
    auto hit = engine::Physics::Raycast(cam->ScreenPointToRay(screen), INFINITY,
                                        framework::GameLayers::Mask(framework::GameLayers::GROUND));
    if (!hit) return std::nullopt;
    return hit->point;
}

void InputModel::Update(float deltaTime) {
    if (auto* cam = GameCamera::Instance(); cam && Input::mouseScrollDelta() != 0.0f && !IgnoreDrag())
        cam->WheelZoom(Input::mouseScrollDelta());
    if (Input::touchCount() == 2) {
        Pinch();
    } else if (!TouchActive()) {
        Release();
    } else if (_flags.Has(InputFlag::Touching)) {
        Drag();
    } else {
        _flags.Set(InputFlag::Touching);
        _touchStartTime = engine::Time::Time_();
        _pointer = ScreenPosition();
        _prevTouchPos = GroundPoint(_pointer);
        _flags.Clear(InputFlag::TouchFingerChanged);
    }
    BaseModel::Update(deltaTime);
}

void InputModel::Pinch() {
    // Two fingers make no tap when they lift, and the finger left down drags on from its own point:
    // the point it had before the pinch lies wherever the pinch moved it.
    _pinched = true;
    _flags.Set(InputFlag::TouchFingerChanged);
    auto* cam = GameCamera::Instance();
    if (IgnoreDrag() || !cam) return;
    const auto& a = Input::GetTouch(0);
    const auto& b = Input::GetTouch(1);
    const float previous = glm::length((a.position - a.deltaPosition) - (b.position - b.deltaPosition));
    const float current = glm::length(a.position - b.position);
    cam->ChangeZoom(previous - current);
}

void InputModel::Drag() {
    if (IgnoreDrag()) {
        // The camera may move meanwhile (a focus): the drag goes on from the point under the finger then,
        // instead of undoing that movement in one jump.
        _prevTouchPos.reset();
        return;
    }
    _pointer = ScreenPosition();
    const auto p = GroundPoint(_pointer);
    if (_flags.Has(InputFlag::TouchFingerChanged)) {
        _prevTouchPos = p;
        _sumDragDelta = 0.0f;
        _flags.Clear(InputFlag::TouchFingerChanged);
        _flags.Clear(InputFlag::Dragging);
        return;
    }
    auto* cam = GameCamera::Instance();
    if (p && _prevTouchPos && cam) {
        const glm::vec3 delta = *p - *_prevTouchPos;
        const float length = glm::length(delta);
        _sumDragDelta += length;
        if (_flags.Has(InputFlag::Dragging)) {
            if (length > DRAG_DELTA) cam->Move(-delta);
        } else if (_sumDragDelta > START_DRAG_DELTA) {
            cam->Move(-delta);
            _flags.Set(InputFlag::Dragging);
        }
    }
    // Taken again after the move: under a resting finger the point stays put.
    _prevTouchPos = GroundPoint(_pointer);
}

void InputModel::Release() {
    if (_flags.Has(InputFlag::Touching) && !_flags.Has(InputFlag::Dragging) && !_pinched &&
        engine::Time::Time_() - _touchStartTime <= TAP_TIME) {
        if (_tap) _tap->ShowTap(_pointer);
        TappedEvent.Raise(_pointer);
    }
    _flags.Clear();
    _sumDragDelta = 0.0f;
    _pinched = false;
}

}  // namespace game
