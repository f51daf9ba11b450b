#pragma once
// A weighted graph for shortest paths: nodes with outgoing edges, and the state of the last search.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace framework {

class GraphNode;
class SearchGraph;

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

// Counts the changes of every graph's edges. Searches walk a compact copy of the graph and make it again
// when the count moved since.
class GraphVersion {
public:
    static std::uint64_t Current() { return _version; }
    static void Changed() { ++_version; }

private:
    static inline std::uint64_t _version = 0;
};

// A node's outgoing edges in the order added. Whatever may change them counts as a change of the graph:
// every non-const access does, so an edge changed through a reference kept from before a search is not seen
// by the next search; take the reference again.
class EdgeList {
public:
    using value_type = Edge;
    using iterator = std::vector<Edge>::iterator;
    using const_iterator = std::vector<Edge>::const_iterator;

    std::size_t size() const { return _edges.size(); }
    bool empty() const { return _edges.empty(); }
    const Edge& operator[](std::size_t i) const { return _edges[i]; }
    const Edge& front() const { return _edges.front(); }
    const Edge& back() const { return _edges.back(); }
    const_iterator begin() const { return _edges.begin(); }
    const_iterator end() const { return _edges.end(); }
    const Edge* data() const { return _edges.data(); }

    Edge& operator[](std::size_t i) { return Changing()[i]; }
    Edge& front() { return Changing().front(); }
    Edge& back() { return Changing().back(); }
    iterator begin() { return Changing().begin(); }
    iterator end() { return Changing().end(); }
    Edge* data() { return Changing().data(); }
    template <class... Args>
    Edge& emplace_back(Args&&... args) {
        return Changing().emplace_back(std::forward<Args>(args)...);
    }
    void push_back(const Edge& edge) { Changing().push_back(edge); }
    iterator erase(const_iterator at) { return Changing().erase(at); }
    void clear() { Changing().clear(); }

private:
    std::vector<Edge>& Changing() {
        GraphVersion::Changed();
        return _edges;
    }

    std::vector<Edge> _edges;
};

class GraphNode {
public:
    // Name = the target's text form, given by the caller.
    GraphNode(const void* target, std::string name) : Target(target), Name(std::move(name)) {}
    explicit GraphNode(std::string name) : Name(std::move(name)) {}
    GraphNode(const GraphNode&) = delete;
    GraphNode& operator=(const GraphNode&) = delete;
    // Edges of other nodes may still lead here: searches stop trusting their copy of the graph.
    ~GraphNode() { GraphVersion::Changed(); }

    // Outgoing edges in the order added.
    EdgeList Connections;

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

    // The object the node stands for.
    const void* Target = nullptr;
    std::string Name;

    // Search state of the last search: best known cost from the start (none = no path known), the
    // predecessor on that path, settled. A node the last search did not reach reads as cleared.
    std::optional<int> MinCostToStart() const;
    GraphNode* NearestToStart() const;
    bool Visited() const;
    // For a search of the caller's own: the first write of a new generation starts from cleared marks.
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
    friend class SearchGraph;

    static constexpr std::uint8_t HAS_COST = 1, VISITED = 2;

    // Marks written through the setters in the current generation; the path search keeps its own marks in
    // the compact graph instead, read through the getters.
    bool Current() const { return _generation == _searchGeneration; }
    // The first write of a generation takes over what the last search found, or clears what an older
    // search left.
    void Touch();

    std::uint64_t _generation = 0;
    int _minCost = 0;
    std::uint8_t _marks = 0;
    GraphNode* _nearestToStart = nullptr;
    // The node's number in the compact graph, valid while _searchBuild is that graph's build.
    std::uint32_t _searchIndex = 0;
    std::uint64_t _searchBuild = 0;

    // Searches run one at a time, so one counter serves every graph; it only grows (2^64 searches never
    // wrap), so a node's old generation never comes back as current.
    static inline std::uint64_t _searchGeneration = 1;
};

}  // namespace framework
