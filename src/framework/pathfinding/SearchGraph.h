#pragma once
// The form of the graph that path searches walk: the nodes numbered, each node's usable edges in the
// order a search takes them, all edges in one list, and the marks of the last search in one list beside
// them. Searches read no node and no edge list of their own, only these few dense lists.
#include <cstdint>
#include <utility>
#include <vector>

#include "framework/pathfinding/GraphNode.h"

namespace framework {

class SearchGraph {
public:
    static constexpr std::uint32_t NONE = ~0u;

    // An edge that is not skipped: the connected node's number and the cost.
    struct Arc {
        std::uint32_t to;
        int cost;
    };

    // What a search knows of a node: its stamp with the flags in the low bits, the best known cost, the
    // predecessor's number, and the node's place in the search queue while it is queued. A stamp older than
    // the last search's means none of it holds.
    struct Mark {
        std::uint32_t state;
        int cost;
        std::uint32_t previous;
        std::uint32_t place;
    };
    // PENDING: changed in the current round (a pick and the changes it makes), waiting for the round's end to
    // take its place in the queue.
    static constexpr std::uint32_t IN_QUEUE = 1, VISITED = 2, PENDING = 4, FLAGS = 7;

    // The one graph every search shares (searches run one at a time).
    static SearchGraph& Shared();

    // The node's number. A node outside the graph brings in every node reachable from it; a change of any
    // edge since the graph was made makes it again from this node.
    std::uint32_t Include(GraphNode* node);
    // NONE for a node outside the graph.
    std::uint32_t IndexOf(const GraphNode* node) const {
        return node->_searchBuild == _build ? node->_searchIndex : NONE;
    }

    std::uint32_t Size() const { return static_cast<std::uint32_t>(_nodes.size()); }
    GraphNode* Node(std::uint32_t index) const { return _nodes[index]; }
    // Node i's arcs are [FirstArcs()[i], FirstArcs()[i + 1]): ascending cost, equal costs in the order added.
    const std::uint32_t* FirstArcs() const { return _firstArc.data(); }
    const Arc* Arcs() const { return _arcs.data(); }
    std::uint32_t ArcCount() const { return static_cast<std::uint32_t>(_arcs.size()); }
    // The lowest and highest arc cost (0 and 0 with no arcs).
    int MinArcCost() const { return _minArcCost; }
    int MaxArcCost() const { return _maxArcCost; }
    // The most arcs of one node.
    std::uint32_t MaxArcsOfNode() const { return _maxArcsOfNode; }

    // Starts the marks of a new search of the given node generation; returns its stamp.
    std::uint32_t BeginSearch(std::uint64_t generation);
    Mark* Marks() { return _marks.data(); }
    const Mark* Marks() const { return _marks.data(); }
    std::uint32_t Stamp() const { return _stamp; }
    bool Reached(const Mark& mark) const { return (mark.state & ~FLAGS) == _stamp; }
    // The mark of the node from the search of this generation, or nullptr when that search did not reach it
    // (or was not the last one).
    const Mark* LastMark(const GraphNode* node, std::uint64_t generation) const;

private:
    void Clear();

    std::vector<GraphNode*> _nodes;
    std::vector<std::uint32_t> _firstArc{0};
    std::vector<Arc> _arcs;
    std::vector<Mark> _marks;
    // The sorting list of one node's edges, kept for its storage.
    std::vector<std::pair<int, std::uint32_t>> _order;
    // Nodes start outside every build.
    std::uint64_t _build = 1;
    int _minArcCost = 0;
    int _maxArcCost = 0;
    std::uint32_t _maxArcsOfNode = 0;
    std::uint64_t _version = 0;
    std::uint32_t _stamp = 0;
    std::uint64_t _markedGeneration = 0;
};

}  // namespace framework
