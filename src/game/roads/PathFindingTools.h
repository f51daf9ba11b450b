#pragma once
#include <vector>

namespace game {

class Node;

struct PathFindingTools {
    static std::vector<Node*> GetPathTo(Node* from, Node* to);
    // Sum of the straight segments between consecutive nodes; 0 for fewer than two.
    static float GetTotalDist(const std::vector<Node*>& path);
};

}  // namespace game
