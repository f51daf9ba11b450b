#pragma once
// The web app's home-screen icons, painted by the game's own art: a building with a marauder and a
// coin in front of it on the city's sky. Maskable icons keep everything inside the middle 80%, the
// part every launcher's mask leaves.
#include "engine/SceneArt.h"

namespace app {

// Needs the art registered (CityArt, ScreenArt).
engine::SpritePixels PaintWebIcon(int size, bool maskable);

}  // namespace app
