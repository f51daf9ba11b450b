/*
 * Turns the marauder capacity into the NoFood flag and picks which waiting building is served
 * next. Start ties the capacity's updates to the flag and the flag's changes to FlagChangedEvent,
 * then sets the flag once from the current value.
 */
#include "game/meta/OrdersModel.h"

#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"

namespace game {

OrdersModel::~OrdersModel() {
    if (_foodProgress && _foodHandle) _foodProgress->UpdatedEvent.Unsubscribe(_foodHandle);
}

framework::BaseModel* OrdersModel::Start() {
    _buildings = framework::Models::Get<BuildingsContainer>();
    _game = framework::Models::Get<GameModel>();
    if (_game && !_foodProgress) {
        _foodProgress = &_game->MarauderCapacity();
        _foodHandle = _foodProgress->UpdatedEvent.Subscribe([this] { UpdateFoodFlag(); });
        _flags.ChangedEvent.Subscribe([this](OrdersState, bool) { FlagChangedEvent.Raise(_flags.IntValue()); });
    }
    UpdateFoodFlag();
    return framework::BaseModel::Start();
}

void OrdersModel::UpdateFoodFlag() {
    if (!_foodProgress) return;
    // A capacity of 0 raises NoFood; 1 or more clears it.
    _flags.Set(OrdersState::NoFood, _foodProgress->CurrentValue() < 1);
}

BuildingModel* OrdersModel::GetNextBuildingInQueue() {
    if (!_buildings) _buildings = framework::Models::Get<BuildingsContainer>();
    if (!_buildings) return nullptr;
    const std::vector<BuildingModel*> waiting = _buildings->GetBuildingsWaitingMarauders();
    auto needs = [](const BuildingModel* b) {
        return b->State() == BuildingState::WaitingForMarauders && b->GetLeftMarauders() > 0;
    };
    BuildingModel* chosen = nullptr;
    // Takes turns by id: with buildings 1, 2 and 5 in need, listed in that order, and 2 chosen
    // last, this loop picks 5. The next call finds no higher id, so the second loop wraps round to
    // 1.
    for (BuildingModel* b : waiting)
        if (needs(b) && b->Id() > _lastSelectedBuildingId) {
            chosen = b;
            break;
        }
    if (!chosen)
        for (BuildingModel* b : waiting)
            if (needs(b)) {
                chosen = b;
                break;
            }
    if (chosen) _lastSelectedBuildingId = chosen->Id();
    return chosen;
}

}  // namespace game
