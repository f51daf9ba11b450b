#pragma once
// World-space bounds of meshes under scene objects.
#include <limits>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"

namespace game {

struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
    glm::vec3 center() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    void Encapsulate(const glm::vec3& point) {
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    void Encapsulate(const Bounds& other) {
        min = glm::min(min, other.min);
        max = glm::max(max, other.max);
    }
};

class BoundsUtils {
public:
    // Empty: grows into whatever it first encapsulates.
    static Bounds Null() {
        constexpr float inf = std::numeric_limits<float>::infinity();
        return Bounds{glm::vec3(inf), glm::vec3(-inf)};
    }
    // The mesh's vertices in world space; without a mesh its direct children's bounds, or a point at its position.
    static Bounds GetMeshBounds(const engine::GameObject& object);
    static Bounds GetMeshBounds(const std::vector<const engine::GameObject*>& objects);
    static Bounds ExpandMeshBounds(const engine::GameObject& object, const Bounds& bounds);
};

}  // namespace game
