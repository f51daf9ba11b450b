#pragma once
// Small painting helpers for the interface pictures made in code: colours and anti-aliased strokes on a
// sprite's pixels, in shares of the square with y down.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/SceneArt.h"

namespace game::sprite_paint {

inline glm::vec4 Hex(unsigned rgb, float a = 1.0f) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

inline void Blend(engine::SpritePixels& p, int x, int y, glm::vec4 c, float a) {
    std::uint8_t* px =
        &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
    for (int i = 0; i < 3; ++i) px[i] = static_cast<std::uint8_t>(std::lround(glm::mix(px[i] / 255.0f, c[i], a) * 255.0f));
    px[3] = static_cast<std::uint8_t>(std::lround(std::max(px[3] / 255.0f, a) * 255.0f));
}

// A stroke with round ends.
inline void Stroke(engine::SpritePixels& p, glm::vec2 a, glm::vec2 b, float width, glm::vec4 c) {
    const glm::vec2 ab = b - a;
    const float length2 = std::max(glm::dot(ab, ab), 1e-8f);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const glm::vec2 q((x + 0.5f) / p.width, (y + 0.5f) / p.height);
            const float t = std::clamp(glm::dot(q - a, ab) / length2, 0.0f, 1.0f);
            const float d = (glm::length(q - (a + ab * t)) - width * 0.5f) * p.width;
            const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f) * c.a;
            if (alpha > 0.0f) Blend(p, x, y, c, alpha);
        }
}

}  // namespace game::sprite_paint
