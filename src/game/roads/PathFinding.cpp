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

PathFinding::Crossing& PathFinding::CrossingAt(const Node* node) const {
    // The connections are fixed once the graph is built; the index is made again if the list changed.
    if (_indexedVersion != _version || _indexedConnections != _connections.size() ||
        _indexedData != _connections.data()) {
        _crossings.clear();
        for (const auto& c : _connections) {
            if (c.From) _crossings[c.From].connections.push_back(&c);
            if (c.To && c.To != c.From) _crossings[c.To].connections.push_back(&c);
        }
        for (auto& [at, crossing] : _crossings) crossing.paths.assign(crossing.connections.size(), nullptr);
        _indexedConnections = _connections.size();
        _indexedData = _connections.data();
        _indexedVersion = _version;
    }
    static Crossing none;
    auto it = _crossings.find(node);
    return it == _crossings.end() ? none : it->second;
}

int PathFinding::Pick(const Crossing& at, const Node* node, const Node* previewNode) {
    // Every wandering marauder asks at every node: only the node's own connections are looked at, in the
    // order of the list. The first kind that has any is drawn from, uniformly.
    const std::vector<const NodesConnection*>& all = at.connections;
    auto draw = [&all](auto&& candidate) {
        int count = 0;
        for (const NodesConnection* c : all) count += candidate(c) ? 1 : 0;
        if (count == 0) return -1;
        int k = framework::Random::Range(0, count);
        for (std::size_t i = 0; i < all.size(); ++i)
            if (candidate(all[i]) && k-- == 0) return static_cast<int>(i);
        return -1;
    };
    // On to a neighbour, not straight back where it came from.
    int i = previewNode ? draw([&](const NodesConnection* c) {
        return (c->From == node || c->To == node) && c->To != previewNode;
    })
                        : draw([&](const NodesConnection* c) { return c->From == node; });
    if (i < 0) i = draw([&](const NodesConnection* c) { return c->To == node; });
    if (i < 0) i = draw([&](const NodesConnection* c) { return c->From == node; });
    return i;
}

Node* PathFinding::GetRandomNode(Node* node, Node* previewNode) const {
    const Crossing& at = CrossingAt(node);
    const int i = Pick(at, node, previewNode);
    if (i < 0) return nullptr;
    const NodesConnection* c = at.connections[static_cast<std::size_t>(i)];
    return c->From == node ? c->To : c->From;
}

const std::vector<Node*>& PathFinding::WanderFrom(Node* node, Node* previewNode) {
    Crossing& at = CrossingAt(node);
    const int i = Pick(at, node, previewNode);
    static const std::vector<Node*> none;
    if (i < 0) return none;
    const std::size_t k = static_cast<std::size_t>(i);
    if (!at.paths[k]) {
        const NodesConnection* c = at.connections[k];
        at.paths[k] = &GetPath(node, c->From == node ? c->To : c->From);
    }
    return *at.paths[k];
}

Node* PathFinding::GetConnectedBuildingNode(const BuildingView* building) const {
    if (!building) return nullptr;
    for (const auto& c : _connections)
        if (c.From && c.From->ConnectedBuilding() == building) return c.From;
    return nullptr;
}

}  // namespace game
