#pragma once
// A weighted graph for shortest paths: nodes with outgoing edges and the search state they carry.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace framework {

class GraphNode;

// One directed link.
class Edge {
public:
    Edge(GraphNode* connectedNode, int cost, int length) : ConnectedNode(connectedNode), Cost(cost), Length(length) {}

    GraphNode* ConnectedNode = nullptr;
    // Weight used by the search.
    int Cost = 0;
    // Second weight, only summed along the found path.
    int Length = 0;
    bool Skip = false;

    // "-> {0}" with the connected node.
    std::string ToString() const;
};

class GraphNode {
public:
    // Name = the target's text form, given by the caller.
    GraphNode(const void* target, std::string name) : Target(target), Name(std::move(name)) {}
    explicit GraphNode(std::string name) : Name(std::move(name)) {}
    GraphNode(const GraphNode&) = delete;
    GraphNode& operator=(const GraphNode&) = delete;

    // Links both ways with one cost; an edge that already exists keeps its cost.
    void AddConnection(GraphNode* node, int cost);
    struct CostPair {
        GraphNode* Node;
        int Cost;
    };
    void AddConnections(const std::vector<CostPair>& pairs);
    bool HasConnectionTo(const GraphNode* node) const;
    // Skip on this node's edges to toNode.
    void UpdateConnectionsState(bool skip, const GraphNode* toNode);
    // Skip on every edge of this node and on every neighbour's edges back here.
    void UpdateAllConnectionsState(bool skip);
    // Resets the search state of this node and of every node reachable from it, skipped edges included.
    void ClearPrevSearchFlags();

    const std::string& ToString() const { return Name; }

    // Indices into Connections in ascending cost, equal costs in the order added. Made again whenever edges
    // were added since (an edge's cost never changes once it is there).
    const std::vector<std::uint32_t>& EdgesByCost();

    // The object the node stands for.
    const void* Target = nullptr;
    std::string Name;
    // Outgoing edges in the order added.
    std::vector<Edge> Connections;

    // Search state.
    std::optional<int> MinCostToStart;
    GraphNode* NearestToStart = nullptr;
    bool Visited = false;
    bool ClearingNow = false;
    // The search queue's marks, kept on the node so a search looks nothing up.
    std::uint64_t QueueOrdinal = 0;
    bool InQueue = false;
    bool QueueTouched = false;

private:
    std::vector<std::uint32_t> _edgesByCost;
};

}  // namespace framework
