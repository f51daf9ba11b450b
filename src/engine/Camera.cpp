/*
 * Keeps a list of cameras in the order they woke and converts between screen pixels and world
 * space along the camera's rotated axes. Both conversions pass through coordinates that run from
 * -1 to 1 across the screen, scaled by orthographicSize and, for x, the aspect ratio.
 */
#include "engine/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> list;
    return list;
}

}  // namespace

Camera::Camera(const Camera& other) : Cloneable(other), orthographicSize(other.orthographicSize) {}

Camera::~Camera() { Unregister(); }

void Camera::Awake() { Cameras().push_back(this); }

void Camera::OnDestroy() { Unregister(); }

// Runs from both OnDestroy and the destructor; a second call finds nothing to erase. Without it
// the list would keep a dangling pointer.
void Camera::Unregister() { std::erase(Cameras(), this); }

Camera* Camera::Main() {
    for (Camera* c : Cameras())
        if (!c->gameObject().IsDestroyed() && c->gameObject().activeInHierarchy()) return c;
    return nullptr;
}

void Camera::SetScreenSize(int width, int height) {
    // At least one pixel, since the sizes are divisors in Aspect and ScreenPointToRay.
    _screenWidth = std::max(1, width);
    _screenHeight = std::max(1, height);
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    const glm::quat rot = transform().rotation();
    const glm::vec3 right = rot * glm::vec3(1, 0, 0);
    const glm::vec3 up = rot * glm::vec3(0, 1, 0);
    const glm::vec3 forward = rot * glm::vec3(0, 0, 1);
    // With a width of 1080, x 810 gives 0.5; at height 1920 and orthographicSize 5 that is 1.40625
    // units right of the centre.
    const float nx = screen.x / static_cast<float>(_screenWidth) * 2.0f - 1.0f;
    const float ny = screen.y / static_cast<float>(_screenHeight) * 2.0f - 1.0f;
    const glm::vec3 origin = transform().position() + right * (nx * orthographicSize * Aspect()) +
                             up * (ny * orthographicSize) - forward * DEPTH;
    return Ray{origin, forward};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::quat rot = transform().rotation();
    const glm::vec3 d = world - transform().position();
    const float x = glm::dot(d, rot * glm::vec3(1, 0, 0)) / (orthographicSize * Aspect());
    const float y = glm::dot(d, rot * glm::vec3(0, 1, 0)) / orthographicSize;
    return {(x + 1.0f) * 0.5f * static_cast<float>(_screenWidth), (y + 1.0f) * 0.5f * static_cast<float>(_screenHeight),
            glm::dot(d, rot * glm::vec3(0, 0, 1))};
}

glm::quat Camera::LookRotation(const glm::vec3& direction, const glm::vec3& up) {
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 r = glm::cross(up, f);
    // An up parallel to the direction gives a zero cross product, which cannot be normalized; with
    // the default up, the z axis then supplies a right vector.
    if (glm::length(r) < 1e-6f) r = glm::cross(glm::vec3(0, 0, 1), f);
    r = glm::normalize(r);
    const glm::vec3 u = glm::cross(f, r);
    return glm::quat_cast(glm::mat3(r, u, f));
}

void Camera::Reset() {
    Cameras().clear();
    _screenWidth = 1080;
    _screenHeight = 1920;
}

}  // namespace engine
