/*
 * Writes shader property overrides onto mesh renderers through MaterialInstanceSetter. The pulse
 * builds one setter per renderer in Start and rewrites its property each Update, while the
 * rectangle and the windows write once in Start and keep no setter, since the values live in the
 * renderer's property block.
 */
#include "game/views/MaterialComponents.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "game/views/BoundsUtils.h"
#include "game/views/LookRandom.h"

namespace game {

// The setters are left out because they hold the source's renderers; the copy builds its own in
// Start, which has to come after RemapReferences.
MaterialInstancePulse::MaterialInstancePulse(const MaterialInstancePulse& other)
    : Cloneable(other),
      _propName(other._propName),
      _speed(other._speed),
      _range(other._range),
      _offset(other._offset),
      _renderers(other._renderers) {}

void MaterialInstancePulse::RemapReferences(const engine::CloneMap& map) {
    for (auto*& r : _renderers) map.Remap(r);
}

float MaterialInstancePulse::ValueAt(double time) const {
    // The sine is brought from -1..1 to 0..1 and then spread over the range: with a range of 0.2
    // to 0.8, a sine of 0 gives 0.5. It is computed in double, so a long running time keeps its
    // precision.
    const float wave = static_cast<float>(std::sin(time * _speed + _offset)) * 0.5f + 0.5f;
    return _range.x + wave * (_range.y - _range.x);
}

void MaterialInstancePulse::Start() {
    if (_renderers.empty()) {
        _renderers = gameObject().GetComponentsInChildren<engine::MeshRenderer>(true);
        if (_renderers.empty()) engine::Log::Warning("No MeshRenderes found");
    }
    // Cleared so that a repeated Start does not leave two setters per renderer.
    _setters.clear();
    for (auto* r : _renderers) {
        _setters.emplace_back(r, std::vector<std::string>{_propName});
        _setters.back().SetFloat(_range.x);
    }
}

void MaterialInstancePulse::Update() {
    const float v = ValueAt(engine::Time::Time_());
    for (auto& s : _setters) s.SetFloat(v);
}

void MaterialRect::Start() {
    _renderer = gameObject().GetComponent<engine::MeshRenderer>();
    if (!_renderer) return;
    const Bounds b = BoundsUtils::GetMeshBounds(gameObject());
    MaterialInstanceSetter setter(_renderer, {"_PosMin", "_PosMax"});
    setter.SetVector(engine::Shader::PropertyToID("_PosMin"), glm::vec4(b.min, 0.0f));
    setter.SetVector(engine::Shader::PropertyToID("_PosMax"), glm::vec4(b.max, 0.0f));
}

void MaterialWindows::Start() {
    const int idx = engine::Shader::PropertyToID("_Idx");
    for (auto* object : engine::Scene::FindGameObjectsWithTag(_tag)) {
        auto* renderer = object->GetComponent<engine::MeshRenderer>();
        if (!renderer) break;
        const float r = LookRandom::value();
        // With a threshold of 0.3, a draw of 0.12 writes 1 and a draw of 0.7 writes 0.
        MaterialInstanceSetter(renderer, {"_Idx"}).SetInt(idx, r < _threshold ? 1 : 0);
    }
}

}  // namespace game
