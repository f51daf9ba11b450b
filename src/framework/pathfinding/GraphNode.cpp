#include "framework/pathfinding/GraphNode.h"

#include <algorithm>

namespace framework {

std::string Edge::ToString() const { return "-> " + (ConnectedNode ? ConnectedNode->ToString() : std::string()); }

void GraphNode::AddConnection(GraphNode* node, int cost) {
    if (!node) return;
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
    for (auto& e : Connections)
        if (e.ConnectedNode == toNode) e.Skip = skip;
}

void GraphNode::UpdateAllConnectionsState(bool skip) {
    for (auto& e : Connections) {
        e.Skip = skip;
        if (e.ConnectedNode) e.ConnectedNode->UpdateConnectionsState(skip, this);
    }
}

void GraphNode::SortEdgesByCost() {
    std::vector<std::uint32_t> order(Connections.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [this](std::uint32_t a, std::uint32_t b) { return Connections[a].Cost < Connections[b].Cost; });
    _firstByCost = order.empty() ? 0 : order.front();
    for (std::size_t i = 0; i + 1 < order.size(); ++i) Connections[order[i]]._nextByCost = order[i + 1];
    _edgesByCost = static_cast<std::uint32_t>(order.size());
}

void GraphNode::ClearPrevSearchFlags() {
    // A new generation clears every node at once; this one is written first.
    ++_searchGeneration;
    Touch();
}

}  // namespace framework
