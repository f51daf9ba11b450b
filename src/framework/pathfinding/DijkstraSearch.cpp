#include "framework/pathfinding/DijkstraSearch.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "framework/pathfinding/SearchGraph.h"

namespace framework {

namespace {

using Mark = SearchGraph::Mark;

// Both queues hand out nodes in exactly the order of a list that is stable-sorted by cost before every
// pick, without re-sorting it.
//
// After a sort the list is ordered by (cost, ordinal). Until the next sort some queued nodes get a lower
// cost, keeping their place, and new nodes are appended. At the next sort, among equal costs, the untouched
// nodes come first (they sorted before the lowered ones last time), then the lowered ones in their previous
// order, then the appended ones in append order. Handing out fresh ordinals in that order at each round (a
// pick and the changes it makes) keeps (cost, ordinal) equal to the list's order.
//
// Every ordinal handed out is above all earlier ones, so among equal costs the queue is first in, first out.

// The lists a queue works in are kept from search to search, so that a search allocates nothing once they
// have grown. The queues themselves live on the stack of one search and hold plain pointers into them, so the
// compiler keeps their counters in registers. This one grows a list to at least the size and gives its
// storage.
template <class T>
T* Sized(std::vector<T>& list, std::size_t size) {
    if (list.size() < size) list.resize(size);
    return list.data();
}

// Buckets of equal cost, each a first-in first-out chain, for arc costs from 0 to 63. Every queued cost lies
// between the last picked cost and that plus the highest arc cost, so 64 buckets used round the cost modulo
// 64 hold them all, and one word with a bit per filled bucket finds the next one. A lowered node gets a new
// entry and leaves its old one behind, to be passed over when it comes up; the entries' numbers are the
// ordinals. With costs this small many nodes share a cost, and picking from a bucket is cheaper than a sift;
// with costs spread wider the buckets are mostly empty and the heap below serves better.
class BucketQueue {
public:
    static constexpr std::uint32_t BUCKETS = 64;

    static bool Fits(const SearchGraph& graph) {
        return graph.MinArcCost() >= 0 && graph.MaxArcCost() < static_cast<int>(BUCKETS);
    }

    struct Storage {
        std::vector<std::uint32_t> entryNode, entryNext;
        std::vector<std::pair<std::uint64_t, std::uint32_t>> lowered;
        std::vector<std::uint32_t> appended;
    };

    BucketQueue(Storage& storage, const SearchGraph& graph, Mark* marks)
        : _marks(marks),
          // Every entry but the start's comes from an arc.
          _entryNode(Sized(storage.entryNode, std::size_t{graph.ArcCount()} + 1)),
          _entryNext(Sized(storage.entryNext, std::size_t{graph.ArcCount()} + 1)),
          _lowered(Sized(storage.lowered, graph.MaxArcsOfNode())),
          _appended(Sized(storage.appended, graph.MaxArcsOfNode())) {}

    void Start(std::uint32_t node) { Place(node); }

    // The next node in list order, taken off; false when none is left.
    bool Take(std::uint32_t& node) {
        while (_filled) {
            // The first filled bucket from the last picked one on, round the end.
            const std::uint64_t turned = (_filled >> _at) | (_filled << ((BUCKETS - _at) & (BUCKETS - 1)));
            const std::uint32_t bucket = (_at + static_cast<std::uint32_t>(__builtin_ctzll(turned))) & (BUCKETS - 1);
            const std::uint32_t entry = _head[bucket];
            const std::uint32_t next = _entryNext[entry];
            if (next == NONE)
                _filled &= ~(std::uint64_t{1} << bucket);
            else
                _head[bucket] = next;
            node = _entryNode[entry];
            Mark& mark = _marks[node];
            // An entry left behind by a lower cost.
            if (mark.place != entry) continue;
            _at = bucket;
            mark.state &= ~SearchGraph::IN_QUEUE;
            return true;
        }
        return false;
    }

    void BeginRound(std::uint32_t) {}

