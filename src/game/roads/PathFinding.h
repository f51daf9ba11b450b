#pragma once
// The city's road network: builds the graph once while loading, finds and caches paths, and picks
// where a wandering marauder goes next.
#include <array>
#include <map>
#include <memory>
#include <unordered_map>
#include <optional>
#include <utility>
#include <vector>

#include "game/roads/NodesContainer.h"

namespace game {

class BuildingView;

class PathFinding : public engine::Cloneable<PathFinding, NodesContainer> {
public:
    PathFinding() = default;
    PathFinding(const PathFinding& other) : Cloneable(other) {}
    ~PathFinding() override;

    // The registered instance, else the first one in the scene.
    static PathFinding* Instance();
    static void Reset() { _instance = nullptr; }

    void Init() { BuildConnections(); }
    void BuildConnections();
    // The cached path from one node to another, both ends included; empty for none. The reference holds
    // as long as this object.
    const std::vector<Node*>& GetPath(Node* from, Node* to);
    // The first city road whose ends have these ids, in either order.
    std::optional<NodesConnection> GetNodeId(int from, int to) const;
    Node* GetRandomNode(Node* node, Node* previewNode) const;
    // A wanderer's way on from node: GetRandomNode's pick, with the same draw, and the cached path there
    // (empty for none).
    const std::vector<Node*>& WanderFrom(Node* node, Node* previewNode);
    // The city node of the first road that leads into the building.
    Node* GetConnectedBuildingNode(const BuildingView* building) const;

protected:
    void Awake() override { _instance = this; }
    void OnDestroy() override;

private:
    void LinkBuilding(Node* node);

    std::map<std::pair<const Node*, const Node*>, std::vector<Node*>> _cachedPaths;
    // The connections with a node at either end, in list order, and for each node a wanderer came from,
    // the connections its next road is drawn from, with the paths there once asked.
    struct Choice {
        const Node* previewNode = nullptr;
        std::vector<Node*> ends;  // the other ends of the roads drawn from, in the crossing's order
        std::vector<const std::vector<Node*>*> paths;
    };
    struct Crossing {
        std::vector<const NodesConnection*> connections;
        std::vector<std::unique_ptr<Choice>> choices;
    };
    // Makes the index again if the connections changed.
    void Reindex() const {
        if (_indexedVersion != _version || _indexedConnections != _connections.size() ||
            _indexedData != _connections.data())
            MakeIndex();
    }
    void MakeIndex() const;
    Crossing& CrossingAt(const Node* node) const;
    // The choice at node for a wanderer coming from previewNode, made on first asking.
    static Choice& ChoiceAt(Crossing& at, const Node* node, const Node* previewNode);
    // The same choice through the table of recent ones.
    Choice& RecentChoiceAt(Node* node, Node* previewNode);
    // GetRandomNode's draw among the choice's ends (one draw when there is a choice), or -1.
    static int Draw(const Choice& choice);
    // The index of connections by node, with the list it was made from.
    mutable std::unordered_map<const Node*, Crossing> _crossings;
    // The last choices asked, by the nodes' addresses: a walker asks at every node it reaches.
    struct RecentChoice {
        const Node* node = nullptr;
        const Node* previewNode = nullptr;
        Choice* choice = nullptr;
    };
    static constexpr int RECENT_CHOICE_BITS = 10;
    mutable std::array<RecentChoice, std::size_t(1) << RECENT_CHOICE_BITS> _recentChoices{};
    mutable std::size_t _indexedConnections = 0;
    mutable const NodesConnection* _indexedData = nullptr;
    mutable std::size_t _indexedVersion = 0;
    static inline PathFinding* _instance = nullptr;
};

}  // namespace game
