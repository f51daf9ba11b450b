/*
 * Edits the links between nodes and serves the marks a search leaves on them. Marks live in two
 * places: the node's own fields, which count while its generation is the current one, and the
 * shared SearchGraph, which the getters ask otherwise. Touch copies from the second to the first
 * before a write.
 */
#include "framework/pathfinding/GraphNode.h"

#include <algorithm>

#include "framework/pathfinding/SearchGraph.h"

namespace framework {

std::string Edge::ToString() const { return "-> " + (ConnectedNode ? ConnectedNode->ToString() : std::string()); }

void GraphNode::AddConnection(GraphNode* node, int cost) {
    if (!node) return;
    // The two directions are checked apart, so a link that exists one way gains only its missing
    // half. For a node linked to itself, the second check finds the edge just added.
    if (!HasConnectionTo(node)) Connections.emplace_back(node, cost, 0);
    if (!node->HasConnectionTo(this)) node->Connections.emplace_back(this, cost, 0);
}

void GraphNode::AddConnections(const std::vector<CostPair>& pairs) {
    for (const auto& p : pairs) AddConnection(p.Node, p.Cost);
}

bool GraphNode::HasConnectionTo(const GraphNode* node) const {
    return std::any_of(Connections.begin(), Connections.end(),
                       [node](const Edge& e) { return e.ConnectedNode == node; });
}

void GraphNode::UpdateConnectionsState(bool skip, const GraphNode* toNode) {
    // This non-const loop counts as a graph change even when no edge matches, so the next Include
    // builds the compact graph again, leaving out skipped edges.
    for (auto& e : Connections)
        if (e.ConnectedNode == toNode) e.Skip = skip;
}

void GraphNode::UpdateAllConnectionsState(bool skip) {
    for (auto& e : Connections) {
        e.Skip = skip;
        if (e.ConnectedNode) e.ConnectedNode->UpdateConnectionsState(skip, this);
    }
}

void GraphNode::ClearPrevSearchFlags() {
    // A new generation clears every node at once; this one is written first.
    ++_searchGeneration;
    Touch();
}

std::optional<int> GraphNode::MinCostToStart() const {
    if (Current()) return (_marks & HAS_COST) ? std::optional<int>(_minCost) : std::nullopt;
    const SearchGraph::Mark* mark = SearchGraph::Shared().LastMark(this, _searchGeneration);
    return mark ? std::optional<int>(mark->cost) : std::nullopt;
}

GraphNode* GraphNode::NearestToStart() const {
    if (Current()) return _nearestToStart;
    const SearchGraph& graph = SearchGraph::Shared();
    const SearchGraph::Mark* mark = graph.LastMark(this, _searchGeneration);
    return mark && mark->previous != SearchGraph::NONE ? graph.Node(mark->previous) : nullptr;
}

bool GraphNode::Visited() const {
    if (Current()) return _marks & VISITED;
    const SearchGraph::Mark* mark = SearchGraph::Shared().LastMark(this, _searchGeneration);
    return mark && (mark->state & SearchGraph::VISITED);
}

void GraphNode::Touch() {
    if (Current()) return;
    const SearchGraph& graph = SearchGraph::Shared();
    const SearchGraph::Mark* mark = graph.LastMark(this, _searchGeneration);
    // A mark from LastMark always carries a cost, so a settled node gets 1 | 2 = 3 here; without a
    // mark all three fields are cleared.
    _marks = mark ? static_cast<std::uint8_t>(HAS_COST | ((mark->state & SearchGraph::VISITED) ? VISITED : 0)) : 0;
    _minCost = mark ? mark->cost : 0;
    _nearestToStart = mark && mark->previous != SearchGraph::NONE ? graph.Node(mark->previous) : nullptr;
    _generation = _searchGeneration;
}

}  // namespace framework
