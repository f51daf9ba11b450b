#include "framework/pathfinding/SearchGraph.h"

#include <algorithm>
#include <stdexcept>

namespace framework {

namespace {

// A search hands out at most four queue ordinals per arc and keeps them in 32 bits.
constexpr std::size_t MAX_ARCS = std::size_t{1} << 30;

bool Usable(const Edge& e) { return e.ConnectedNode && !e.Skip; }

}  // namespace

SearchGraph& SearchGraph::Shared() {
    static SearchGraph graph;
    return graph;
}

void SearchGraph::Clear() {
    _nodes.clear();
    _firstArc.assign(1, 0);
    _arcs.clear();
    _marks.clear();
    _minArcCost = _maxArcCost = 0;
    _maxArcsOfNode = 0;
    ++_build;
    _version = GraphVersion::Current();
    _markedGeneration = 0;
}

std::uint32_t SearchGraph::Include(GraphNode* node) {
    if (_version != GraphVersion::Current()) Clear();
    if (const std::uint32_t index = IndexOf(node); index != NONE) return index;
    const std::size_t from = _nodes.size();
    auto add = [this](GraphNode* n) {
        n->_searchIndex = static_cast<std::uint32_t>(_nodes.size());
        n->_searchBuild = _build;
        _nodes.push_back(n);
    };
    // Numbered in the order found from the node, so that neighbours sit close in the lists.
    add(node);
    for (std::size_t i = from; i < _nodes.size(); ++i)
        for (const Edge& e : std::as_const(_nodes[i]->Connections))
            if (Usable(e) && IndexOf(e.ConnectedNode) == NONE) add(e.ConnectedNode);
    for (std::size_t i = from; i < _nodes.size(); ++i) {
        const EdgeList& edges = std::as_const(_nodes[i]->Connections);
        _order.clear();
        for (std::uint32_t k = 0; k < edges.size(); ++k)
            if (Usable(edges[k])) _order.emplace_back(edges[k].Cost, k);
        // (cost, place) pairs are unique: sorting them is the stable sort by cost.
        std::sort(_order.begin(), _order.end());
        _maxArcsOfNode = std::max(_maxArcsOfNode, static_cast<std::uint32_t>(_order.size()));
        for (const auto& [cost, k] : _order) {
            if (_arcs.empty()) _minArcCost = _maxArcCost = cost;
            _minArcCost = std::min(_minArcCost, cost);
            _maxArcCost = std::max(_maxArcCost, cost);
            _arcs.push_back(Arc{edges[k].ConnectedNode->_searchIndex, cost});
        }
        _firstArc.push_back(static_cast<std::uint32_t>(_arcs.size()));
    }
    if (_arcs.size() >= MAX_ARCS || _nodes.size() >= MAX_ARCS) {
        Clear();
        throw std::length_error("the path graph has more than 2^30 nodes or edges");
    }
    _marks.resize(_nodes.size(), Mark{0, 0, NONE, 0});
    return node->_searchIndex;
}

std::uint32_t SearchGraph::BeginSearch(std::uint64_t generation) {
    _markedGeneration = generation;
    _stamp += FLAGS + 1;
    if (_stamp == 0) {
        // The stamps went round: no old mark may match a new one.
        for (Mark& m : _marks) m.state = 0;
        _stamp = FLAGS + 1;
    }
    return _stamp;
}

const SearchGraph::Mark* SearchGraph::LastMark(const GraphNode* node, std::uint64_t generation) const {
    if (generation != _markedGeneration) return nullptr;
    const std::uint32_t index = IndexOf(node);
    if (index == NONE) return nullptr;
    const Mark& mark = _marks[index];
    return Reached(mark) ? &mark : nullptr;
}

}  // namespace framework
