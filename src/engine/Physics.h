#pragma once
// Box colliders on scene objects and raycasts against layer masks.
#include <optional>
#include <vector>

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

// A body the physics step moves: kinematic bodies stay where scripts put them; free ones fly with
// their velocity under gravity and turn with their angular velocity (degrees per second about each axis).
class Rigidbody : public Cloneable<Rigidbody, Behaviour> {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other) : Cloneable(other), isKinematic(other.isKinematic), useGravity(other.useGravity), mass(other.mass) {}

    static constexpr float GRAVITY = -9.81f;

    bool isKinematic = true;
    bool useGravity = true;
    float mass = 1.0f;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};

    // Impulses: ignored by a kinematic body.
    void AddForce(const glm::vec3& impulse);
    void AddTorque(const glm::vec3& impulse);
    void SetKinematic(bool kinematic);
    void Advance(float deltaTime);

protected:
    void Awake() override { ReceiveFrameCallbacks(true); }
    void Update() override;
};

class Physics {
public:
    static constexpr int ALL_LAYERS = -1;
    // The nearest hit of an enabled collider on an active object whose layer is in the mask.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = INFINITY, int layerMask = ALL_LAYERS);
    // Every such hit, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = INFINITY, int layerMask = ALL_LAYERS);
};

}  // namespace engine
