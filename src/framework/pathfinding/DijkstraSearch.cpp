#include "framework/pathfinding/DijkstraSearch.h"

#include <algorithm>
#include <cstdint>
#include <queue>

namespace framework {
namespace {

// A queue that hands out nodes in exactly the order of a list that is stable-sorted by cost
// before every pick, without re-sorting it.
//
// After a sort the list is ordered by (cost, ordinal). Until the next sort some queued nodes get
// a lower cost, keeping their place, and new nodes are appended. At the next sort, among equal
// costs, the untouched nodes come first (they sorted before the lowered ones last time), then the
// lowered ones in their previous order, then the appended ones in append order. Handing out fresh
// ordinals in that order after each round keeps (cost, ordinal) equal to the list's order.
class PickQueue {
public:
    void Push(GraphNode* node) {
        node->InQueue = true;
        node->QueueOrdinal = _nextOrdinal++;
        _heap.push(Item{*node->MinCostToStart, node->QueueOrdinal, node});
    }

    bool Empty() const { return _count() == 0; }

    GraphNode* Pop() {
        while (!_heap.empty()) {
            Item top = _heap.top();
            _heap.pop();
            if (!top.node->InQueue || top.node->QueueOrdinal != top.ordinal) continue;  // superseded
            top.node->InQueue = false;
            --_queued;
            return top.node;
        }
        return nullptr;
    }

    bool Contains(const GraphNode* node) const { return node->InQueue; }

    // A queued node is about to get a lower cost: remember where it stood.
    void NoteLowering(GraphNode* node) {
        if (node->QueueTouched) return;
        node->QueueTouched = true;
        _lowered.push_back(Old{*node->MinCostToStart, node->QueueOrdinal, node});
    }

    // A node joins the end of the list.
    void Append(GraphNode* node) {
        node->InQueue = true;
        node->QueueTouched = true;
        ++_queued;
        _appended.push_back(node);
    }

    // Ends a round of changes: fresh ordinals in list order for every touched node.
    void CommitRound() {
        if (_lowered.size() > 1)
            std::sort(_lowered.begin(), _lowered.end(), [](const Old& a, const Old& b) {
                return a.cost != b.cost ? a.cost < b.cost : a.ordinal < b.ordinal;
            });
        for (const auto& o : _lowered) Reorder(o.node);
        for (auto* n : _appended) Reorder(n);
        _lowered.clear();
        _appended.clear();
    }

    void Start(GraphNode* node) {
        ++_queued;
        Push(node);
    }

private:
    struct Item {
        int cost;
        std::uint64_t ordinal;
        GraphNode* node;
        bool operator>(const Item& o) const { return cost != o.cost ? cost > o.cost : ordinal > o.ordinal; }
    };
    struct Old {
        int cost;
        std::uint64_t ordinal;
        GraphNode* node;
    };
    void Reorder(GraphNode* node) {
        node->QueueTouched = false;
        if (!node->InQueue) return;
        node->QueueOrdinal = _nextOrdinal++;
        _heap.push(Item{*node->MinCostToStart, node->QueueOrdinal, node});
    }
    std::size_t _count() const { return _queued; }

    std::priority_queue<Item, std::vector<Item>, std::greater<Item>> _heap;
    std::vector<Old> _lowered;
    std::vector<GraphNode*> _appended;
    std::uint64_t _nextOrdinal = 0;
    std::size_t _queued = 0;
};

}  // namespace

void DijkstraSearch::Reset() {
    _start = nullptr;
    _end = nullptr;
    _nodeVisits = 0;
    _shortestPathLength = 0;
    _shortestPathCost = 0;
}

std::vector<GraphNode*> DijkstraSearch::GetPath(GraphNode* start, GraphNode* end) {
    int cost = 0;
    return GetPath(start, end, cost);
}

std::vector<GraphNode*> DijkstraSearch::GetPath(GraphNode* start, GraphNode* end, int& cost) {
    _start = start;
    _end = end;
    _shortestPathCost = 0;
    _shortestPathLength = 0;
    _nodeVisits = 0;
    cost = 0;
    if (!start || !end) return {};
    start->ClearPrevSearchFlags();
    // An end in another part of the graph keeps links from an older search: never follow them.
    if (!Search()) return {};
    std::vector<GraphNode*> path = BuildShortestPath();
    if (path.size() <= 1) {
        _shortestPathCost = 0;
        _shortestPathLength = 0;
        return {};
    }
    std::reverse(path.begin(), path.end());
    cost = _shortestPathCost;
    return path;
}

bool DijkstraSearch::Search() {
    _start->MinCostToStart = 0;
    PickQueue queue;
    queue.Start(_start);
    std::vector<const Edge*> edges;
    while (!queue.Empty()) {
        ++_nodeVisits;
        GraphNode* node = queue.Pop();
        // Ascending cost, equal costs in the order added: an insertion sort, stable and free of allocations
        // for the few edges of a road node.
        edges.clear();
        for (const auto& e : node->Connections) {
            edges.push_back(&e);
            for (std::size_t i = edges.size() - 1; i > 0 && edges[i - 1]->Cost > edges[i]->Cost; --i)
                std::swap(edges[i - 1], edges[i]);
        }
        for (const Edge* e : edges) {
            GraphNode* next = e->ConnectedNode;
            if (e->Skip || !next || next->Visited) continue;
            const int newCost = *node->MinCostToStart + e->Cost;
            if (next->MinCostToStart && newCost >= *next->MinCostToStart) continue;
            const bool queued = queue.Contains(next);
            if (queued) queue.NoteLowering(next);
            next->MinCostToStart = newCost;
            next->NearestToStart = node;
            if (!queued) queue.Append(next);
        }
        node->Visited = true;
        if (node == _end) return true;
        queue.CommitRound();
    }
    return false;
}

std::vector<GraphNode*> DijkstraSearch::BuildShortestPath() {
    std::vector<GraphNode*> path{_end};
    for (GraphNode* node = _end; node->NearestToStart; node = node->NearestToStart) {
        GraphNode* previous = node->NearestToStart;
        for (const auto& e : node->Connections) {
            if (e.ConnectedNode != previous) continue;
            _shortestPathLength += e.Length;
            _shortestPathCost += e.Cost;
            break;
        }
        path.push_back(previous);
    }
    return path;
}

}  // namespace framework
