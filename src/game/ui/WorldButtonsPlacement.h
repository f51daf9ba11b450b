#pragma once
// The city's floating lock and price buttons stay clear of the HUD: while they are on the screen they are
// drawn, and tapped, whole in the free area between the HUD's parts, as near their place as it allows.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Screen.h"

namespace game {

class HUD;

namespace world_buttons {

// Kept between a floating button and the HUD or the screen's safe edges.
constexpr float MARGIN = 12.0f;

// What the HUD shows now, in screen pixels: its elements, each shown task card, the offer counters and
// the daily-video counter.
std::vector<engine::Rect> HudRects(const HUD& hud);
// The shortest move that puts the rectangle inside the free area and off every taken one; when there is
// none, the move that puts it inside the free area (as far as it fits).
glm::vec2 ClearMove(const engine::Rect& r, const engine::Rect& free, const std::vector<engine::Rect>& taken);
// Moves each building's lock and price buttons clear of the HUD while any part of them is on the
// screen, back to their place otherwise.
void KeepClear(const HUD& hud);

}  // namespace world_buttons
}  // namespace game