    // A queued node gets a lower cost; one queued before this round keeps its place until the round's end.
    void Lower(std::uint32_t node, int cost) {
        Mark& mark = _marks[node];
        if (!(mark.state & SearchGraph::PENDING)) {
            mark.state |= SearchGraph::PENDING;
            _lowered[_loweredCount++] = {OldKey(mark), node};
        }
        mark.cost = cost;
    }

    // A node joins the end of the list with the cost its mark holds.
    void Append(std::uint32_t node) {
        _marks[node].state |= SearchGraph::PENDING;
        _appended[_appendedCount++] = node;
    }

    // Ends a round of changes: the lowered nodes in the order they stood in, then the appended ones.
    void CommitRound() {
        if (_loweredCount > 1) std::sort(_lowered, _lowered + _loweredCount);
        for (std::uint32_t i = 0; i < _loweredCount; ++i) Place(_lowered[i].second);
        for (std::uint32_t i = 0; i < _appendedCount; ++i) Place(_appended[i]);
        _loweredCount = _appendedCount = 0;
    }

private:
    static constexpr std::uint32_t NONE = ~0u;

    // Costs are not negative here, so the key's order is that of (cost, ordinal).
    static std::uint64_t OldKey(const Mark& mark) {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(mark.cost)) << 32) | mark.place;
    }

    // A new entry, at the end of its cost's bucket.
    void Place(std::uint32_t node) {
        Mark& mark = _marks[node];
        mark.state &= ~SearchGraph::PENDING;
        const std::uint32_t entry = _entryCount++;
        _entryNode[entry] = node;
        _entryNext[entry] = NONE;
        mark.place = entry;
        const std::uint32_t bucket = static_cast<std::uint32_t>(mark.cost) & (BUCKETS - 1);
        const std::uint64_t bit = std::uint64_t{1} << bucket;
        if (_filled & bit)
            _entryNext[_tail[bucket]] = entry;
        else
            _head[bucket] = entry;
        _filled |= bit;
        _tail[bucket] = entry;
    }

    Mark* _marks;
    // Each entry's node and the next entry in its bucket.
    std::uint32_t* _entryNode;
    std::uint32_t* _entryNext;
    std::uint32_t _entryCount = 0;
    std::uint32_t _head[BUCKETS];
    std::uint32_t _tail[BUCKETS];
    std::uint64_t _filled = 0;
    std::uint32_t _at = 0;
    // The round's lowered nodes with the keys they had before it, and its appended nodes.
    std::pair<std::uint64_t, std::uint32_t>* _lowered;
    std::uint32_t _loweredCount = 0;
    std::uint32_t* _appended;
    std::uint32_t _appendedCount = 0;
};

// A 4-ary heap of (cost, ordinal) keys for any costs. A round changes at most as many nodes as the picked
// node has edges, so the lowered nodes take the ordinals from the round's base on and the appended ones
// those from base + edges on: an appended node goes into the heap at once, and only the lowered ones wait
// for the round's end. The keys sit in one list and the node numbers in another beside it, so a sift
// compares keys that sit together; each queued node's mark keeps its slot.
class HeapQueue {
public:
    struct Storage {
        std::vector<std::uint64_t> keys;
        std::vector<std::uint32_t> nodes;
        std::vector<std::pair<std::uint64_t, std::uint32_t>> lowered;
    };

    // A node is in the heap at most once at a time.
    HeapQueue(Storage& storage, const SearchGraph& graph, Mark* marks)
        : _marks(marks),
          _keys(Sized(storage.keys, graph.Size())),
          _nodes(Sized(storage.nodes, graph.Size())),
          _lowered(Sized(storage.lowered, graph.MaxArcsOfNode())) {}

    void Start(std::uint32_t node) { SiftUp(_size++, Key(_marks[node].cost, _nextOrdinal++), node); }

    bool Take(std::uint32_t& node) {
        if (!_size) return false;
        node = _nodes[0];
        _marks[node].state &= ~SearchGraph::IN_QUEUE;
        if (--_size) SiftDown(_keys[_size], _nodes[_size]);
        return true;
    }

    // Starts a round of at most `edges` changes.
    void BeginRound(std::uint32_t edges) {
        _loweredOrdinal = _nextOrdinal;
        _appendedFirst = _appendedOrdinal = _nextOrdinal + edges;
        _nextOrdinal += 2 * edges;
    }

