#pragma once
// Materials, shader property ids, per-renderer property overrides and meshes for bounds.
// A renderer's override block changes what that one renderer shows and never the shared material.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"

namespace engine {

using Color = glm::vec4;  // r, g, b, a in [0, 1]

class Shader {
public:
    // The same id for the same name for the whole run; ids start at 1.
    static int PropertyToID(std::string_view name);
    static const std::string& PropertyName(int id);
    static void Reset();
};

using PropertyValue = std::variant<int, float, Color>;  // vectors travel as colours

class Material {
public:
    explicit Material(std::string name = "Material") : _name(std::move(name)) {}
    const std::string& name() const { return _name; }

    bool HasProperty(int id) const { return _values.count(id) > 0; }
    void SetInt(int id, int v) { _values[id] = v; }
    void SetFloat(int id, float v) { _values[id] = v; }
    void SetColor(int id, const Color& v) { _values[id] = v; }
    void SetVector(int id, const glm::vec4& v) { _values[id] = v; }
    int GetInt(int id) const;
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    glm::vec4 GetVector(int id) const { return GetColor(id); }

private:
    std::string _name;
    std::map<int, PropertyValue> _values;
};

// Overrides by property id; missing properties read as 0 or zero.
class MaterialPropertyBlock {
public:
    bool isEmpty() const { return _values.empty(); }
    bool Has(int id) const { return _values.count(id) > 0; }
    void Clear() { _values.clear(); }
    void SetInt(int id, int v) { _values[id] = v; }
    void SetFloat(int id, float v) { _values[id] = v; }
    void SetColor(int id, const Color& v) { _values[id] = v; }
    void SetVector(int id, const glm::vec4& v) { _values[id] = v; }
    int GetInt(int id) const;
    float GetFloat(int id) const;
    Color GetColor(int id) const;
    glm::vec4 GetVector(int id) const { return GetColor(id); }
    const std::map<int, PropertyValue>& Values() const { return _values; }

private:
    std::map<int, PropertyValue> _values;
};

class Mesh {
public:
    std::vector<glm::vec3> vertices;
    // A box of the given size around the centre.
    static std::shared_ptr<Mesh> Box(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f));
};

// The mesh an object draws; copies share it.
class MeshFilter : public Cloneable<MeshFilter> {
public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> mesh) : sharedMesh(std::move(mesh)) {}
    std::shared_ptr<Mesh> sharedMesh;
};

// Draws its object's mesh with a shared material and its own override block.
class MeshRenderer : public Cloneable<MeshRenderer> {
public:
    MeshRenderer();
    explicit MeshRenderer(std::shared_ptr<Material> material);
    MeshRenderer(const MeshRenderer& other);
    ~MeshRenderer() override;

    // A number no other renderer of this run gets; animations that outlive their renderer check it.
    std::uint64_t Serial() const { return _serial; }
    // Whether the renderer with this serial still exists at that address.
    static bool IsAlive(const MeshRenderer* renderer, std::uint64_t serial);

    std::shared_ptr<Material> sharedMaterial;
    bool enabled = true;

    bool HasPropertyBlock() const { return !_block.isEmpty(); }
    // Copies the renderer's overrides into block (emptied first).
    void GetPropertyBlock(MaterialPropertyBlock& block) const { block = _block; }
    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    // What the renderer shows: its override when it has one, else the shared material's value.
    float GetEffectiveFloat(int id) const;
    Color GetEffectiveColor(int id) const;
    int GetEffectiveInt(int id) const;

private:
    MaterialPropertyBlock _block;
    std::uint64_t _serial = 0;
};

// Draws a flat picture in the scene, tinted by its colour.
class SpriteRenderer : public Cloneable<SpriteRenderer> {
public:
    std::string sprite;
    Color color{1.0f};
    bool enabled = true;
};

}  // namespace engine
