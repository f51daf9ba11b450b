#pragma once
// Road distances from every building to the base, for designers to read.
#include <vector>

namespace game {

class BuildingView;

struct Distance {
    int Id = 0;
    float Dist = 0.0f;
};

class DistancesContainer {
public:
    std::vector<Distance> Distances;

    // Buildings in container order; the base (id 0) is where every path ends. Each path takes the
    // building's next entrance node, as a marauder would.
    void Calculate(const std::vector<BuildingView*>& buildings);
};

}  // namespace game