    // A queued node gets a lower cost. One appended in this round keeps its place at the end of the list;
    // any other moves at the round's end, in the order it stood in.
    void Lower(std::uint32_t node, int cost) {
        Mark& mark = _marks[node];
        const std::uint64_t key = _keys[mark.place];
        mark.cost = cost;
        const auto ordinal = static_cast<std::uint32_t>(key);
        if (ordinal >= _appendedFirst) {
            SiftUp(mark.place, Key(cost, ordinal), node);
            return;
        }
        if (mark.state & SearchGraph::PENDING) return;
        mark.state |= SearchGraph::PENDING;
        _lowered[_loweredCount++] = {key, node};
    }

    void Append(std::uint32_t node) { SiftUp(_size++, Key(_marks[node].cost, _appendedOrdinal++), node); }

    // A lowered node's key only falls (its cost is strictly lower), so it moves up from its slot.
    void CommitRound() {
        if (_loweredCount > 1) std::sort(_lowered, _lowered + _loweredCount);
        for (std::uint32_t i = 0; i < _loweredCount; ++i) {
            const std::uint32_t node = _lowered[i].second;
            Mark& mark = _marks[node];
            mark.state &= ~SearchGraph::PENDING;
            SiftUp(mark.place, Key(mark.cost, _loweredOrdinal++), node);
        }
        _loweredCount = 0;
    }

private:
    // (cost, ordinal) packed into one key: the cost, shifted to unsigned, above the ordinal. A search hands
    // out at most four ordinals per arc, and the graph has fewer than 2^30 arcs, so the ordinal fits its
    // 32 bits and the order is that of the pair.
    static std::uint64_t Key(int cost, std::uint32_t ordinal) {
        const auto high = static_cast<std::uint64_t>(static_cast<std::uint32_t>(cost) ^ 0x80000000u);
        return (high << 32) | ordinal;
    }

    static constexpr std::uint32_t ARITY = 4;

    void Place(std::uint32_t slot, std::uint64_t key, std::uint32_t node) {
        _keys[slot] = key;
        _nodes[slot] = node;
        _marks[node].place = slot;
    }
    void SiftUp(std::uint32_t slot, std::uint64_t key, std::uint32_t node) {
        while (slot > 0) {
            const std::uint32_t parent = (slot - 1) / ARITY;
            if (_keys[parent] <= key) break;
            Place(slot, _keys[parent], _nodes[parent]);
            slot = parent;
        }
        Place(slot, key, node);
    }
    // From the root, where the taken node was.
    void SiftDown(std::uint64_t key, std::uint32_t node) {
        std::uint32_t slot = 0;
        for (;;) {
            const std::uint32_t first = slot * ARITY + 1;
            if (first >= _size) break;
            std::uint32_t best = first;
            std::uint64_t bestKey = _keys[first];
            if (first + ARITY <= _size) {
                // The usual case: all four children, compared in pairs without branches.
                const std::uint64_t k1 = _keys[first + 1], k2 = _keys[first + 2], k3 = _keys[first + 3];
                const std::uint32_t low = k1 < bestKey ? 1 : 0, high = k3 < k2 ? 3 : 2;
                const std::uint64_t lowKey = std::min(bestKey, k1), highKey = std::min(k2, k3);
                best = first + (highKey < lowKey ? high : low);
                bestKey = std::min(lowKey, highKey);
            } else {
                for (std::uint32_t c = first + 1; c < _size; ++c)
                    if (_keys[c] < bestKey) best = c, bestKey = _keys[c];
            }
            if (key <= bestKey) break;
            Place(slot, bestKey, _nodes[best]);
            slot = best;
        }
        Place(slot, key, node);
    }

    Mark* _marks;
    std::uint64_t* _keys;
    std::uint32_t* _nodes;
    std::uint32_t _size = 0;
    std::pair<std::uint64_t, std::uint32_t>* _lowered;
    std::uint32_t _loweredCount = 0;
    std::uint32_t _nextOrdinal = 0;
    std::uint32_t _loweredOrdinal = 0;
    std::uint32_t _appendedOrdinal = 0;
    std::uint32_t _appendedFirst = 0;
};

