#pragma once
// Something that stands in the path graph through a GraphNode of its own.
#include "framework/pathfinding/GraphNode.h"

namespace framework {

template <class T>
class INavigationNode {
public:
    virtual ~INavigationNode() = default;
    virtual framework::GraphNode* GraphNode() const = 0;
    // A new graph node, unless one exists and onlyIfNeeded is set.
    virtual framework::GraphNode* CreateGraphNode(bool onlyIfNeeded) = 0;
};

}  // namespace framework
