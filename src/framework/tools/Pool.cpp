/*
 * Builds the scene side of pooling: one deactivated "~Pool" object, made on demand, with a child
 * per type whose transform becomes that type's entry holder.
 */
#include "framework/tools/Pool.h"

namespace framework {

void Pool::Init(engine::Transform* root) {
    engine::GameObject* holder = engine::GameObject::Create("~Pool", root);
    holder->SetActive(false);
    _parent = &holder->transform();
}

void Pool::Reset() {
    _entries.clear();
    _parent = nullptr;
}

PoolEntry* Pool::CreateEntry(std::type_index type, const std::string& name) {
    if (!_parent) Init(nullptr);
    engine::GameObject* holder = engine::GameObject::Create(name, _parent);
    _entries.push_back(std::make_unique<PoolEntry>(type, &holder->transform()));
    return _entries.back().get();
}

}  // namespace framework
