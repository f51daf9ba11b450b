/*
 * Edits a list of connections by linear search, treating a pair as the same in either order. Each
 * edit raises the version, which tells a derived index that its copy of the list is out of date.
 */
#include "game/roads/NodesContainer.h"

#include <algorithm>

namespace game {

const NodesConnection* NodesContainer::GetConnection(const Node* a, const Node* b) const {
    for (const auto& c : _connections)
        if (c.IsConnectingNodes(a, b)) return &c;
    return nullptr;
}

void NodesContainer::AddConnectionIfNotExists(Node* a, Node* b) {
    if (!ConnectionExists(a, b)) _connections.push_back({a, b});
    ++_version;
}

void NodesContainer::RemoveConnectionIfExists(const Node* a, const Node* b) {
    auto it = std::find_if(_connections.begin(), _connections.end(),
                           [&](const NodesConnection& c) { return c.IsConnectingNodes(a, b); });
    // Only the first match goes; a repeat added through AddConnection stays.
    if (it != _connections.end()) _connections.erase(it);
    ++_version;
}

void NodesContainer::ConnectNodes(const std::vector<Node*>& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = 0; j < nodes.size(); ++j)
            if (i != j) AddConnectionIfNotExists(nodes[i], nodes[j]);
}

void NodesContainer::DisconnectNodes(const std::vector<Node*>& nodes) {
    // Each pair comes up twice, as (A, B) and (B, A), so up to two repeats of it are removed.
    for (std::size_t i = 0; i < nodes.size(); ++i)
        for (std::size_t j = 0; j < nodes.size(); ++j)
            if (i != j) RemoveConnectionIfExists(nodes[i], nodes[j]);
}

void NodesContainer::RemapReferences(const engine::CloneMap& map) {
    for (auto& c : _connections) {
        map.Remap(c.From);
        map.Remap(c.To);
    }
    // Size and storage are unchanged here, so the version alone reveals the new ends.
    ++_version;
}

}  // namespace game
