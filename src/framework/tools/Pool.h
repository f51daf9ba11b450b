/*
 * Keeps a stack of inactive behaviours for each type and hands them out again on request. The
 * static Pool looks up the PoolEntry for T, creating it when allowed, and the entry takes an idle
 * item or has Prefabs make a copy. Items handed out are not tracked, so users must push them back
 * under the same T. The casts back to T rest on entries holding only what was put in under that
 * type.
 */
#pragma once
// Idle copies of templates per type, reused instead of made and destroyed each time.
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "framework/tools/Prefabs.h"
#include "framework/tools/TypeName.h"
#include "framework/view/BaseBehaviour.h"

namespace framework {

class IPoolable {
public:
    virtual ~IPoolable() = default;
    // Called while the item still has its old parent and active state, before the pool moves and
    // deactivates it.
    virtual void OnPushedBackToPool() = 0;
};

class PoolEntry {
public:
    PoolEntry(std::type_index type, engine::Transform* parent) : Type(type), _parent(parent) {}

    std::type_index Type;
    // Not owned. Set by Spawn with an explicit template; while null, new copies come from the
    // Prefabs catalogue.
    BaseBehaviour* Source = nullptr;

    const std::vector<BaseBehaviour*>& Items() const { return _items; }
    engine::Transform* Holder() const { return _parent; }

    // An idle copy (the last one, or the last one the predicate takes), else a new copy.
    template <class T>
    T* Pop(engine::Transform* parent, bool activate, const std::function<bool(T*)>& predicate) {
        // Counting down from the size keeps the unsigned index from wrapping: three items are
        // tried as 2, 1, 0, and an empty list skips the loop.
        for (std::size_t i = _items.size(); i-- > 0;) {
            T* item = static_cast<T*>(_items[i]);
            if (predicate && !predicate(item)) continue;
            _items.erase(_items.begin() + static_cast<std::ptrdiff_t>(i));
            item->transform().SetParent(parent, false);
            item->transform().localPosition = glm::vec3(0.0f);
            item->transform().localScale = glm::vec3(1.0f);
            if (activate) item->gameObject().SetActive(true);
            return item;
        }
        // A predicate outranks Source, since the template must satisfy it too; the result is null
        // when the catalogue has no match.
        T* copy = predicate ? Prefabs::CopyPrefab<T>(predicate, parent)
                  : Source  ? Prefabs::Copy(static_cast<T*>(Source), parent, "", true)
                            : Prefabs::CopyPrefab<T>(parent);
        // Not asked to activate: a new copy comes as inactive as an idle one.
        if (copy && !activate) copy->gameObject().SetActive(false);
        return copy;
    }

    void Push(BaseBehaviour* item) {
        if (!item) {
            engine::Log::Error("Trying to push null obj");
            return;
        }
        if (auto* poolable = dynamic_cast<IPoolable*>(item)) poolable->OnPushedBackToPool();
        item->transform().SetParent(_parent, false);
        item->gameObject().SetActive(false);
        // No duplicate check is made, so an item must be pushed once per Pop, or two callers would
        // later receive the same object.
        _items.push_back(item);
    }

    // Copies made under the holder, deactivated, idle.
    template <class T>
    void SpawnCopies(const T* templ, int count) {
        for (int i = 0; i < count; ++i) {
            T* copy = Prefabs::Copy(templ, _parent, "", false);
            if (!copy) return;
            copy->gameObject().SetActive(false);
            _items.push_back(copy);
        }
    }

private:
    std::vector<BaseBehaviour*> _items;
    engine::Transform* _parent;
};

class Pool {
public:
    // The holder "~Pool", kept deactivated.
    static void Init(engine::Transform* root = nullptr);
    static void Reset();
    static engine::Transform* Holder() { return _parent; }

    template <class T>
    static void Spawn(int count, const std::function<bool(T*)>& predicate = nullptr) {
        PoolEntry* entry = GetPoolEntry<T>(true);
        T* templ = Prefabs::LoadPrefab<T>(predicate);
        if (!templ) {
            engine::Log::Error("There is no prefab of type {}", TypeName<T>());
            return;
        }
        entry->SpawnCopies(templ, count);
    }

    template <class T>
    static void Spawn(T* templ, int count) {
        PoolEntry* entry = GetPoolEntry<T>(true);
        // Remembered even when null, which sends later copies back to the catalogue; SpawnCopies
        // then adds nothing.
        entry->Source = templ;
        entry->SpawnCopies(templ, count);
    }

    template <class T>
    static T* Pop(engine::Transform* parent, bool activate = true, const std::function<bool(T*)>& predicate = nullptr) {
        return GetPoolEntry<T>(true)->template Pop<T>(parent, activate, predicate);
    }

    // Placed under the same parent as existing, activated; the entry must exist.
    template <class T>
    static T* Pop(const T* existing) {
        PoolEntry* entry = GetPoolEntry<T>(false);
        if (!entry || !existing) return nullptr;
        return entry->template Pop<T>(existing->transform().parent(), true, nullptr);
    }

    template <class T>
    static void PushToPool(T* item) {
        GetPoolEntry<T>(true)->Push(item);
    }

    template <class T>
    static void PushAllToPoolAndClear(std::vector<T*>& list) {
        for (T* item : list) PushToPool<T>(item);
        list.clear();
    }

    template <class T>
    static PoolEntry* GetPoolEntry(bool createIfNotExists) {
        // The key is the static type T, so an item pushed through a base pointer lands in the
        // base's entry, not its own class's.
        const std::type_index type(typeid(T));
        for (auto& e : _entries)
            if (e->Type == type) return e.get();
        if (!createIfNotExists) return nullptr;
        return CreateEntry(type, TypeName<T>());
    }

private:
    static PoolEntry* CreateEntry(std::type_index type, const std::string& name);
    static inline engine::Transform* _parent = nullptr;
    static inline std::vector<std::unique_ptr<PoolEntry>> _entries;
};

}  // namespace framework
