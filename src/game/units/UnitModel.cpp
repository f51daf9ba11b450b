/*
 * Ties a marauder's stored state to the component that walks it and the view that shows it. Run
 * requests go to the movement component, which writes position and road nodes back here as the
 * unit advances; its arrival and stop events are passed on with the unit attached. Init creates
 * that component, so before it run requests return false and a speed is dropped. Loading builds a
 * bare unit from the stored fields, and CopyFrom carries them into another one.
 */
#include "game/units/UnitModel.h"

#include "engine/JsonText.h"

#include <fmt/format.h>

#include "engine/Json.h"
#include "game/units/MovementComponent.h"
#include "game/roads/Node.h"
#include "game/views/UnitView.h"

namespace game {

UnitModel::~UnitModel() {
    // Views come from a pool and can outlive the unit, so the view is told while the unit still
    // exists.
    if (_view) _view->ForgetModel();
}

framework::BaseModel* UnitModel::Init() {
    _movement = AddComponent(std::make_unique<MovementComponent>(this));
    _movement->FinishedEvent.Subscribe([this](Node*, BuildingModel* building) {
        if (building) CameToBuildingEvent.Raise(this, building);
    });
    _movement->StoppedEvent.Subscribe([this] { StoppedEvent.Raise(this); });
    return framework::ModelWithView<UnitView>::Init();
}

bool UnitModel::IsStopped() const { return _movement && _movement->IsStopped(); }

double UnitModel::MarauderValue() const { return Data ? Data->ParamValue(GameParamType::MarauderValue) : 0.0; }

double UnitModel::MarauderSpeed() const { return Data ? Data->ParamValue(GameParamType::MarauderSpeed) : 0.0; }

UnitModel* UnitModel::SetData(CardData* card) {
    Data = card;
    Config = card ? card->Config() : nullptr;
    _id = card ? card->Id() : 0;
    return this;
}

framework::ModelWithView<UnitView>* UnitModel::SpawnView(engine::Transform* root) {
    framework::ModelWithView<UnitView>::SpawnView(root);
    if (View()) View()->SpawnRandomBaseSkin();
    return this;
}

void UnitModel::PlaceAtNode(Node* node) {
    // Without a node the unit stays where it is; the restart from the base can pass null here.
    if (node) SetPosition(node->Position());
}

void UnitModel::SetPosition(const glm::vec3& position) {
    _position = position;
    framework::ModelWithView<UnitView>::SetPosition(position);
}

void UnitModel::SetPosition() { framework::ModelWithView<UnitView>::SetPosition(_position); }

void UnitModel::SetSpeed(float speed) {
    if (_movement) _movement->SetSpeed(speed);
}

bool UnitModel::RunBetweenBuildings(int from, int to) {
    const int before = _buildingId;
    // Set before the call because a one-node path arrives at once: CameToBuildingEvent is then
    // raised inside it, and its handler must already read the new target. With to at 0 or below,
    // the earlier target stays.
    if (to > 0) _buildingId = to;
    if (_movement && _movement->MoveFromToBuilding(from, to)) return true;
    _buildingId = before;
    return false;
}

bool UnitModel::RunToBuildingId(int buildingId) {
    const int before = _buildingId;
    _buildingId = buildingId;
    // The nodes are passed in reverse, since the movement starts at the road end named first. A
    // unit walking from node 3 to node 7 asks for (7, 3), so its path begins at 7.
    if (_movement && _movement->MoveFromNodeIdToBuilding(_nodeTo, _nodeFrom, buildingId)) return true;
    // Not sent: the unit keeps walking where it was going.
    _buildingId = before;
    return false;
}

bool UnitModel::RunBetweenFromNode(int from, int to, int id) {
    // Only the walk knows the building: the unit records no target, so a city tap does not make it sprint
    // and a save restores it as a street marauder.
    return _movement && _movement->MoveFromNodeIdToBuilding(from, to, id);
}

bool UnitModel::MoveOnStart() {
    if (!_movement) return false;
    // Without a target building the saved road is walked in its stored direction, whichever way
    // round the two ids are; with one, the path starts at _nodeFrom.
    if (_buildingId <= 0) return _movement->MoveFromToNodesId(_nodeFrom, _nodeTo);
    return _movement->MoveFromNodeIdToBuilding(_nodeFrom, _nodeTo, _buildingId);
}

void UnitModel::CopyFrom(const UnitModel& source, CardData* card) {
    _id = source._id;
    _nodeFrom = source._nodeFrom;
    _nodeTo = source._nodeTo;
    _buildingId = source._buildingId;
    // Written straight to the field, so a view already shown moves only when SetPosition() is
    // called afterwards.
    _position = source._position;
    Data = card;
    Config = card ? card->Config() : nullptr;
}

engine::Json UnitModel::ToJson() const {
    engine::Json j;
    j["_flags"] = engine::Json{{"_flagsValue", _flags.IntValue()}};
    j["_id"] = _id;
    j["_nodeFrom"] = _nodeFrom;
    j["_nodeTo"] = _nodeTo;
    j["_buildingId"] = _buildingId;
    j["_position"] = engine::Json{{"x", _position.x}, {"y", _position.y}, {"z", _position.z}};
    return j;
}

// Must keep the same keys and nesting as ToJson, and FromJson reads them by name: a field added to
// one belongs in all three.
void UnitModel::WriteText(engine::JsonText& out) const {
    out.BeginObject();
    out.Key("_flags").BeginObject().Member("_flagsValue", static_cast<int>(_flags.IntValue())).EndObject();
    out.Member("_id", _id).Member("_nodeFrom", _nodeFrom).Member("_nodeTo", _nodeTo).Member("_buildingId", _buildingId);
    out.Key("_position").BeginObject();
    out.Member("x", static_cast<double>(_position.x)).Member("y", static_cast<double>(_position.y));
    out.Member("z", static_cast<double>(_position.z)).EndObject();
    out.EndObject();
}

std::unique_ptr<UnitModel> UnitModel::FromJson(const engine::Json& j, std::string& error) {
    if (!j.is_object()) {
        error = "a unit must be a JSON object";
        return nullptr;
    }
    auto unit = std::make_unique<UnitModel>();
    struct Member {
        const char* key;
        int* out;
    };
    // The first bad field ends the load and the half-filled unit is dropped. A missing _nodeTo,
    // for example, gives "/_nodeTo: missing or not a whole number".
    for (const Member& m : {Member{"_id", &unit->_id}, Member{"_nodeFrom", &unit->_nodeFrom},
                            Member{"_nodeTo", &unit->_nodeTo}, Member{"_buildingId", &unit->_buildingId}}) {
        if (!json_read::Integer(j, m.key, *m.out)) {
            error = fmt::format("/{}: missing or not a whole number", m.key);
            return nullptr;
        }
    }
    // Flags are not restored (a restored unit starts with none), so a missing or odd value costs nothing.
    auto pos = j.find("_position");
    if (pos == j.end() || !pos->is_object()) {
        error = "/_position: missing or not an object with x, y and z";
        return nullptr;
    }
    for (auto [key, out] : {std::pair{"x", &unit->_position.x}, std::pair{"y", &unit->_position.y},
                            std::pair{"z", &unit->_position.z}}) {
        if (!json_read::Number(*pos, key, *out)) {
            error = fmt::format("/_position/{}: missing or not a number", key);
            return nullptr;
        }
    }
    return unit;
}

}  // namespace game
