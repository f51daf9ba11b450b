#pragma once
// A building in the scene: its id and type, and its asset with the road and entrance nodes.
// The model binding, floating widgets and tap collider join it with the building model.
#include <glm/glm.hpp>

#include "framework/view/BaseBehaviour.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/BuildingType.h"

namespace game {

class BuildingAsset;

class BuildingView : public engine::Cloneable<BuildingView, framework::ViewWithModel<BuildingModel>> {
public:
    BuildingView() = default;

    BuildingType Type() const { return _type; }
    int ID() const { return _id; }
    BuildingAsset* Asset() const { return _asset; }
    // Where the camera centres the building: the view's position moved by the asset's offset on x and z.
    glm::vec3 PositionWithAssetOffset() const;

    void Init() override;

    // Scene authoring.
    void SetType(BuildingType type) { _type = type; }
    void SetId(int id) { _id = id; }
    void SetAsset(BuildingAsset* asset) { _asset = asset; }

    void RemapReferences(const engine::CloneMap& map) override { map.Remap(_asset); }

private:
    BuildingType _type = BuildingType::None;
    int _id = 0;
    BuildingAsset* _asset = nullptr;
};

}  // namespace game
