#pragma once
// Models: plain objects holding the game's logic, with attached components.
#include <memory>
#include <typeinfo>
#include <vector>

#include "engine/Log.h"
#include "framework/tools/TypeName.h"

namespace framework {

class BaseModel;

class BaseComponent {
public:
    explicit BaseComponent(BaseModel* model) : _model(model) {}
    virtual ~BaseComponent() = default;
    virtual BaseModel* Model() const { return _model; }
    virtual void Init() {}
    virtual void Start() {}
    virtual void Update(float /*deltaTime*/) {}
    virtual void End() {}

private:
    BaseModel* _model;
};

// A component that also keeps its owner typed.
template <class T>
class BaseComponentT : public BaseComponent {
public:
    explicit BaseComponentT(T* model) : BaseComponent(model), _typedModel(model) {}
    T* TypedModel() const { return _typedModel; }

private:
    T* _typedModel;
};

class BaseModel {
public:
    BaseModel() = default;
    virtual ~BaseModel() = default;
    BaseModel(const BaseModel&) = delete;
    BaseModel& operator=(const BaseModel&) = delete;

    virtual BaseModel* Init() { return this; }
    virtual BaseModel* Start() {
        for (auto& c : _components) c->Start();
        return this;
    }
    virtual BaseModel* End() {
        for (auto& c : _components) c->End();
        return this;
    }
    virtual void Update(float deltaTime) { UpdateComponents(deltaTime); }

    // By index while below the current count, so a component added during the walk runs in it.
    void UpdateComponents(float deltaTime) {
        for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->Update(deltaTime);
    }
    void StartComponents() {
        for (std::size_t i = 0; i < _components.size(); ++i) _components[i]->Start();
    }

    // A second component of the same exact class is refused with an error, yet returned.
    template <class T>
    T* AddComponent(std::unique_ptr<T> component) {
        T* raw = component.get();
        if (Get<T>()) {
            engine::Log::Error("{} already has component of type {}", TypeName(typeid(*this)), TypeName<T>());
            _refused.push_back(std::move(component));
            return raw;
        }
        _components.push_back(std::move(component));
        return raw;
    }
    template <class T>
    void AddComponents(std::vector<std::unique_ptr<T>> components) {
        for (auto& c : components) AddComponent(std::move(c));
    }

    // The first component whose class is exactly T.
    template <class T>
    T* Get() const {
        for (const auto& c : _components) {
            const auto& component = *c;
            if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
        }
        return nullptr;
    }

    // Detaches without ending it.
    template <class T>
    std::unique_ptr<T> RemoveComponent() {
        for (auto it = _components.begin(); it != _components.end(); ++it) {
            const auto& component = **it;
            if (typeid(component) == typeid(T)) {
                std::unique_ptr<T> out(static_cast<T*>(it->release()));
                _components.erase(it);
                return out;
            }
        }
        return nullptr;
    }

    void RemoveAllComponents() {
        for (auto& c : _components) c->End();
        _components.clear();
    }

    const std::vector<std::unique_ptr<BaseComponent>>& Components() const { return _components; }

protected:
    std::vector<std::unique_ptr<BaseComponent>> _components;

private:
    // Refused components stay alive so the pointer handed back stays valid.
    std::vector<std::unique_ptr<BaseComponent>> _refused;
};

}  // namespace framework
