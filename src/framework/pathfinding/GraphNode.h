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

private:
    friend class GraphNode;
    friend class DijkstraSearch;
    // The index of the node's next edge in cost order; it sits in the padding, so the search walks the edges
    // in cost order without a list of its own.
    std::uint32_t _nextByCost = 0;
};

class GraphNode {
    // What a search reads of every node it meets comes first, together: the marks, then the edges.
    std::uint64_t _generation = 0;
    int _minCost = 0;
    // The node's slot in the search queue's heap while it is queued, kept here so a search looks nothing up.
    std::uint32_t _heapSlot = 0;
    GraphNode* _nearestToStart = nullptr;
    std::uint8_t _marks = 0;
    // The first edge in cost order, and how many edges the order covers.
    std::uint32_t _firstByCost = 0;
    std::uint32_t _edgesByCost = 0;

public:
    // Outgoing edges in the order added.
    std::vector<Edge> Connections;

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
    // It starts a new search generation: every node's marks count as cleared until that search writes them,
    // so no walk over the graph is needed.
    void ClearPrevSearchFlags();

    const std::string& ToString() const { return Name; }

    // The edges in ascending cost, equal costs in the order added, as a chain through the edges from
    // _firstByCost; returns their number. Made again whenever edges were added since (an edge's cost never
    // changes once it is there).
    std::uint32_t EdgesByCost() {
        if (_edgesByCost != Connections.size()) SortEdgesByCost();
        return _edgesByCost;
    }

    // The object the node stands for.
    const void* Target = nullptr;
    std::string Name;

    // Search state of the last search: best known cost from the start (none = no path known), the
    // predecessor on that path, settled. A node the last search did not reach reads as cleared.
    std::optional<int> MinCostToStart() const { return Has(HAS_COST) ? std::optional<int>(_minCost) : std::nullopt; }
    GraphNode* NearestToStart() const { return Current() ? _nearestToStart : nullptr; }
    bool Visited() const { return Has(VISITED); }
    void SetMinCostToStart(int cost) {
        Touch();
        _minCost = cost;
        _marks |= HAS_COST;
    }
    void SetNearestToStart(GraphNode* node) {
        Touch();
        _nearestToStart = node;
    }
    void SetVisited(bool visited) {
        Touch();
        _marks = visited ? (_marks | VISITED) : (_marks & ~VISITED);
    }

private:
    friend class DijkstraSearch;
    friend class PickQueue;

    static constexpr std::uint8_t HAS_COST = 1, VISITED = 2, IN_QUEUE = 4, QUEUE_TOUCHED = 8;

    void SortEdgesByCost();
    bool Current() const { return _generation == _searchGeneration; }
    bool Has(std::uint8_t mark) const { return Current() && (_marks & mark); }
    // The first write of a search clears what an older search left.
    void Touch() {
        if (Current()) return;
        _generation = _searchGeneration;
        _marks = 0;
        _nearestToStart = nullptr;
    }

    // Searches run one at a time, so one counter serves every graph; it only grows (2^64 searches never
    // wrap), so a node's old generation never comes back as current.
    static inline std::uint64_t _searchGeneration = 1;
};

}  // namespace framework
