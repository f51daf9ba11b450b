#pragma once
// The template catalogue: object trees made by factories, found by the exact class of their root behaviour.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Scene.h"
#include "framework/view/BaseBehaviour.h"

namespace framework {

class Prefabs {
public:
    // The catalogue's content: each object's first BaseBehaviour is its template; none counts as an empty slot.
    using AssetBuilder = std::function<std::vector<std::unique_ptr<engine::GameObject>>()>;

    // What "loading the asset" builds; without one the catalogue stays uninitialised.
    static void SetAsset(AssetBuilder builder) { _builder = std::move(builder); }
    static bool Init();
    static bool IsInitialized() { return _isInitialized; }
    static void Reset();

    template <class T>
    static T* LoadPrefab(const std::function<bool(T*)>& predicate = nullptr) {
        if (!Init()) return nullptr;
        const std::type_index key(typeid(T));
        if (predicate) {
            for (BaseBehaviour* p : _prefabs)
                if (typeid(*p) == typeid(T) && predicate(static_cast<T*>(p))) return static_cast<T*>(p);
            return nullptr;
        }
        if (auto it = _single.find(key); it != _single.end()) return static_cast<T*>(it->second);
        if (auto it = _groups.find(key); it != _groups.end()) return static_cast<T*>(it->second.front());
        return nullptr;
    }

    template <class T>
    static std::vector<T*> LoadAllPrefabs() {
        std::vector<T*> out;
        if (!Init()) return out;
        const std::type_index key(typeid(T));
        if (auto it = _single.find(key); it != _single.end()) out.push_back(static_cast<T*>(it->second));
        if (auto it = _groups.find(key); it != _groups.end())
            for (auto* p : it->second) out.push_back(static_cast<T*>(p));
        return out;
    }

    template <class T>
    static T* CopyPrefab(engine::Transform* parent, const std::string& name = "", bool activate = true) {
        return Copy(LoadPrefab<T>(), parent, name, activate);
    }
    template <class T>
    static T* CopyPrefab(const std::function<bool(T*)>& predicate, engine::Transform* parent,
                         const std::string& name = "", bool activate = true) {
        return Copy(LoadPrefab<T>(predicate), parent, name, activate);
    }

    // A copy of the template's object under parent, returning the copy's component of the same class.
    template <class T>
    static T* Copy(const T* templ, engine::Transform* parent, const std::string& name = "", bool activate = true) {
        if (!templ) return nullptr;
        engine::GameObject* object = engine::GameObject::Instantiate(templ->gameObject(), parent);
        if (!name.empty()) object->SetName(name);
        if (activate) object->SetActive(true);
        return object->GetComponentExact<T>();
    }

    // Editor-style check: one "Missing prefab!" per empty slot.
    static bool IsValid(std::vector<std::string>& errors);

private:
    static inline AssetBuilder _builder;
    static inline bool _isInitialized = false;
    static inline std::vector<BaseBehaviour*> _prefabs;
    static inline std::unique_ptr<engine::GameObject> _holder;
    static inline std::unordered_map<std::type_index, BaseBehaviour*> _single;
    static inline std::unordered_map<std::type_index, std::vector<BaseBehaviour*>> _groups;
    static inline int _emptySlots = 0;
};

}  // namespace framework
