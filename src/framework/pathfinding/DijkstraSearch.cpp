#include "framework/pathfinding/DijkstraSearch.h"

#include <algorithm>
#include <cstdint>
#include <functional>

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
        node->QueueOrdinal = _nextOrdinal++ & 0xffffffffu;
        PushItem(Item::Make(*node->MinCostToStart, node->QueueOrdinal, node));
    }

    // Empty again, keeping the storage for the next search.
    void Clear() {
        _heap.clear();
        _lowered.clear();
        _appended.clear();
        _nextOrdinal = 0;
        _queued = 0;
    }

    bool Empty() const { return _count() == 0; }

    GraphNode* Pop() {
        while (!_heap.empty()) {
            std::pop_heap(_heap.begin(), _heap.end(), std::greater<Item>());
            const Item top = _heap.back();
            _heap.pop_back();
            if (!top.node->InQueue || top.node->QueueOrdinal != top.Ordinal()) continue;  // superseded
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
    // (cost, ordinal) packed into one key: the cost, shifted to unsigned, above the ordinal's low 32 bits.
    // A search hands out far fewer than 2^32 ordinals, so the order is that of the pair.
    struct Item {
        std::uint64_t key;
        GraphNode* node;
        static Item Make(int cost, std::uint64_t ordinal, GraphNode* node) {
            const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(cost) ^ 0x80000000u);
            return Item{(high << 32) | (ordinal & 0xffffffffu), node};
        }
        std::uint64_t Ordinal() const { return key & 0xffffffffu; }
        bool operator>(const Item& o) const { return key > o.key; }
    };
    struct Old {
        int cost;
        std::uint64_t ordinal;
        GraphNode* node;
    };
    void Reorder(GraphNode* node) {
        node->QueueTouched = false;
        if (!node->InQueue) return;
        node->QueueOrdinal = _nextOrdinal++ & 0xffffffffu;
        PushItem(Item::Make(*node->MinCostToStart, node->QueueOrdinal, node));
    }
    void PushItem(const Item& item) {
        _heap.push_back(item);
        std::push_heap(_heap.begin(), _heap.end(), std::greater<Item>());
    }
    std::size_t _count() const { return _queued; }

    std::vector<Item> _heap;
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
    // One queue for every search (searches never nest), so a search allocates nothing once it has grown.
    static PickQueue queue;
    queue.Clear();
    queue.Start(_start);
    while (!queue.Empty()) {
        ++_nodeVisits;
        GraphNode* node = queue.Pop();
        for (std::uint32_t index : node->EdgesByCost()) {
            const Edge* e = &node->Connections[index];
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
