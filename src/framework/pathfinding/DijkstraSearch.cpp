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
// ordinals in that order at each round keeps (cost, ordinal) equal to the list's order. A round
// changes at most as many nodes as the picked node has edges, so the lowered nodes take the
// ordinals from the round's base on and the appended ones those from base + edges on: an appended
// node goes into the heap at once, and only the lowered ones wait for the round's end.
class PickQueue {
public:
    // Empty again, keeping the storage for the next search.
    void Clear() {
        _heap.clear();
        _lowered.clear();
        _nextOrdinal = 0;
    }

    bool Empty() const { return _heap.empty(); }

    GraphNode* Top() const { return _heap.front().node; }

    // Takes the top node off and starts a round of at most `edges` changes.
    void Pop(std::size_t edges) {
        GraphNode* top = _heap.front().node;
        top->_marks &= ~GraphNode::IN_QUEUE;
        const Item last = _heap.back();
        _heap.pop_back();
        if (!_heap.empty()) SiftDown(0, last);
        _loweredOrdinal = _nextOrdinal;
        _appendedFirst = _appendedOrdinal = _nextOrdinal + edges;
        _nextOrdinal += 2 * edges;
    }

    bool Contains(const GraphNode* node) const { return node->_marks & GraphNode::IN_QUEUE; }

    // A queued node gets a lower cost. One appended in this round keeps its place at the end of the list;
    // any other moves at the round's end, in the order it stood in.
    void Lower(GraphNode* node, int cost) {
        const std::uint32_t slot = node->_heapSlot;
        const std::uint64_t key = _heap[slot].key;
        node->_minCost = cost;
        if ((key & 0xffffffffu) >= _appendedFirst) {
            SiftUp(slot, Item::Make(cost, key, node));
            return;
        }
        if (node->_marks & GraphNode::QUEUE_TOUCHED) return;
        node->_marks |= GraphNode::QUEUE_TOUCHED;
        _lowered.push_back(Old{key, node});
    }

    // A node joins the end of the list; its cost is set.
    void Append(GraphNode* node) {
        node->_marks |= GraphNode::IN_QUEUE;
        _heap.emplace_back();
        SiftUp(static_cast<std::uint32_t>(_heap.size() - 1), Item::Make(node->_minCost, _appendedOrdinal++, node));
    }

    // Ends a round of changes: fresh ordinals in list order for the lowered nodes. A lowered node's key only
    // falls (its cost is strictly lower), so it moves up from its slot.
    void CommitRound() {
        if (_lowered.empty()) return;
        if (_lowered.size() > 1)
            std::sort(_lowered.begin(), _lowered.end(), [](const Old& a, const Old& b) { return a.key < b.key; });
        for (const auto& o : _lowered) {
            GraphNode* node = o.node;
            node->_marks &= ~GraphNode::QUEUE_TOUCHED;
            SiftUp(node->_heapSlot, Item::Make(node->_minCost, _loweredOrdinal++, node));
        }
        _lowered.clear();
    }

    void Start(GraphNode* node) {
        node->_marks |= GraphNode::IN_QUEUE;
        _heap.emplace_back();
        SiftUp(0, Item::Make(node->_minCost, _nextOrdinal++, node));
    }

private:
    // (cost, ordinal) packed into one key: the cost, shifted to unsigned, above the ordinal's low 32 bits.
    // A search hands out at most twice as many ordinals as it meets edges, far fewer than 2^32, so the order
    // is that of the pair.
    struct Item {
        std::uint64_t key;
        GraphNode* node;
        static Item Make(int cost, std::uint64_t ordinal, GraphNode* node) {
            const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(cost) ^ 0x80000000u);
            return Item{(high << 32) | (ordinal & 0xffffffffu), node};
        }
    };
    struct Old {
        std::uint64_t key;
        GraphNode* node;
    };

    // A 4-ary heap: shallower than a binary one, and a node's four children share a cache line.
    static constexpr std::uint32_t ARITY = 4;

    void Place(std::uint32_t slot, const Item& item) {
        _heap[slot] = item;
        item.node->_heapSlot = slot;
    }
    void SiftUp(std::uint32_t slot, const Item& item) {
        while (slot > 0) {
            const std::uint32_t parent = (slot - 1) / ARITY;
            if (_heap[parent].key <= item.key) break;
            Place(slot, _heap[parent]);
            slot = parent;
        }
        Place(slot, item);
    }
    void SiftDown(std::uint32_t slot, const Item& item) {
        const auto size = static_cast<std::uint32_t>(_heap.size());
        for (;;) {
            const std::uint32_t first = slot * ARITY + 1;
            if (first >= size) break;
            std::uint32_t best = first;
            std::uint64_t bestKey = _heap[first].key;
            if (first + ARITY <= size) {
                // The usual case, unrolled: all four children are there.
                for (std::uint32_t c = first + 1; c < first + ARITY; ++c)
                    if (_heap[c].key < bestKey) best = c, bestKey = _heap[c].key;
            } else {
                for (std::uint32_t c = first + 1; c < size; ++c)
                    if (_heap[c].key < bestKey) best = c, bestKey = _heap[c].key;
            }
            if (item.key <= bestKey) break;
            Place(slot, _heap[best]);
            slot = best;
        }
        Place(slot, item);
    }

    std::vector<Item> _heap;
    std::vector<Old> _lowered;
    std::uint64_t _nextOrdinal = 0;
    std::uint64_t _loweredOrdinal = 0;
    std::uint64_t _appendedOrdinal = 0;
    std::uint64_t _appendedFirst = 0;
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
        GraphNode* node = queue.Top();
        const std::uint32_t edges = node->EdgesByCost();
        queue.Pop(edges);
        const int cost = node->_minCost;
        const Edge* connections = node->Connections.data();
        for (std::uint32_t k = 0, index = node->_firstByCost; k < edges; ++k) {
            const Edge* e = &connections[index];
            index = e->_nextByCost;
            GraphNode* next = e->ConnectedNode;
            if (e->Skip || !next) continue;
            // Marks left by an older search count as cleared.
            next->Touch();
            if (next->_marks & GraphNode::VISITED) continue;
            const int newCost = cost + e->Cost;
            if ((next->_marks & GraphNode::HAS_COST) && newCost >= next->_minCost) continue;
            next->_nearestToStart = node;
            if (queue.Contains(next)) {
                queue.Lower(next, newCost);
            } else {
                next->_minCost = newCost;
                next->_marks |= GraphNode::HAS_COST;
                queue.Append(next);
            }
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
