/*
 * Links the road list into a graph, then answers path queries and wandering picks from it.
 * BuildConnections has to run before the first GetPath, because cached results, empty ones
 * included, are never dropped. Wandering uses a separate index from node to connections, made on
 * demand and remade when the list's version, size or storage changes. Both kinds of pick share one
 * draw, and WanderFrom adds the cached path to the drawn end.
 */
#include "game/roads/PathFinding.h"

#include <algorithm>
#include <cstdint>

#include "framework/pathfinding/NavigationLogic.h"
#include "framework/tools/Random.h"
#include "game/roads/Node.h"

namespace game {

PathFinding::~PathFinding() {
    if (_instance == this) _instance = nullptr;
}

void PathFinding::OnDestroy() {
    // Another instance may have registered since, and its registration must survive.
    if (_instance == this) _instance = nullptr;
}

PathFinding* PathFinding::Instance() {
    if (_instance) return _instance;
    // The search includes inactive objects, and its result is not registered, so it is repeated on
    // each call until an Awake sets the instance.
    for (const auto& root : engine::Scene::Roots())
        if (auto* found = root->GetComponentInChildren<PathFinding>(true)) return found;
    return nullptr;
}

void PathFinding::BuildConnections() {
    // LinkBuilding dereferences both ends without a check, so incomplete connections go first.
    std::erase_if(_connections, [](const NodesConnection& c) { return !c.From || !c.To; });
    ++_version;
    // Building links appended on the way are not walked again.
    for (std::size_t i = _connections.size(); i-- > 0;) {
        // A copy, not a reference: LinkBuilding may append to the list and move its storage.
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
    // The key is ordered, so A to B and B to A are searched and stored separately.
    const std::pair<const Node*, const Node*> key{from, to};
    auto it = _cachedPaths.find(key);
    if (it == _cachedPaths.end()) {
        std::vector<Node*> nodes;
        if (from && to) {
            // Target holds the Node pointer given by CreateGraphNode. Casting back from void is
            // valid only for that exact type, not for a base of Node.
            for (auto* g : framework::NavigationLogic::GetPath(from->GraphNode(), to->GraphNode()))
                nodes.push_back(static_cast<Node*>(const_cast<void*>(g->Target)));
        }
        // Map entries keep their address as others are added; callers and the wandering choices
        // rely on this.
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

void PathFinding::MakeIndex() const {
    // The connections are fixed once the graph is built; the index is made again if the list changed.
    _crossings.clear();
    for (const auto& c : _connections) {
        // These point into the list's storage, so a reallocation makes the index invalid even if
        // the contents are equal.
        if (c.From) _crossings[c.From].connections.push_back(&c);
        // A connection from a node to itself is listed once.
        if (c.To && c.To != c.From) _crossings[c.To].connections.push_back(&c);
    }
    _indexedConnections = _connections.size();
    _indexedData = _connections.data();
    _indexedVersion = _version;
    // The choices went with the crossings.
    _recentChoices.fill(RecentChoice{});
}

PathFinding::Crossing& PathFinding::CrossingAt(const Node* node) const {
    Reindex();
    // A node with no connections gets an empty entry: it keeps the picks asked there.
    return _crossings[node];
}

PathFinding::Choice& PathFinding::ChoiceAt(Crossing& at, const Node* node, const Node* previewNode) {
    for (const auto& choice : at.choices)
        if (choice->previewNode == previewNode) return *choice;
    // Only the node's own connections are looked at, in the order of the list: the first kind that has any
    // is drawn from.
    auto choice = std::make_unique<Choice>();
    choice->previewNode = previewNode;
    std::vector<int> picks;
    auto collect = [&](auto&& candidate) {
        for (std::size_t i = 0; i < at.connections.size(); ++i)
            if (candidate(at.connections[i])) picks.push_back(static_cast<int>(i));
    };
    // On to a neighbour, not straight back where it came from.
    if (previewNode)
        collect([&](const NodesConnection* c) { return (c->From == node || c->To == node) && c->To != previewNode; });
    else
        collect([&](const NodesConnection* c) { return c->From == node; });
    // Without a previous node, this serves a start where roads only end: with just A→B, a walker
    // starting at B goes to A.
    if (picks.empty()) collect([&](const NodesConnection* c) { return c->To == node; });
    // A dead end turns back: with just B→A, a walker at B coming from A fails both earlier tests
    // and is sent to A again.
    if (picks.empty()) collect([&](const NodesConnection* c) { return c->From == node; });
    for (int i : picks) {
        const NodesConnection* c = at.connections[static_cast<std::size_t>(i)];
        // Repeats are kept as weight: ends C, C, D give C two of the three slots.
        choice->ends.push_back(c->From == node ? c->To : c->From);
    }
    // Runs parallel to ends; WanderFrom fills each slot the first time that end is drawn.
    choice->paths.assign(picks.size(), nullptr);
    // The table of recent choices keeps raw pointers to these, so each is allocated separately and
    // stays put when the vector grows.
    at.choices.push_back(std::move(choice));
    return *at.choices.back();
}

int PathFinding::Draw(const Choice& choice) {
    // No random number is used up when there is nothing to choose.
    if (choice.ends.empty()) return -1;
    return framework::Random::Range(0, static_cast<int>(choice.ends.size()));
}

Node* PathFinding::GetRandomNode(Node* node, Node* previewNode) const {
    const Choice& choice = ChoiceAt(CrossingAt(node), node, previewNode);
    const int j = Draw(choice);
    return j < 0 ? nullptr : choice.ends[static_cast<std::size_t>(j)];
}

namespace {
const std::vector<Node*> NO_WAY;
}

PathFinding::Choice& PathFinding::RecentChoiceAt(Node* node, Node* previewNode) {
    // Must come before the table is read: remaking the index destroys the choices its slots point
    // to and clears them.
    Reindex();
    // Both addresses mixed by multiplication, the top bits taken: nearby nodes spread over the table.
    const std::uint64_t key = reinterpret_cast<std::uintptr_t>(node) * 0x9E3779B97F4A7C15ULL ^
                              reinterpret_cast<std::uintptr_t>(previewNode) * 0xC2B2AE3D27D4EB4FULL;
    // Shifting by 64 - 10 = 54 leaves 0 to 1023, exactly the table's range. Two pairs may share a
    // slot, hence the comparison of both nodes below; the loser is found again through its
    // crossing.
    RecentChoice& recent = _recentChoices[key >> (64 - RECENT_CHOICE_BITS)];
    if (recent.node != node || recent.previewNode != previewNode || !recent.choice)
        recent = RecentChoice{node, previewNode, &ChoiceAt(CrossingAt(node), node, previewNode)};
    return *recent.choice;
}

const std::vector<Node*>& PathFinding::WanderFrom(Node* node, Node* previewNode) {
    Choice& choice = RecentChoiceAt(node, previewNode);
    const int j = Draw(choice);
    // A reference has to be returned, so the empty result is a shared constant.
    if (j < 0) return NO_WAY;
    const std::size_t k = static_cast<std::size_t>(j);
    if (!choice.paths[k]) choice.paths[k] = &GetPath(node, choice.ends[k]);
    return *choice.paths[k];
}

Node* PathFinding::GetConnectedBuildingNode(const BuildingView* building) const {
    // Nodes that lead nowhere hold a null building, so a null argument would match the first of
    // them.
    if (!building) return nullptr;
    for (const auto& c : _connections)
        if (c.From && c.From->ConnectedBuilding() == building) return c.From;
    return nullptr;
}

}  // namespace game
