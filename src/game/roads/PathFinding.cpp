#include "game/roads/PathFinding.h"

#include <algorithm>

#include "framework/pathfinding/NavigationLogic.h"
#include "framework/tools/Random.h"
#include "game/roads/Node.h"

namespace game {

PathFinding::~PathFinding() {
    if (_instance == this) _instance = nullptr;
}

void PathFinding::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

PathFinding* PathFinding::Instance() {
    if (_instance) return _instance;
    for (const auto& root : engine::Scene::Roots())
        if (auto* found = root->GetComponentInChildren<PathFinding>(true)) return found;
    return nullptr;
}

void PathFinding::BuildConnections() {
    std::erase_if(_connections, [](const NodesConnection& c) { return !c.From || !c.To; });
    ++_version;
    // Building links appended on the way are not walked again.
    for (std::size_t i = _connections.size(); i-- > 0;) {
        const NodesConnection connection = _connections[i];
        connection.LinkNodes();
        LinkBuilding(connection.From);
        LinkBuilding(connection.To);
    }
}

void PathFinding::LinkBuilding(Node* node) {
    if (!node->IsConnectedToBuilding()) return;
    // Once per road that ends here: the repeats weight the wandering pick.
    if (Node* buildingNode = node->GetConnectedBuildingNode()) {
        const NodesConnection link{node, buildingNode};
        link.LinkNodes();
        _connections.push_back(link);
        ++_version;
    }
    for (const auto& c : node->GetBuildingConnections()) c.LinkNodes();
}

const std::vector<Node*>& PathFinding::GetPath(Node* from, Node* to) {
    const std::pair<const Node*, const Node*> key{from, to};
    auto it = _cachedPaths.find(key);
    if (it == _cachedPaths.end()) {
        std::vector<Node*> nodes;
        if (from && to) {
            for (auto* g : framework::NavigationLogic::GetPath(from->GraphNode(), to->GraphNode()))
                nodes.push_back(static_cast<Node*>(const_cast<void*>(g->Target)));
        }
        it = _cachedPaths.emplace(key, std::move(nodes)).first;
    }
    return it->second;
}

std::optional<NodesConnection> PathFinding::GetNodeId(int from, int to) const {
    for (const auto& c : _connections) {
        if (!c.From || !c.To) continue;
        const int a = c.From->Id(), b = c.To->Id();
        if ((a == from && b == to) || (a == to && b == from)) return c;
    }
    return std::nullopt;
}

const std::vector<const NodesConnection*>& PathFinding::ConnectionsAt(const Node* node) const {
    // The connections are fixed once the graph is built; the index is made again if the list changed.
    if (_indexedVersion != _version || _indexedConnections != _connections.size() ||
        _indexedData != _connections.data()) {
        _connectionsAt.clear();
        for (const auto& c : _connections) {
            if (c.From) _connectionsAt[c.From].push_back(&c);
            if (c.To && c.To != c.From) _connectionsAt[c.To].push_back(&c);
        }
        _indexedConnections = _connections.size();
        _indexedData = _connections.data();
        _indexedVersion = _version;
    }
    static const std::vector<const NodesConnection*> none;
    auto it = _connectionsAt.find(node);
    return it == _connectionsAt.end() ? none : it->second;
}

Node* PathFinding::GetRandomNode(Node* node, Node* previewNode) const {
    // Every wandering marauder asks at every node: only the node's own connections are looked at, in the
    // order of the list, and the working list's storage is kept.
    const std::vector<const NodesConnection*>& at = ConnectionsAt(node);
    std::vector<const NodesConnection*>& candidates = _candidates;
    candidates.clear();
    for (const NodesConnection* c : at) {
        if (!previewNode) {
            if (c->From == node) candidates.push_back(c);
        } else if ((c->From == node || c->To == node) && c->To != previewNode) {
            candidates.push_back(c);
        }
    }
    if (!candidates.empty()) {
        const NodesConnection* c = framework::Random::RandomValue(candidates);
        return c->From == node ? c->To : c->From;
    }
    candidates.clear();
    for (const NodesConnection* c : at)
        if (c->To == node) candidates.push_back(c);
    if (!candidates.empty()) return framework::Random::RandomValue(candidates)->From;
    for (const NodesConnection* c : at)
        if (c->From == node) candidates.push_back(c);
    if (!candidates.empty()) return framework::Random::RandomValue(candidates)->To;
    return nullptr;
}

Node* PathFinding::GetConnectedBuildingNode(const BuildingView* building) const {
    if (!building) return nullptr;
    for (const auto& c : _connections)
        if (c.From && c.From->ConnectedBuilding() == building) return c.From;
    return nullptr;
}

}  // namespace game
