#pragma once
// The city camera: one orthographic camera at a fixed slant, panned and pinch-zoomed by the input,
// kept inside optional bounds, and moved smoothly to points of the city on request.
#include <glm/glm.hpp>

#include "engine/Camera.h"
#include "engine/Event.h"
#include "engine/ValueTween.h"
#include "framework/view/BaseBehaviour.h"

namespace game {

class GameCamera : public engine::Cloneable<GameCamera, framework::BaseBehaviour> {
public:
    static constexpr float FOLLOW_DURATION = 0.3f;

    GameCamera() = default;
    GameCamera(const GameCamera& other);
    ~GameCamera() override;

    static GameCamera* Instance() { return _instance; }
    static engine::Camera* EngineCam() { return _engineCam; }

    // Raised when an animated focus movement ends (not when it is cancelled).
    engine::Event<> CamFocused;

    // Authored values; the scene may set them before the first frame.
    float _minCamSize = 0.7f;
    float _maxCamSize = 3.0f;
    float _zoomStep = 0.05f;
    float _offset = 2.0f;
    float _focusDuration = 0.5f;
    glm::vec3 _boundsMin{0.0f};
    glm::vec3 _boundsMax{0.0f};
    float _targetSizeZoom = 1.3f;

    float MinCamSize() const { return _minCamSize; }
    float MaxCamSize() const { return _maxCamSize; }
    float Size() const;
    glm::vec3 Position() const { return transform().localPosition; }

    float RelativeOrthographicSize() const { return SizeToRelative(Size()); }
    void SetRelativeOrthographicSize(float value) { SetSize(RelativeToSize(value)); }
    float SizeToRelative(float size) const { return (size - _minCamSize) / (_maxCamSize - _minCamSize); }
    float RelativeToSize(float relative) const { return _minCamSize + (_maxCamSize - _minCamSize) * relative; }

    void UpdateMe(float deltaTime) override;

    // One zoom step out (inc) or in, within the pinch limits.
    void ChangeZoom(bool inc);
    // Size plus step × delta within the pinch limits; the pinch passes the fingers' distance decrease in pixels.
    void ChangeZoom(float delta);
    // Mouse wheel notches (towards the user negative, zooming out), relative steps over the whole range.
    void WheelZoom(float notches);
    // Cancels a focus movement, then moves by delta within the bounds.
    void Move(const glm::vec3& delta);
    void SetSize(float size);
    // At once, or as a fresh short linear movement that replaces the previous one.
    void SetPos(const glm::vec3& position, bool playAnim);

    glm::vec3 ToCamPos(const glm::vec3& point) const;
    // The ground point the camera centres now; the argument is not used.
    glm::vec3 ToWorldPos(const glm::vec3& point = glm::vec3(0.0f)) const;

    // Follows the object: every frame a short movement towards the camera position that centres it.
    void FocusToTransform(engine::Transform* target) { _focusTransform = target; }
    void ClearTransformFocus() { _focusTransform = nullptr; }
    engine::Transform* FocusTransform() const { return _focusTransform; }

    // A scene object's position plus an offset (a building view passes its asset's view offset).
    void Focus(const engine::Transform& target, bool animated, bool zoom, const glm::vec3& viewOffset = glm::vec3(0.0f));
    void Focus(const glm::vec3& point, bool animated, bool zoom);
    // A short glide that centres the point, for the camera moves the game makes on its own: a drag or any focus
    // stops it at once, it leaves scene drags on and announces nothing.
    void Glide(const glm::vec3& point);
    bool IsGliding() const { return IsFocusing() && !_tweenBlocksDrag; }
    // Zooms out towards size (0: the largest pinch size), at most by the focus zoom length per call.
    void FocusToMap(float zoom = 0.0f);

    // Bounds are ground points; they are stored as camera positions.
    void SetBounds(const glm::vec3& min, const glm::vec3& max);
    void Interrupt();
    glm::vec3 GetBounded(const glm::vec3& position) const;

    bool IsFocusing() const { return engine::ValueTweens::IsActive(_tween); }
    bool IsZooming() const { return engine::ValueTweens::IsActive(_zoomTween); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void SetIgnoreSceneDrag(bool active);
    // Whoever places the camera now takes it over from a follow movement still running.
    void StopFollowMovement();

    engine::TweenId _tween = 0;
    engine::TweenId _zoomTween = 0;
    engine::TweenId _moveTween = 0;
    // Whether the running focus movement switched scene drags off (and so must switch them on again).
    bool _tweenBlocksDrag = false;
    float _lastZoomInSize = 0.0f;
    float _lastZoomOutSize = 0.0f;
    float _targetZoomSize = 0.0f;
    float _zoomProgress = 0.0f;
    engine::Transform* _focusTransform = nullptr;

    static inline GameCamera* _instance = nullptr;
    static inline engine::Camera* _engineCam = nullptr;
};

}  // namespace game
