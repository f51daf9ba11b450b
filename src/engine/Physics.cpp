/*
 * Finds box colliders hit by a ray and moves free bodies. A raycast walks the scene from its
 * roots, tests each eligible collider in that collider's local space and passes hits to a
 * callback, which keeps either the nearest or all of them. Rigidbody::Update feeds the frame time
 * to Advance, which applies the speeds to the object's transform.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Time.h"

namespace engine {
namespace {

template <class OnHit>
void Walk(const GameObject& object, const Ray& ray, float maxDistance, int layerMask, const OnHit& onHit) {
    // An inactive or destroyed object hides its whole subtree, while a layer outside the mask
    // skips only the object's own colliders: its children are still visited.
    if (!object.activeSelf() || object.IsDestroyed()) return;
    if ((layerMask & (1 << object.layer())) != 0) {
        std::vector<BoxCollider*> colliders;
        object.GetComponents(colliders);
        for (BoxCollider* c : colliders) {
            if (!c->enabled) continue;
            auto d = c->Intersect(ray);
            if (!d || *d > maxDistance) continue;
            onHit(RaycastHit{c, ray.GetPoint(*d), *d});
        }
    }
    for (const auto& child : object.Children()) Walk(*child, ray, maxDistance, layerMask, onHit);
}

}  // namespace

std::optional<float> BoxCollider::Intersect(const Ray& ray) const {
    // Into the box's local space, where it is axis-aligned; distances stay in world units
    // because the local direction keeps the world length factor.
    const glm::mat4 toLocal = glm::inverse(transform().LocalToWorldMatrix());
    const glm::vec3 o = glm::vec3(toLocal * glm::vec4(ray.origin, 1.0f));
    // With w = 0 the translation leaves the direction alone. On an object scaled by 2 the local
    // direction has length 0.5, so a face 1 local unit away gives distance 2.
    const glm::vec3 dir = glm::vec3(toLocal * glm::vec4(glm::normalize(ray.direction), 0.0f));
    const glm::vec3 half = glm::abs(size) * 0.5f;
    const glm::vec3 lo = center - half, hi = center + half;
    // Starting at 0 drops boxes behind the ray and makes an origin inside the box give 0.
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // Parallel to this pair of faces: the ray can hit only if it already lies between them,
        // and there is nothing to divide by.
        if (std::abs(dir[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t1 = (lo[axis] - o[axis]) / dir[axis];
        float t2 = (hi[axis] - o[axis]) / dir[axis];
        // A negative direction meets the high face first: for faces -1 and 1, origin 5 and
        // direction -1, t1 = 6 and t2 = 4 swap to 4 and 6.
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return std::nullopt;
    }
    return tMin;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::optional<RaycastHit> best;
    if (glm::length(ray.direction) < 1e-12f) return best;
    const auto keepNearest = [&best](const RaycastHit& hit) {
        // Strictly less, so of equal distances the first in scene order stays.
        if (!best || hit.distance < best->distance) best = hit;
    };
    for (const auto& root : Scene::Roots()) Walk(*root, ray, maxDistance, layerMask, keepNearest);
    return best;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (glm::length(ray.direction) < 1e-12f) return hits;
    const auto keep = [&hits](const RaycastHit& hit) { hits.push_back(hit); };
    for (const auto& root : Scene::Roots()) Walk(*root, ray, maxDistance, layerMask, keep);
    // Equal distances keep the scene order, as the nearest single hit does.
    std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

void Rigidbody::AddForce(const glm::vec3& impulse) {
    if (isKinematic || mass <= 0.0f) return;
    velocity += impulse / mass;
}

void Rigidbody::AddTorque(const glm::vec3& impulse) {
    if (isKinematic || mass <= 0.0f) return;
    angularVelocity += impulse / mass;
}

void Rigidbody::SetKinematic(bool kinematic) {
    isKinematic = kinematic;
    if (kinematic) {
        // Speeds are dropped so that freeing the body later does not resume the old motion.
        velocity = glm::vec3(0.0f);
        angularVelocity = glm::vec3(0.0f);
    }
}

void Rigidbody::Advance(float deltaTime) {
    if (isKinematic || deltaTime <= 0.0f) return;
    // Speed changes before position: from rest, a 0.1 s step gives -0.981 and moves the body
    // 0.0981 down.
    if (useGravity) velocity.y += GRAVITY * deltaTime;
    Transform& t = transform();
    t.SetPosition(t.position() + velocity * deltaTime);
    const glm::vec3 turn = glm::radians(angularVelocity * deltaTime);
    // Multiplying on the left turns the body about world axes.
    if (glm::length(turn) > 0.0f) t.SetRotation(glm::quat(turn) * t.rotation());
}

void Rigidbody::Update() { Advance(Time::DeltaTime()); }

}  // namespace engine
