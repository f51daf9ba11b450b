#pragma once
// A model that owns a list of item models and updates them every frame.
#include <functional>
#include <memory>
#include <vector>

#include "framework/model/BaseModel.h"

namespace game {

template <class T>
class ModelsContainer : public framework::BaseModel {
public:
    // Raw view of the items in creation order; the container owns them.
    std::vector<T*> All;
    bool Paused = false;

    T* Create(bool init) {
        _owned.push_back(std::make_unique<T>());
        T* item = _owned.back().get();
        if (init) item->Init();
        All.push_back(item);
        return item;
    }
    T* Adopt(std::unique_ptr<T> item) {
        _owned.push_back(std::move(item));
        All.push_back(_owned.back().get());
        return All.back();
    }
    T* Get(const std::function<bool(const T*)>& predicate) const {
        for (T* item : All)
            if (predicate(item)) return item;
        return nullptr;
    }
    std::vector<T*> Where(const std::function<bool(const T*)>& predicate) const {
        std::vector<T*> out;
        for (T* item : All)
            if (predicate(item)) out.push_back(item);
        return out;
    }
    framework::BaseModel* Start() override {
        for (T* item : All) item->Start();
        return framework::BaseModel::Start();
    }
    void Update(float deltaTime) override {
        if (Paused) return;
        for (T* item : All) item->Update(deltaTime);
    }

protected:
    // Frees an item that is no longer in All.
    void Release(T* item) {
        std::erase_if(_owned, [item](const std::unique_ptr<T>& p) { return p.get() == item; });
    }

private:
    std::vector<std::unique_ptr<T>> _owned;
};

}  // namespace game
