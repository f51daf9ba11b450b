/*
 * Passes path requests to DijkstraSearch unchanged and writes a path as text.
 */
#include "framework/pathfinding/NavigationLogic.h"

#include "framework/pathfinding/DijkstraSearch.h"

namespace framework {

std::vector<GraphNode*> NavigationLogic::GetPath(GraphNode* start, GraphNode* end) {
    return DijkstraSearch::GetPath(start, end);
}

std::vector<GraphNode*> NavigationLogic::GetPath(GraphNode* start, GraphNode* end, int& cost) {
    return DijkstraSearch::GetPath(start, end, cost);
}

std::string NavigationLogic::ToStr(const std::vector<GraphNode*>& path) {
    std::string out;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) out += PATH_CHAR;
        // A null entry adds no name but keeps its separator: A, null, B gives "A>>B".
        if (path[i]) out += path[i]->ToString();
    }
    return out;
}

}  // namespace framework
