#pragma once
// The marauders' target queue: the buildings that still wait for marauders, taken in turn by id,
// and a flag telling whether any marauder is out.
#include "engine/Event.h"
#include "framework/model/BaseModel.h"
#include "framework/tools/FlagsContainer.h"
#include "game/meta/OrdersState.h"

namespace game {

class BuildingModel;
class BuildingsContainer;
class GameModel;
class GameProgress;

class OrdersModel : public framework::BaseModel {
public:
    ~OrdersModel() override;

    framework::BaseModel* Start() override;

    // The next building to send a marauder to, or none.
    BuildingModel* GetNextBuildingInQueue();
    int State() const { return _flags.IntValue(); }
    int LastSelectedBuildingId() const { return _lastSelectedBuildingId; }
    void OnBuildingBuilt(BuildingModel* /*building*/) {}

    engine::Event<int> FlagChangedEvent;

private:
    void UpdateFoodFlag();

    framework::FlagsContainer<OrdersState> _flags;
    int _lastSelectedBuildingId = 0;
    GameProgress* _foodProgress = nullptr;
    engine::EventHandle _foodHandle = 0;
    BuildingsContainer* _buildings = nullptr;
    GameModel* _game = nullptr;
};

}  // namespace game
