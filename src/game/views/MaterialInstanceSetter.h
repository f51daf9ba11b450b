#pragma once
// Reads and writes one renderer's property overrides by property id, so shared materials stay untouched.
#include <map>
#include <string>
#include <vector>

#include "engine/Material.h"

namespace game {

class MaterialInstanceSetter {
public:
    explicit MaterialInstanceSetter(engine::MeshRenderer* renderer);
    MaterialInstanceSetter(engine::MeshRenderer* renderer, const std::vector<std::string>& propertyNames);
    virtual ~MaterialInstanceSetter() = default;

    // Name -> shader property id, in the order given at construction.
    const std::vector<std::pair<std::string, int>>& Properties() const { return _properties; }
    engine::MeshRenderer* Renderer() const { return _renderer; }

    int GetInt(int id) const;
    float GetFloat(int id) const;
    engine::Color GetColor(int id) const;
    glm::vec4 GetVector(int id) const;

    void SetInt(int id, int v);
    void SetFloat(int id, float v);
    void SetColor(int id, const engine::Color& v);
    void SetVector(int id, const glm::vec4& v);

    // Every property of the map, written back once.
    void SetInt(int v);
    void SetFloat(float v);
    void SetColor(const engine::Color& v);
    void SetVector(const glm::vec4& v);

protected:
    // The id of a name of the map, or of any name when it is not in the map.
    int IdOf(const std::string& name) const;

    engine::MeshRenderer* _renderer = nullptr;
    engine::MaterialPropertyBlock _propertyBlock;
    std::vector<std::pair<std::string, int>> _properties;
};

}  // namespace game
