#include "game/views/BuildingView.h"

#include "game/input/ModelSelectionCollider.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingUI.h"

namespace game {

BuildingView::BuildingView(const BuildingView& other)
    : Cloneable(other), _type(other._type), _id(other._id), _asset(other._asset), _ui(other._ui),
      _selectionCollider(other._selectionCollider) {}

// The model may already be gone when the scene is torn down: the handler checks the view's token instead.
BuildingView::~BuildingView() = default;

glm::vec3 BuildingView::PositionWithAssetOffset() const {
    const glm::vec3 p = transform().position();
    return _asset ? p + _asset->ViewOffset() : p;
}

void BuildingView::Init() {
    if (_asset) _asset->Init();
    ViewWithModel::Init();
}

framework::ViewWithModel<BuildingModel>* BuildingView::SetModel(BuildingModel* model) {
    for (ModelSelectionCollider* c : gameObject().GetComponentsInChildren<ModelSelectionCollider>(true))
        c->SetModel(model);
    return ViewWithModel::SetModel(model);
}

void BuildingView::StartMe() {
    BuildingModel* model = Model();
    if (_ui && model && !_ui->IsInitialized()) _ui->Init(model);
    if (model && _subscribed != model) {
        Unsubscribe();
        _subscribed = model;
        // The handler only sets the plate up: a set-up plate follows no further state change here.
        if (!PlateSetUp()) {
            std::weak_ptr<bool> alive = _alive;
            _stateHandle = model->StateChangedEvent.Subscribe([this, alive](BuildingState s) {
                if (!alive.expired()) OnStateChanged(s);
            });
        }
    }
    ViewWithModel::StartMe();
}

bool BuildingView::PlateSetUp() const { return _ui && _ui->IsInitialized(); }

void BuildingView::OnStateChanged(BuildingState /*state*/) {
    if (_ui && Model() && !_ui->IsInitialized()) _ui->Init(Model());
    // Safe during the raise: the handler is skipped from now on.
    if (PlateSetUp() && _subscribed && _stateHandle) {
        _subscribed->StateChangedEvent.Unsubscribe(_stateHandle);
        _stateHandle = 0;
    }
}

void BuildingView::UpdateMe(float deltaTime) {
    if (_ui) _ui->UpdateMe(deltaTime);
}

void BuildingView::Unsubscribe() {
    if (_subscribed && _stateHandle) _subscribed->StateChangedEvent.Unsubscribe(_stateHandle);
    _subscribed = nullptr;
    _stateHandle = 0;
}

void BuildingView::Clear() {
    Unsubscribe();
    ViewWithModel::Clear();
}

void BuildingView::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_asset);
    map.Remap(_ui);
    map.Remap(_selectionCollider);
}

}  // namespace game
