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
    }
    for (const auto& c : node->GetBuildingConnections()) c.LinkNodes();
}

std::vector<Node*> PathFinding::GetPath(Node* from, Node* to) {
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

Node* PathFinding::GetRandomNode(Node* node, Node* previewNode) const {
    // Every wandering marauder asks at every node: the list's storage is kept.
    std::vector<const NodesConnection*>& candidates = _candidates;
    candidates.clear();
    for (const auto& c : _connections) {
        if (!previewNode) {
            if (c.From == node) candidates.push_back(&c);
        } else if ((c.From == node || c.To == node) && c.To != previewNode) {
            candidates.push_back(&c);
        }
    }
    if (!candidates.empty()) {
        const NodesConnection* c = framework::Random::RandomValue(candidates);
        return c->From == node ? c->To : c->From;
    }
    candidates.clear();
    for (const auto& c : _connections)
        if (c.To == node) candidates.push_back(&c);
    if (!candidates.empty()) return framework::Random::RandomValue(candidates)->From;
    for (const auto& c : _connections)
        if (c.From == node) candidates.push_back(&c);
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
