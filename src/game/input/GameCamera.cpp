#include "game/input/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "framework/model/Models.h"
#include "game/input/SceneInteractionModel.h"

namespace game {
namespace {

constexpr float NO_BOUND = 1e-6f;

glm::vec3 Lerp(const glm::vec3& a, const glm::vec3& b, float t) { return a + (b - a) * t; }

}  // namespace

GameCamera::GameCamera(const GameCamera& other)
    : Cloneable(other),
      _minCamSize(other._minCamSize),
      _maxCamSize(other._maxCamSize),
      _zoomStep(other._zoomStep),
      _offset(other._offset),
      _focusDuration(other._focusDuration),
      _boundsMin(other._boundsMin),
      _boundsMax(other._boundsMax),
      _targetSizeZoom(other._targetSizeZoom) {}

GameCamera::~GameCamera() { OnDestroy(); }

void GameCamera::Awake() {
    auto* cam = gameObject().GetComponent<engine::Camera>();
    if (!cam) cam = gameObject().AddComponent<engine::Camera>();
    _instance = this;
    _engineCam = cam;
}

void GameCamera::OnDestroy() {
    // The animations point back at this camera: they end with it.
    engine::ValueTweens::Kill(_tween);
    engine::ValueTweens::Kill(_zoomTween);
    engine::ValueTweens::Kill(_moveTween);
    _tween = _zoomTween = _moveTween = 0;
    if (_instance == this) {
        _instance = nullptr;
        _engineCam = nullptr;
    }
}

float GameCamera::Size() const {
    auto* cam = gameObject().GetComponent<engine::Camera>();
    return cam ? cam->orthographicSize : 0.0f;
}

void GameCamera::SetSize(float size) {
    if (auto* cam = gameObject().GetComponent<engine::Camera>()) cam->orthographicSize = size;
}

void GameCamera::UpdateMe(float deltaTime) {
    if (!_focusTransform) return;
    // The camera keeps its height and centres the object: standing at the object itself would leave it
    // on the ground, and every later focus, which keeps the height, would centre the wrong point.
    SetPos(ToCamPos(_focusTransform->position()), true);
    BaseBehaviour::UpdateMe(deltaTime);
}

void GameCamera::ChangeZoom(bool inc) {
    SetSize(std::clamp(Size() + (inc ? _zoomStep : -_zoomStep), _minCamSize, _maxCamSize));
}

void GameCamera::ChangeZoom(float delta) { SetSize(std::clamp(Size() + _zoomStep * delta, _minCamSize, _maxCamSize)); }

void GameCamera::Move(const glm::vec3& delta) {
    Interrupt();
    StopFollowMovement();
    transform().localPosition = GetBounded(transform().localPosition + delta);
}

void GameCamera::SetPos(const glm::vec3& position, bool playAnim) {
    if (!playAnim) {
        StopFollowMovement();
        transform().localPosition = position;
        return;
    }
    engine::ValueTweens::Kill(_moveTween);
    const glm::vec3 start = transform().localPosition;
    engine::ValueTweenSettings s;
    s.duration = FOLLOW_DURATION;
    s.ease = engine::Ease::Linear;
    s.onUpdate = [this, start, position](float t) { transform().localPosition = Lerp(start, position, t); };
    _moveTween = engine::ValueTweens::Start(std::move(s));
}

glm::vec3 GameCamera::ToCamPos(const glm::vec3& point) const {
    return GetBounded({point.x + _offset, transform().localPosition.y, point.z + _offset});
}

glm::vec3 GameCamera::ToWorldPos(const glm::vec3& /*point*/) const {
    const glm::vec3 p = transform().localPosition;
    return {p.x - _offset, 0.0f, p.z - _offset};
}

void GameCamera::Focus(const engine::Transform& target, bool animated, bool zoom, const glm::vec3& viewOffset) {
    Focus(target.position() + viewOffset, animated, zoom);
}

void GameCamera::Focus(const glm::vec3& point, bool animated, bool zoom) {
    Interrupt();
    StopFollowMovement();
    const glm::vec3 end = ToCamPos(point);
    if (!animated) {
        transform().localPosition = end;
        return;
    }
    SetIgnoreSceneDrag(true);
    _tweenBlocksDrag = true;
    const glm::vec3 start = transform().localPosition;
    engine::ValueTweenSettings move;
    move.duration = _focusDuration;
    move.ease = engine::Ease::OutCubic;
    move.onUpdate = [this, start, end](float t) { transform().localPosition = Lerp(start, end, t); };
    move.onComplete = [this] {
        _tween = 0;
        _tweenBlocksDrag = false;
        SetIgnoreSceneDrag(false);
        CamFocused.Raise();
    };
    _tween = engine::ValueTweens::Start(std::move(move));

    if (!zoom) return;
    _lastZoomInSize = Size();
    _zoomProgress = 0.0f;
    engine::ValueTweens::Kill(_zoomTween);
    engine::ValueTweenSettings z;
    z.from = 0.0f;
    z.to = _targetSizeZoom;
    z.duration = _focusDuration;
    z.ease = engine::Ease::OutCubic;
    z.onUpdate = [this](float progress) {
        _zoomProgress = progress;
        const float size = _lastZoomInSize - _zoomProgress;
        if (size <= _targetSizeZoom) {
            SetSize(_targetSizeZoom);
            engine::ValueTweens::Kill(_zoomTween);
            return;
        }
        SetSize(size);
    };
    _zoomTween = engine::ValueTweens::Start(std::move(z));
}

void GameCamera::FocusToMap(float zoom) {
    if (zoom == 0.0f) zoom = _maxCamSize;
    _targetZoomSize = zoom;
    _lastZoomOutSize = Size();
    _zoomProgress = 0.0f;
    engine::ValueTweens::Kill(_zoomTween);
    engine::ValueTweenSettings z;
    z.from = 0.0f;
    z.to = _targetSizeZoom;
    z.duration = _focusDuration;
    z.ease = engine::Ease::OutCubic;
    z.onUpdate = [this](float progress) {
        _zoomProgress = progress;
        const float size = _lastZoomOutSize + _zoomProgress;
        if (size >= _targetZoomSize) {
            SetSize(_targetZoomSize);
            engine::ValueTweens::Kill(_zoomTween);
            return;
        }
        SetSize(size);
    };
    _zoomTween = engine::ValueTweens::Start(std::move(z));
}

void GameCamera::SetBounds(const glm::vec3& min, const glm::vec3& max) {
    // A side given as 0 stays open: shifted by the offset it would become a bound the caller never set.
    auto shifted = [this](glm::vec3 p) {
        if (std::abs(p.x) >= NO_BOUND) p.x += _offset;
        if (std::abs(p.z) >= NO_BOUND) p.z += _offset;
        return p;
    };
    _boundsMin = shifted(min);
    _boundsMax = shifted(max);
}

void GameCamera::Interrupt() {
    if (!engine::ValueTweens::IsActive(_tween)) return;
    engine::ValueTweens::Kill(_tween);
    _tween = 0;
    // A cancelled focus raises nothing, but gives scene drags back: no later completion would.
    if (_tweenBlocksDrag) {
        _tweenBlocksDrag = false;
        SetIgnoreSceneDrag(false);
    }
}

glm::vec3 GameCamera::GetBounded(const glm::vec3& position) const {
    glm::vec3 p = position;
    if (std::abs(_boundsMin.x) >= NO_BOUND) p.x = std::max(p.x, _boundsMin.x);
    if (std::abs(_boundsMax.x) >= NO_BOUND) p.x = std::min(p.x, _boundsMax.x);
    if (std::abs(_boundsMin.z) >= NO_BOUND) p.z = std::max(p.z, _boundsMin.z);
    if (std::abs(_boundsMax.z) >= NO_BOUND) p.z = std::min(p.z, _boundsMax.z);
    return p;
}

void GameCamera::StopFollowMovement() {
    // The last short movement of a follow that has ended would otherwise carry the camera back for a moment.
    engine::ValueTweens::Kill(_moveTween);
    _moveTween = 0;
}

void GameCamera::SetIgnoreSceneDrag(bool active) {
    if (auto* interaction = framework::Models::Get<SceneInteractionModel>())
        interaction->Flags.Set(InteractionFlags::IgnoreSceneDrag, active);
}

}  // namespace game
