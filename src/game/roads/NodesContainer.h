#pragma once
// A list of node connections: the city's roads, or one building's own network.
#include <vector>

#include "framework/view/BaseBehaviour.h"
#include "game/roads/NodesConnection.h"

namespace game {

class NodesContainer : public engine::Cloneable<NodesContainer, framework::BaseBehaviour> {
public:
    NodesContainer() = default;

    const std::vector<NodesConnection>& Connections() const { return _connections; }
    // The first connection joining a and b in either order.
    const NodesConnection* GetConnection(const Node* a, const Node* b) const;
    bool ConnectionExists(const Node* a, const Node* b) const { return GetConnection(a, b) != nullptr; }

    // Scene authoring; the game does not call these.
    void AddConnectionIfNotExists(Node* a, Node* b);
    void RemoveConnectionIfExists(const Node* a, const Node* b);
    // Every unordered pair once, as (earlier, later).
    void ConnectNodes(const std::vector<Node*>& nodes);
    void DisconnectNodes(const std::vector<Node*>& nodes);
    // Appends as given, repeats included (scene loading).
    void AddConnection(Node* from, Node* to) {
        _connections.push_back({from, to});
        ++_version;
    }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    std::vector<NodesConnection> _connections;
    // Counts the changes of the list, for what is made from it.
    std::size_t _version = 0;
};

}  // namespace game
