/*
 * Runs the registered builder once, takes ownership of the objects it returns and indexes their
 * behaviours by class. Lookups call Init first, so the catalogue fills on first use. Reset drops
 * the templates but keeps the builder, so the next lookup builds them again.
 */
#include "framework/tools/Prefabs.h"

#include "engine/Log.h"

namespace framework {

bool Prefabs::Init() {
    if (_isInitialized) return true;
    if (!_builder) return false;
    auto objects = _builder();
    _isInitialized = true;
    // Templates live under an inactive holder outside the scene, so their scripts never run.
    _holder = std::make_unique<engine::GameObject>("Prefabs");
    _holder->SetActive(false);
    _emptySlots = 0;
    for (auto& object : objects) {
        BaseBehaviour* behaviour = object ? object->GetComponent<BaseBehaviour>() : nullptr;
        if (!behaviour) {
            ++_emptySlots;
            continue;
        }
        _prefabs.push_back(behaviour);
        _holder->AdoptChild(std::move(object));
    }
    if (_emptySlots > 0) engine::Log::Error("Prefabs asset has null entries");
    for (BaseBehaviour* p : _prefabs) {
        const std::type_index key(typeid(*p));
        // A class moves from _single to _groups at its second template, so it is in one map only:
        // the first A goes to _single, the second makes the group {A1, A2}, a third is appended.
        if (auto g = _groups.find(key); g != _groups.end()) {
            g->second.push_back(p);
        } else if (auto s = _single.find(key); s != _single.end()) {
            _groups[key] = {s->second, p};
            _single.erase(s);
        } else {
            _single[key] = p;
        }
    }
    return true;
}

void Prefabs::Reset() {
    _isInitialized = false;
    _prefabs.clear();
    _single.clear();
    _groups.clear();
    _holder.reset();
    _emptySlots = 0;
}

bool Prefabs::IsValid(std::vector<std::string>& errors) {
    for (int i = 0; i < _emptySlots; ++i) errors.emplace_back("Missing prefab!");
    return _emptySlots == 0;
}

}  // namespace framework
