#pragma once
// Shortest paths on GraphNode graphs with fixed tie-breaks: lowest cost first, equal costs in queue
// order; a node's edges in ascending cost, equal costs in the order added; equal totals keep the
// first predecessor found.
#include <cstdint>
#include <vector>

#include "framework/pathfinding/GraphNode.h"

namespace framework {

class DijkstraSearch {
public:
    // Start to end inclusive; empty when the end is the start or cannot be reached.
    static std::vector<GraphNode*> GetPath(GraphNode* start, GraphNode* end);
    // The same; cost receives the path's total cost (0 for an empty path).
    static std::vector<GraphNode*> GetPath(GraphNode* start, GraphNode* end, int& cost);

    static GraphNode* Start() { return _start; }
    static GraphNode* End() { return _end; }
    // Nodes taken from the queue by the last search.
    static int NodeVisits() { return _nodeVisits; }
    static int ShortestPathLength() { return _shortestPathLength; }
    static int ShortestPathCost() { return _shortestPathCost; }
    static void Reset();

private:
    // Settles nodes of the shared search graph until the end; false when the end was never settled.
    static bool Search(std::uint32_t start, std::uint32_t end);
    static std::vector<GraphNode*> BuildShortestPath(std::uint32_t end);

    // One search at a time: its state is shared.
    static inline GraphNode* _start = nullptr;
    static inline GraphNode* _end = nullptr;
    static inline int _nodeVisits = 0;
    static inline int _shortestPathLength = 0;
    static inline int _shortestPathCost = 0;
};

}  // namespace framework
