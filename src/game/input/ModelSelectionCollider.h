#pragma once
// Makes a model tappable: a box collider on the selection layer that knows which model it stands for.
#include "engine/Physics.h"
#include "framework/model/BaseModel.h"

namespace game {

class ModelSelectionCollider : public engine::Cloneable<ModelSelectionCollider> {
public:
    framework::BaseModel* Model() const { return _model; }
    void SetModel(framework::BaseModel* model) { _model = model; }
    // Looked up once on the same object and kept.
    engine::BoxCollider* Collider() {
        if (!_collider) _collider = gameObject().GetComponent<engine::BoxCollider>();
        return _collider;
    }

    ModelSelectionCollider() = default;
    // A copy stands for no model until its own view binds one.
    ModelSelectionCollider(const ModelSelectionCollider& other) : Cloneable(other) {}

private:
    framework::BaseModel* _model = nullptr;
    engine::BoxCollider* _collider = nullptr;
};

// Marks the point of a scene object that screen widgets follow.
class WorldToScreenAnchor : public engine::Cloneable<WorldToScreenAnchor> {};

}  // namespace game
