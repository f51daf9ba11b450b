#pragma once
// Box colliders on scene objects and raycasts against layer masks.
#include <optional>

#include <glm/glm.hpp>

#include "engine/Scene.h"

namespace engine {

struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};
    glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A box in its object's local space, turned, moved and scaled with the object.
class BoxCollider : public Cloneable<BoxCollider> {
public:
    BoxCollider() = default;
    BoxCollider(glm::vec3 center, glm::vec3 size) : center(center), size(size) {}

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    bool enabled = true;

    // Distance along the ray to the box's surface (0 from inside), or none.
    std::optional<float> Intersect(const Ray& ray) const;
};

struct RaycastHit {
    BoxCollider* collider = nullptr;
    glm::vec3 point{0.0f};
    float distance = 0.0f;
    GameObject* gameObject() const { return collider ? &collider->gameObject() : nullptr; }
};

class Physics {
public:
    static constexpr int ALL_LAYERS = -1;
    // The nearest hit of an enabled collider on an active object whose layer is in the mask.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITY, int layerMask = ALL_LAYERS);
};

}  // namespace engine
