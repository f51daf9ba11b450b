#include "game/input/GameCamera.h"

#include <algorithm>
#include <cmath>

#include "framework/model/Models.h"
#include "game/input/SceneInteractionModel.h"

namespace game {
namespace {

constexpr float NO_BOUND = 1e-6f;
// How far past the bounded area the screen's edges may reach: the outer lots and the trees stand there.
constexpr float EDGE_MARGIN = 1.5f;
// One wheel notch changes the size by this factor, so a dozen notches cross the whole range.
constexpr float WHEEL_FACTOR = 1.13f;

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

void GameCamera::ChangeZoom(float delta) {
    SetSize(std::clamp(Size() + _zoomStep * delta, _minCamSize, _maxCamSize));
    StopFollowMovement();
    transform().localPosition = GetBounded(transform().localPosition);
}

void GameCamera::WheelZoom(float notches) {
    if (notches == 0.0f) return;
    SetSize(std::clamp(Size() * std::pow(WHEEL_FACTOR, -notches), _minCamSize, _maxCamSize));
    // A zoom out shows more: the view may now reach past the city's edge.
    StopFollowMovement();
    transform().localPosition = GetBounded(transform().localPosition);
}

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

void GameCamera::Glide(const glm::vec3& point) {
    Interrupt();
    StopFollowMovement();
    const glm::vec3 start = transform().localPosition;
    const glm::vec3 end = ToCamPos(point);
    engine::ValueTweenSettings move;
    move.duration = _focusDuration;
    move.ease = engine::Ease::OutCubic;
    move.onUpdate = [this, start, end](float t) { transform().localPosition = Lerp(start, end, t); };
    move.onComplete = [this] { _tween = 0; };
    _tween = engine::ValueTweens::Start(std::move(move));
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
    auto axisBounded = [this](glm::vec3 p) {
        if (std::abs(_boundsMin.x) >= NO_BOUND) p.x = std::max(p.x, _boundsMin.x);
        if (std::abs(_boundsMax.x) >= NO_BOUND) p.x = std::min(p.x, _boundsMax.x);
        if (std::abs(_boundsMin.z) >= NO_BOUND) p.z = std::max(p.z, _boundsMin.z);
        if (std::abs(_boundsMax.z) >= NO_BOUND) p.z = std::min(p.z, _boundsMax.z);
        return p;
    };
    glm::vec3 p = axisBounded(position);
    const bool closed = std::abs(_boundsMin.x) >= NO_BOUND && std::abs(_boundsMax.x) >= NO_BOUND &&
                        std::abs(_boundsMin.z) >= NO_BOUND && std::abs(_boundsMax.z) >= NO_BOUND;
    const auto* cam = gameObject().GetComponent<engine::Camera>();
    if (!closed || !cam) return p;
    // The screen's edges stay over the city: along the screen's own axes on the ground, the view's centre
    // keeps half the visible extent away from the bounded area's far corners, give or take the margin (or
    // sits in the middle when the view is wider than that).
    const glm::quat rot = transform().rotation();
    glm::vec3 right = rot * glm::vec3(1, 0, 0), forward = rot * glm::vec3(0, 0, 1);
    right.y = 0.0f;
    const float pitch = std::abs(forward.y);
    forward.y = 0.0f;
    if (glm::length(right) < 1e-4f || glm::length(forward) < 1e-4f || pitch < 1e-3f) return p;
    right = glm::normalize(right);
    forward = glm::normalize(forward);
    const float size = Size();
    const float half[2] = {size * cam->Aspect(), size / pitch};
    const glm::vec3 axes[2] = {right, forward};
    for (int pass = 0; pass < 4; ++pass) {
        for (int a = 0; a < 2; ++a) {
            float lo = INFINITY, hi = -INFINITY;
            for (float x : {_boundsMin.x, _boundsMax.x})
                for (float z : {_boundsMin.z, _boundsMax.z}) {
                    const float d = glm::dot(glm::vec3(x, 0, z), axes[a]);
                    lo = std::min(lo, d), hi = std::max(hi, d);
                }
            lo -= EDGE_MARGIN, hi += EDGE_MARGIN;
            const float now = glm::dot(glm::vec3(p.x, 0, p.z), axes[a]);
            const float want = lo + half[a] > hi - half[a] ? (lo + hi) * 0.5f : std::clamp(now, lo + half[a], hi - half[a]);
            p += axes[a] * (want - now);
        }
        p = axisBounded(p);
    }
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
