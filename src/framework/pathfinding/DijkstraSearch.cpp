#include "framework/pathfinding/DijkstraSearch.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace framework {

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
        node->_marks |= GraphNode::IN_QUEUE;
        node->_queueOrdinal = _nextOrdinal++ & 0xffffffffu;
        PushItem(Item::Make(node->_minCost, node->_queueOrdinal, node));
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
            if (!(top.node->_marks & GraphNode::IN_QUEUE) || top.node->_queueOrdinal != top.Ordinal()) continue;  // superseded
            top.node->_marks &= ~GraphNode::IN_QUEUE;
            --_queued;
            return top.node;
        }
        return nullptr;
    }

    bool Contains(const GraphNode* node) const { return node->_marks & GraphNode::IN_QUEUE; }

    // A queued node is about to get a lower cost: remember where it stood.
    void NoteLowering(GraphNode* node) {
        if (node->_marks & GraphNode::QUEUE_TOUCHED) return;
        node->_marks |= GraphNode::QUEUE_TOUCHED;
        _lowered.push_back(Old{node->_minCost, node->_queueOrdinal, node});
    }

    // A node joins the end of the list.
    void Append(GraphNode* node) {
        node->_marks |= GraphNode::IN_QUEUE | GraphNode::QUEUE_TOUCHED;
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
        node->_marks &= ~GraphNode::QUEUE_TOUCHED;
        if (!(node->_marks & GraphNode::IN_QUEUE)) return;
        node->_queueOrdinal = _nextOrdinal++ & 0xffffffffu;
        PushItem(Item::Make(node->_minCost, node->_queueOrdinal, node));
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
    // An end the search never settled has no path.
    if (!Search()) return {};
    std::vector<GraphNode*> path = BuildShortestPath();
    if (path.size() <= 1) {
        _shortestPathCost = 0;
        _shortestPathLength = 0;
        return {};
    }
    cost = _shortestPathCost;
    return path;
}

bool DijkstraSearch::Search() {
    _start->SetMinCostToStart(0);
    // One queue for every search (searches never nest), so a search allocates nothing once it has grown.
    static PickQueue queue;
    queue.Clear();
    queue.Start(_start);
    while (!queue.Empty()) {
        ++_nodeVisits;
        GraphNode* node = queue.Pop();
        const int cost = node->_minCost;
        for (std::uint32_t index : node->EdgesByCost()) {
            const Edge* e = &node->Connections[index];
            GraphNode* next = e->ConnectedNode;
            if (e->Skip || !next) continue;
            // Marks left by an older search count as cleared.
            next->Touch();
            if (next->_marks & GraphNode::VISITED) continue;
            const int newCost = cost + e->Cost;
            if ((next->_marks & GraphNode::HAS_COST) && newCost >= next->_minCost) continue;
            const bool queued = queue.Contains(next);
            if (queued) queue.NoteLowering(next);
            next->_minCost = newCost;
            next->_marks |= GraphNode::HAS_COST;
            next->_nearestToStart = node;
            if (!queued) queue.Append(next);
        }
        node->_marks |= GraphNode::VISITED;
        if (node == _end) return true;
        queue.CommitRound();
    }
    return false;
}

std::vector<GraphNode*> DijkstraSearch::BuildShortestPath() {
    // Sized first and filled from the end, so the list runs from the start without a reversal.
    std::size_t count = 1;
    for (const GraphNode* node = _end; node->NearestToStart(); node = node->NearestToStart()) ++count;
    std::vector<GraphNode*> path(count);
    std::size_t at = count - 1;
    path[at] = _end;
    for (GraphNode* node = _end; node->NearestToStart(); node = node->NearestToStart()) {
        GraphNode* previous = node->NearestToStart();
        for (const auto& e : node->Connections) {
            if (e.ConnectedNode != previous) continue;
            _shortestPathLength += e.Length;
            _shortestPathCost += e.Cost;
            break;
        }
        path[--at] = previous;
    }
    return path;
}

}  // namespace framework
