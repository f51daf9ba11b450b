#pragma once
// The registry of model singletons, keyed by the type named when added, walked in registration order.
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "framework/model/BaseModel.h"
#include "framework/tools/TypeName.h"

namespace framework {

class Models {
public:
    template <class T>
    static T* Add(bool overwriteExisting = false, bool init = true) {
        return Add<T>(std::make_unique<T>(), overwriteExisting, init);
    }

    template <class T, class M>
    static T* Add(std::unique_ptr<M> model, bool overwriteExisting = false, bool init = true) {
        static_assert(std::is_base_of_v<T, M>);
        const std::type_index key(typeid(T));
        int slot = IndexOf(key);
        if (slot >= 0) {
            if (!overwriteExisting) {
                engine::Log::Error("Model of type {} is already added to Models", TypeName<T>());
                return nullptr;
            }
            // The old model is not ended; it is kept alive for whoever still points at it.
            _retired.push_back(std::move(_models[static_cast<std::size_t>(slot)].second));
        }
        if (init) model->Init();
        T* raw = model.get();
        std::unique_ptr<BaseModel> owned(std::move(model));
        if (slot >= 0) {
            _models[static_cast<std::size_t>(slot)].second = std::move(owned);
        } else if (!_freeSlots.empty()) {
            // A model added after a removal takes the removed model's place (the last removed first).
            const std::size_t free = _freeSlots.back();
            _freeSlots.pop_back();
            _models[free] = {key, std::move(owned)};
        } else {
            _models.emplace_back(key, std::move(owned));
        }
        return raw;
    }

    template <class T>
    static T* AddIfNotExists(bool init = true) {
        return Has<T>() ? Get<T>() : Add<T>(false, init);
    }
    template <class T, class M>
    static T* AddIfNotExists(std::unique_ptr<M> model, bool init = true) {
        return Has<T>() ? Get<T>() : Add<T>(std::move(model), false, init);
    }

    template <class T>
    static bool Has() {
        return IndexOf(std::type_index(typeid(T))) >= 0;
    }

    // The first registered model that is a T; the key is not used.
    template <class T>
    static T* Get() {
        for (auto& [key, model] : _models)
            if (auto* t = dynamic_cast<T*>(model.get())) return t;  // a removed slot holds none
        return nullptr;
    }

    // Removes the entry under T and hands back the argument, not the registered model.
    template <class T>
    static T* Remove(T* model) {
        const int slot = IndexOf(std::type_index(typeid(T)));
        if (slot < 0) return nullptr;
        auto& entry = _models[static_cast<std::size_t>(slot)];
        _retired.push_back(std::move(entry.second));
        entry.first = std::type_index(typeid(void));
        _freeSlots.push_back(static_cast<std::size_t>(slot));
        return model;
    }

    static void Start() {
        for (auto& entry : _models)
            if (entry.second) entry.second->Start();
    }
    static void Update(float deltaTime) {
        for (auto& entry : _models)
            if (entry.second) entry.second->Update(deltaTime);
    }

    // The registered models in walk order.
    static std::vector<BaseModel*> All() {
        std::vector<BaseModel*> out;
        for (auto& entry : _models)
            if (entry.second) out.push_back(entry.second.get());
        return out;
    }
    // Empties the registry (a new game in the same process, tests).
    static void Clear() {
        // Later models hold on to earlier ones (their progresses, their events): they go first.
        while (!_models.empty()) _models.pop_back();
        _retired.clear();
        _freeSlots.clear();
    }

private:
    static int IndexOf(std::type_index key) {
        for (std::size_t i = 0; i < _models.size(); ++i)
            if (_models[i].second && _models[i].first == key) return static_cast<int>(i);
        return -1;
    }

    static inline std::vector<std::pair<std::type_index, std::unique_ptr<BaseModel>>> _models;
    static inline std::vector<std::unique_ptr<BaseModel>> _retired;
    static inline std::vector<std::size_t> _freeSlots;
};

}  // namespace framework
