#pragma once
// The game's template catalogue: the scene templates the pools copy from.
#include <memory>
#include <vector>

#include "engine/Scene.h"

namespace game {

// Every template of the game, freshly built.
std::vector<std::unique_ptr<engine::GameObject>> BuildGamePrefabs();
// Makes BuildGamePrefabs the catalogue's asset.
void SetGamePrefabs();

}  // namespace game
