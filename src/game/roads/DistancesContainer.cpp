/*
 * Measures the road path from each building to the building with id 0, which serves as the hub.
 * The list is cleared first, so it stays empty when there is no hub with a road node.
 */
#include "game/roads/DistancesContainer.h"

#include "engine/Log.h"
#include "game/roads/PathFindingTools.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingView.h"

namespace game {

void DistancesContainer::Calculate(const std::vector<BuildingView*>& buildings) {
    Distances = {};
    const BuildingView* hub = nullptr;
    for (const auto* b : buildings)
        if (b && b->ID() == 0) hub = b;
    if (!hub || !hub->Asset() || !hub->Asset()->RoadNode()) {
        engine::Log::Error("There is no marauder base to measure distances to");
        return;
    }
    Node* hubNode = hub->Asset()->RoadNode();
    for (auto* b : buildings) {
        // The hub, null entries and buildings without an asset get no row, so match rows by Id,
        // not by index.
        if (!b || b == hub || !b->Asset()) continue;
        const auto path = PathFindingTools::GetPathTo(b->Asset()->GetNode(), hubNode);
        Distances.push_back({b->ID(), PathFindingTools::GetTotalDist(path)});
    }
}

}  // namespace game
