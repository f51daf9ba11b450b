#pragma once
// A model bound to one scene view, spawned from and returned to the pool.
#include <glm/glm.hpp>

#include "framework/model/BaseModel.h"
#include "framework/tools/Pool.h"
#include "framework/view/BaseBehaviour.h"

namespace framework {

template <class TView>
class ModelWithView : public BaseModel {
public:
    TView* View() const { return _view; }
    engine::Transform* Transform() const { return _transform; }

    glm::vec3 Position() const { return _transform ? _transform->localPosition : glm::vec3(0.0f); }
    void SetPosition(const glm::vec3& position) {
        if (_transform) _transform->localPosition = position;
    }

    BaseModel* Start() override {
        if (_view) _view->StartMe();
        return BaseModel::Start();
    }

    virtual ModelWithView<TView>* SetView(TView* view) {
        _view = view;
        _transform = view ? &view->transform() : nullptr;
        if (auto* withModel = dynamic_cast<IWithModel*>(view)) withModel->SetModel(this);
        return this;
    }

    virtual ModelWithView<TView>* SpawnView(engine::Transform* root) {
        TView* view = Pool::Pop<TView>(root, true);
        if (!view) return this;
        view->Init();
        SetView(view);
        return this;
    }

    virtual ModelWithView<TView>* DestroyView() {
        if (!_view) return this;
        _view->Clear();
        Pool::PushToPool<TView>(_view);
        _view = nullptr;
        _transform = nullptr;
        return this;
    }

    // The view is going away on its own (its scene torn down first): the model stops pointing at it.
    void ForgetView() {
        _view = nullptr;
        _transform = nullptr;
    }

protected:
    TView* _view = nullptr;

private:
    engine::Transform* _transform = nullptr;
};

}  // namespace framework
