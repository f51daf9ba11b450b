/*
 * Holds a road point's links and makes its graph node and its position on demand. Path building
 * calls CreateGraphNode first, then reads GraphNode and Position, while the building links tell it
 * which other network to join.
 */
#include "game/roads/Node.h"

#include "game/roads/NodesConnection.h"
#include "game/roads/NodesContainer.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingView.h"

namespace game {

// The cached position is left out too, so a copy placed elsewhere reads its own.
Node::Node(const Node& other)
    : Cloneable(other),
      _id(other._id),
      _connectedBuilding(other._connectedBuilding),
      _connectedNode(other._connectedNode),
      _animationType(other._animationType),
      _animationDuration(other._animationDuration) {}

framework::GraphNode* Node::CreateGraphNode(bool onlyIfNeeded) {
    // Passing false replaces an existing graph node and destroys the old one, so pointers to it
    // taken earlier dangle.
    if (!_graphNode || !onlyIfNeeded) _graphNode = std::make_unique<framework::GraphNode>(this, ToString());
    return _graphNode.get();
}

glm::vec3 Node::ReadPosition() {
    _position = transform().position();
    return *_position;
}

Node* Node::GetConnectedBuildingNode() const {
    if (_connectedNode) return _connectedNode;
    if (_connectedBuilding && _connectedBuilding->Asset()) return _connectedBuilding->Asset()->RoadNode();
    return nullptr;
}

std::vector<NodesConnection> Node::GetBuildingConnections() const {
    if (!_connectedBuilding || !_connectedBuilding->Asset()) return {};
    const NodesContainer* container = _connectedBuilding->Asset()->GetNodesContainer();
    return container ? container->Connections() : std::vector<NodesConnection>{};
}

std::string Node::ToString() const { return gameObject().name(); }

void Node::RemapReferences(const engine::CloneMap& map) {
    // The copy constructor took both pointers unchanged; the clone map gets its chance to redirect
    // them here.
    map.Remap(_connectedBuilding);
    map.Remap(_connectedNode);
}

}  // namespace game
