/*
 * Gives scripts hooks for their owners to call, and views a typed pointer to a model they do not
 * own. A model binds itself through IWithModel without knowing which type the view expects.
 */
#pragma once
// The framework's scene-script base and the model-view pairing.
#include "engine/Scene.h"
#include "framework/model/BaseModel.h"

namespace framework {

// Owners call these; they are not engine callbacks.
class BaseBehaviour : public engine::Behaviour {
public:
    virtual void StartMe() {}
    virtual void UpdateMe(float /*deltaTime*/) {}
    virtual void FixedUpdateMe(float /*fixedTime*/) {}
    virtual void LateUpdateMe() {}

protected:
    BaseBehaviour() = default;
    BaseBehaviour(const BaseBehaviour&) = default;
};

class BaseView : public BaseBehaviour {
public:
    virtual void Init() {}
    virtual void Clear() {}

protected:
    BaseView() = default;
    BaseView(const BaseView&) = default;
};

class IWithModel {
public:
    virtual ~IWithModel() = default;
    virtual void SetModel(BaseModel* model) = 0;
};

template <class T>
class ViewWithModel : public BaseView, public IWithModel {
public:
    T* Model() const { return _model; }
    void Clear() override { RemoveModel(); }
    // A model of another type casts to null, which unbinds the view instead of keeping the old
    // model. Going through the virtual overload lets one override serve both routes.
    void SetModel(BaseModel* model) override { SetModel(dynamic_cast<T*>(model)); }
    virtual ViewWithModel<T>* SetModel(T* model) {
        _model = model;
        return this;
    }
    virtual void RemoveModel() { _model = nullptr; }

protected:
    ViewWithModel() = default;
    // A cloned view starts unbound, since the model belongs to the source view.
    ViewWithModel(const ViewWithModel& other) : BaseView(other), _model(nullptr) {}

private:
    T* _model = nullptr;
};

}  // namespace framework
