#pragma once
// The orthographic scene camera. It looks along its object's forward (the slant is the object's rotation)
// and maps screen points, in pixels from the bottom-left corner with y up, to rays and back.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Physics.h"
#include "engine/Scene.h"

namespace engine {

class Camera : public Cloneable<Camera> {
public:
    Camera() = default;
    Camera(const Camera& other);
    ~Camera() override;

    // Half the visible height in world units.
    float orthographicSize = 5.0f;

    // The first camera made that still lives on an active object, or none.
    static Camera* Main();

    // The screen every camera draws to; the backend sets it from its window.
    static int ScreenWidth() { return _screenWidth; }
    static int ScreenHeight() { return _screenHeight; }
    static void SetScreenSize(int width, int height);
    float Aspect() const { return static_cast<float>(_screenWidth) / static_cast<float>(_screenHeight); }

    // What is drawn lies within this distance in front of the camera's plane and behind it.
    static constexpr float DEPTH = 200.0f;

    // Through the screen point along the view direction, from DEPTH behind the camera's plane: it meets all
    // that is drawn there, also what a zoomed-out view shows behind the plane.
    Ray ScreenPointToRay(const glm::vec2& screen) const;
    // x, y in pixels; z is the distance in front of the camera along the view direction.
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

    // A rotation whose forward is direction, with up as close to up as possible.
    static glm::quat LookRotation(const glm::vec3& direction, const glm::vec3& up = {0.0f, 1.0f, 0.0f});

    static void Reset();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Unregister();
    static inline int _screenWidth = 1080;
    static inline int _screenHeight = 1920;
};

}  // namespace engine
