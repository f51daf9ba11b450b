/*
 * Changes single shader properties on a renderer while keeping the rest of its overrides. Each
 * write fetches the renderer's current block, changes it and hands it back; each read fetches a
 * fresh block as well. Without a renderer, reads give zero and writes do nothing.
 */
#include "game/views/MaterialInstanceSetter.h"

namespace game {

MaterialInstanceSetter::MaterialInstanceSetter(engine::MeshRenderer* renderer) : _renderer(renderer) {}

MaterialInstanceSetter::MaterialInstanceSetter(engine::MeshRenderer* renderer, const std::vector<std::string>& propertyNames)
    : _renderer(renderer) {
    for (const auto& name : propertyNames) {
        bool known = false;
        // A repeated name is kept once, at its first place: "_A", "_B", "_A" gives two entries.
        for (const auto& p : _properties) known = known || p.first == name;
        if (!known) _properties.emplace_back(name, engine::Shader::PropertyToID(name));
    }
}

int MaterialInstanceSetter::IdOf(const std::string& name) const {
    for (const auto& [n, id] : _properties)
        if (n == name) return id;
    return engine::Shader::PropertyToID(name);
}

// Each read takes the renderer's current block: another setter on the same renderer may have written since.
int MaterialInstanceSetter::GetInt(int id) const {
    if (!_renderer) return 0;
    engine::MaterialPropertyBlock block;
    _renderer->GetPropertyBlock(block);
    return block.GetInt(id);
}

float MaterialInstanceSetter::GetFloat(int id) const {
    if (!_renderer) return 0.0f;
    engine::MaterialPropertyBlock block;
    _renderer->GetPropertyBlock(block);
    return block.GetFloat(id);
}

engine::Color MaterialInstanceSetter::GetColor(int id) const {
    if (!_renderer) return engine::Color(0.0f);
    engine::MaterialPropertyBlock block;
    _renderer->GetPropertyBlock(block);
    return block.GetColor(id);
}

// Read as a colour, whose four components serve as the vector's.
glm::vec4 MaterialInstanceSetter::GetVector(int id) const { return GetColor(id); }

// Defines two overloads per type: one writes a single id, the other gives all the listed
// properties the same value with one fetch and one write back. The member block is only working
// space: it is refilled before each change, so that values written meanwhile by another setter on
// this renderer are not overwritten with old ones.
#define MARAUDERS_SET_ONE(Method, Type)                    \
    void MaterialInstanceSetter::Method(int id, Type v) {  \
        if (!_renderer) return;                            \
        _renderer->GetPropertyBlock(_propertyBlock);       \
        _propertyBlock.Method(id, v);                      \
        _renderer->SetPropertyBlock(_propertyBlock);       \
    }                                                      \
    void MaterialInstanceSetter::Method(Type v) {          \
        if (!_renderer) return;                            \
        _renderer->GetPropertyBlock(_propertyBlock);       \
        for (const auto& p : _properties) _propertyBlock.Method(p.second, v); \
        _renderer->SetPropertyBlock(_propertyBlock);       \
    }

MARAUDERS_SET_ONE(SetInt, int)
MARAUDERS_SET_ONE(SetFloat, float)
MARAUDERS_SET_ONE(SetColor, const engine::Color&)
MARAUDERS_SET_ONE(SetVector, const glm::vec4&)

#undef MARAUDERS_SET_ONE

}  // namespace game
