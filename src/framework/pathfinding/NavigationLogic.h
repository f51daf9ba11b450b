#pragma once
// The front door to path search, and the text form of a path.
#include <string>
#include <string_view>
#include <vector>

#include "framework/pathfinding/GraphNode.h"

namespace framework {

class NavigationLogic {
public:
    static constexpr std::string_view PATH_CHAR = ">";

    static std::vector<GraphNode*> GetPath(GraphNode* start, GraphNode* end);
    static std::vector<GraphNode*> GetPath(GraphNode* start, GraphNode* end, int& cost);
    // The nodes' names joined by ">".
    static std::string ToStr(const std::vector<GraphNode*>& path);
};

}  // namespace framework
