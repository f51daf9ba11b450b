#include "game/views/BuildingView.h"

#include "game/views/BuildingAsset.h"

namespace game {

glm::vec3 BuildingView::PositionWithAssetOffset() const {
    const glm::vec3 p = transform().position();
    return _asset ? p + _asset->ViewOffset() : p;
}

void BuildingView::Init() {
    if (_asset) _asset->Init();
    ViewWithModel::Init();
}

}  // namespace game
