#pragma once
// The parts of a window that notches, rounded corners and system bars cover, in window points, and
// the safe area they leave in the interface's pixel space.
#include <algorithm>

#include <glm/glm.hpp>

#include "engine/ui/Screen.h"

namespace engine::desktop {

struct SafeInsets {
    float top = 0.0f, right = 0.0f, bottom = 0.0f, left = 0.0f;
    bool operator==(const SafeInsets&) const = default;
};

// screen: the interface's pixel size; window: the window's size in points. The interface's origin is
// the bottom-left corner; insets wider than the window leave an empty area, never a negative one.
inline Rect SafeAreaFromInsets(glm::vec2 screen, glm::vec2 window, const SafeInsets& insets) {
    const glm::vec2 scale = screen / glm::max(window, glm::vec2(1.0f));
    const float left = std::clamp(insets.left, 0.0f, window.x) * scale.x;
    const float right = std::clamp(insets.right, 0.0f, window.x) * scale.x;
    const float top = std::clamp(insets.top, 0.0f, window.y) * scale.y;
    const float bottom = std::clamp(insets.bottom, 0.0f, window.y) * scale.y;
    const float width = std::max(0.0f, screen.x - left - right);
    const float height = std::max(0.0f, screen.y - top - bottom);
    return Rect{std::min(left, screen.x), std::min(bottom, screen.y), width, height};
}

}  // namespace engine::desktop