// Settles nodes until the end; false when the end was never settled. visits counts the nodes taken.
template <class Queue>
bool Settle(Queue& queue, SearchGraph& graph, std::uint32_t start, std::uint32_t end, int& visits) {
    Mark* marks = graph.Marks();
    const std::uint32_t* firstArc = graph.FirstArcs();
    const SearchGraph::Arc* arcs = graph.Arcs();
    const std::uint32_t stamp = graph.Stamp();
    marks[start] = Mark{stamp | SearchGraph::IN_QUEUE, 0, SearchGraph::NONE, 0};
    queue.Start(start);
    std::uint32_t node = 0;
    // Counted here, not in the caller's static, so the count stays in a register.
    int taken = 0;
    while (queue.Take(node)) {
        ++taken;
        const std::uint32_t begin = firstArc[node], stop = firstArc[node + 1];
        queue.BeginRound(stop - begin);
        const int cost = marks[node].cost;
        for (std::uint32_t k = begin; k < stop; ++k) {
            const SearchGraph::Arc arc = arcs[k];
            Mark& next = marks[arc.to];
            const std::uint32_t state = next.state;
            // Marks left by an older search count as cleared.
            const bool reached = (state & ~SearchGraph::FLAGS) == stamp;
            if (reached && (state & SearchGraph::VISITED)) continue;
            const int newCost = cost + arc.cost;
            if (reached && newCost >= next.cost) continue;
            next.previous = node;
            if (reached && (state & SearchGraph::IN_QUEUE)) {
                queue.Lower(arc.to, newCost);
            } else {
                next.cost = newCost;
                next.state = (reached ? state : stamp) | SearchGraph::IN_QUEUE;
                queue.Append(arc.to);
            }
        }
        marks[node].state |= SearchGraph::VISITED;
        if (node == end) {
            visits = taken;
            return true;
        }
        queue.CommitRound();
    }
    visits = taken;
    return false;
}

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
    // A new generation: what older searches left on the nodes counts as cleared.
    ++GraphNode::_searchGeneration;
    SearchGraph& graph = SearchGraph::Shared();
    const std::uint32_t from = graph.Include(start);
    // An end outside the start's part of the graph is never settled: the search still settles that part.
    const std::uint32_t to = graph.IndexOf(end);
    graph.BeginSearch(GraphNode::_searchGeneration);
    if (!Search(from, to)) return {};
    std::vector<GraphNode*> path = BuildShortestPath(to);
    if (path.size() <= 1) {
        _shortestPathCost = 0;
        _shortestPathLength = 0;
        return {};
    }
    cost = _shortestPathCost;
    return path;
}

bool DijkstraSearch::Search(std::uint32_t start, std::uint32_t end) {
    SearchGraph& graph = SearchGraph::Shared();
    // Searches never nest: one storage of each kind serves them all.
    if (BucketQueue::Fits(graph)) {
        static BucketQueue::Storage buckets;
        BucketQueue queue(buckets, graph, graph.Marks());
        return Settle(queue, graph, start, end, _nodeVisits);
    }
    static HeapQueue::Storage heap;
    HeapQueue queue(heap, graph, graph.Marks());
    return Settle(queue, graph, start, end, _nodeVisits);
}

std::vector<GraphNode*> DijkstraSearch::BuildShortestPath(std::uint32_t end) {
    const SearchGraph& graph = SearchGraph::Shared();
    const Mark* marks = graph.Marks();
    // Sized first and filled from the end, so the list runs from the start without a reversal.
    std::size_t count = 1;
    for (std::uint32_t i = end; marks[i].previous != SearchGraph::NONE; i = marks[i].previous) ++count;
    std::vector<GraphNode*> path(count);
    std::size_t at = count - 1;
    path[at] = graph.Node(end);
    for (std::uint32_t i = end; marks[i].previous != SearchGraph::NONE; i = marks[i].previous) {
        const GraphNode* node = graph.Node(i);
        GraphNode* previous = graph.Node(marks[i].previous);
        // The first edge back in the order added, as the sums have always taken it.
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
