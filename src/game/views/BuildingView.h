#pragma once
// A building in the scene: its id and type, its asset with the road and entrance nodes and the destruction
// stages, its floating widgets and the collider that makes it tappable.
#include <memory>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "framework/view/BaseBehaviour.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/BuildingType.h"

namespace game {

class BuildingAsset;
class BuildingUI;
class ModelSelectionCollider;

class BuildingView : public engine::Cloneable<BuildingView, framework::ViewWithModel<BuildingModel>> {
public:
    BuildingView() = default;
    BuildingView(const BuildingView& other);
    ~BuildingView() override;

    BuildingType Type() const { return _type; }
    int ID() const { return _id; }
    BuildingAsset* Asset() const { return _asset; }
    BuildingUI* UI() const { return _ui; }
    ModelSelectionCollider* SelectionCollider() const { return _selectionCollider; }
    // Where the camera centres the building: the view's position moved by the asset's offset on x and z.
    glm::vec3 PositionWithAssetOffset() const;

    void Init() override;
    // The selection colliders under the view stand for the model from now on.
    using ViewWithModel::SetModel;
    framework::ViewWithModel<BuildingModel>* SetModel(BuildingModel* model) override;
    void StartMe() override;
    void UpdateMe(float deltaTime) override;
    void Clear() override;

    // Scene authoring.
    void SetType(BuildingType type) { _type = type; }
    void SetId(int id) { _id = id; }
    void SetAsset(BuildingAsset* asset) { _asset = asset; }
    void SetUI(BuildingUI* ui) { _ui = ui; }
    void SetSelectionCollider(ModelSelectionCollider* collider) { _selectionCollider = collider; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnStateChanged(BuildingState state);
    bool PlateSetUp() const;
    void Unsubscribe();

    BuildingType _type = BuildingType::None;
    int _id = 0;
    BuildingAsset* _asset = nullptr;
    BuildingUI* _ui = nullptr;
    ModelSelectionCollider* _selectionCollider = nullptr;
    BuildingModel* _subscribed = nullptr;
    engine::EventHandle _stateHandle = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace game
