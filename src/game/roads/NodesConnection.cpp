#include "game/roads/NodesConnection.h"

#include <cmath>

#include <glm/glm.hpp>

#include "game/roads/Node.h"

namespace game {

int NodesConnection::Cost(Node& a, Node& b) {
    const float distance = glm::distance(a.Position(), b.Position());
    // Nearest whole number, halves to even (the default rounding mode).
    return static_cast<int>(std::nearbyint(distance * 100.0f));
}

void NodesConnection::LinkNodes() const {
    if (!From || !To) return;
    From->CreateGraphNode(true);
    To->CreateGraphNode(true);
    From->GraphNode()->AddConnection(To->GraphNode(), Cost(*From, *To));
}

}  // namespace game
