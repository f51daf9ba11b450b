#pragma once
// The city's look, built in code: ground, road tiles, one low-poly model per building kind with its
// destruction stages, posed marauders, the helicopter, the currency icons and the interface's plates.
// Registered with the engine's scene art by view type, so a drawing backend finds every view in the
// scene; headless nothing is built.
#include <string>

#include "engine/SceneArt.h"
#include "game/buildings/BuildingType.h"
#include "game/roads/Road.h"

namespace game {

class CityArt {
public:
    // Once per program, before the first drawn frame.
    static void Register();

    // destruction: 0 whole to 1 wrecked.
    static engine::ArtMeshPtr BuildingMesh(BuildingType type, float destruction);
    static engine::ArtMeshPtr RoadMesh(Road::Type type);
    // A marauder of a skin in an animator state ("Run", "Kick", "Jump", "BracedHang") at a point of it.
    static engine::ArtMeshPtr MarauderMesh(const std::string& skin, const std::string& state, bool sprinting,
                                           float normalizedTime);
    // The helicopter with its rotor turned for the time; its scene view registers it when it exists.
    static engine::ArtMeshPtr HelicopterMesh(float seconds);
};

}  // namespace game
