#pragma once
// One marauder: its card, its flags, where it is on the road and where it goes.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "framework/tools/FlagsContainer.h"
#include "framework/view/ModelWithView.h"
#include "game/core/GameBalance.h"
#include "game/meta/CardData.h"
#include "game/units/UnitFlag.h"

namespace engine {
class JsonText;
}

namespace game {

class BuildingModel;
class MovementComponent;
class Node;
class UnitView;

class UnitModel : public framework::ModelWithView<UnitView> {
public:
    ~UnitModel() override;
    framework::BaseModel* Init() override;

    framework::FlagsContainer<UnitFlag>& Flags() { return _flags; }
    const framework::FlagsContainer<UnitFlag>& Flags() const { return _flags; }
    int Id() const { return _id; }
    int BuildingId() const { return _buildingId; }
    bool ToBuilding() const { return _buildingId > 0; }
    int NodeFrom() const { return _nodeFrom; }
    int NodeTo() const { return _nodeTo; }
    const glm::vec3& StoredPosition() const { return _position; }
    MovementComponent* Movement() const { return _movement; }
    bool IsStopped() const;
    // The card's value and speed (0 without a card).
    double MarauderValue() const;
    double MarauderSpeed() const;

    const MarauderCardConfig* Config = nullptr;
    CardData* Data = nullptr;

    UnitModel* SetData(CardData* card);
    // A pooled view under root, bound, showing a random base skin.
    framework::ModelWithView<UnitView>* SpawnView(engine::Transform* root) override;
    void PlaceAtNode(Node* node);
    void SetPosition(const glm::vec3& position);
    // Moves the view to the stored position.
    void SetPosition();
    void SetSpeed(float speed);
    void SaveNodes(int nodeFrom, int nodeTo) {
        _nodeFrom = nodeFrom;
        _nodeTo = nodeTo;
    }

    // Each returns whether a movement started.
    bool RunBetweenBuildings(int from, int to);
    // The new path starts at the node the unit was approaching.
    bool RunToBuildingId(int buildingId);
    // Walks from node from through to towards building id (none: on into the streets) without recording a
    // target building.
    bool RunBetweenFromNode(int from, int to, int id);
    bool MoveOnStart();

    // Loading: the stored fields without the flags, and the card.
    void CopyFrom(const UnitModel& source, CardData* card);

    // Stored form: _flags {_flagsValue}, _id, _nodeFrom, _nodeTo, _buildingId, _position {x, y, z}.
    engine::Json ToJson() const;
    // The same form's text, written straight (a save writes a hundred marauders).
    void WriteText(engine::JsonText& out) const;
    // A bare unit from its stored form; none, with the reason in error, when it is not usable.
    static std::unique_ptr<UnitModel> FromJson(const engine::Json& j, std::string& error);

    engine::Event<UnitModel*, BuildingModel*> CameToBuildingEvent;
    // Raised when the unit cannot move any more (no road leads on).
    engine::Event<UnitModel*> StoppedEvent;

private:
    MovementComponent* _movement = nullptr;
    framework::FlagsContainer<UnitFlag> _flags;
    int _id = 0;
    int _nodeFrom = 0;
    int _nodeTo = 0;
    int _buildingId = 0;
    glm::vec3 _position{0.0f};
};

}  // namespace game
