/*
 * Computes world-space boxes by walking down the object tree. The two GetMeshBounds overloads call
 * each other: an object without a mesh passes its children to the list version, which merges their
 * boxes. A mesh ends the descent, so objects below it are not counted.
 */
#include "game/views/BoundsUtils.h"

#include "engine/Material.h"

namespace game {

Bounds BoundsUtils::GetMeshBounds(const engine::GameObject& object) {
    auto* filter = object.GetComponent<engine::MeshFilter>();
    if (filter && filter->sharedMesh) {
        // Starts inverted, so the first vertex sets both corners; starting from a zero box would
        // wrongly include the world origin.
        Bounds b = Null();
        for (const auto& v : filter->sharedMesh->vertices) b.Encapsulate(object.transform().TransformPoint(v));
        return b;
    }
    if (object.Children().empty()) {
        const glm::vec3 p = object.transform().position();
        return Bounds{p, p};
    }
    std::vector<const engine::GameObject*> children;
    for (const auto& c : object.Children()) children.push_back(c.get());
    return GetMeshBounds(children);
}

Bounds BoundsUtils::GetMeshBounds(const std::vector<const engine::GameObject*>& objects) {
    if (objects.empty() || !objects.front()) return Null();
    Bounds b = GetMeshBounds(*objects.front());
    for (std::size_t i = 1; i < objects.size(); ++i)
        if (objects[i]) b = ExpandMeshBounds(*objects[i], b);
    return b;
}

Bounds BoundsUtils::ExpandMeshBounds(const engine::GameObject& object, const Bounds& bounds) {
    Bounds b = bounds;
    b.Encapsulate(GetMeshBounds(object));
    return b;
}

}  // namespace game
