#pragma once
// Fixed scene layers for raycasts.
namespace framework {
struct GameLayers {
    static constexpr int MODEL_SELECTION = 8;
    static constexpr int GROUND = 9;
    static constexpr int BUILDING_UI = 10;
    static constexpr int Mask(int layer) { return 1 << layer; }
};
}  // namespace framework
