/*
 * Fetches a route between two road nodes and measures its length.
 */
#include "game/roads/PathFindingTools.h"

#include <glm/glm.hpp>

#include "game/roads/Node.h"
#include "game/roads/PathFinding.h"

namespace game {

std::vector<Node*> PathFindingTools::GetPathTo(Node* from, Node* to) {
    PathFinding* pathFinding = PathFinding::Instance();
    // Without a PathFinding instance the route is empty, which GetTotalDist measures as 0.
    return pathFinding ? pathFinding->GetPath(from, to) : std::vector<Node*>{};
}

float PathFindingTools::GetTotalDist(const std::vector<Node*>& path) {
    float total = 0.0f;
    for (std::size_t i = 1; i < path.size(); ++i) total += glm::distance(path[i - 1]->Position(), path[i]->Position());
    return total;
}

}  // namespace game
