/*
 * Paints an icon in memory, back to front: an opaque sky gradient first, then three registered
 * sprites blended over it. Positions and sides are fractions of the icon's size, so one layout
 * serves every size, and the maskable form shrinks that layout towards the centre while the sky
 * still fills the square.
 */
#include "app/WebIcons.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace app {
namespace {

using engine::SpritePixels;

// Paints a named sprite into a square of side `side` at (x, y) from the top-left corner, over what is there.
void Place(SpritePixels& into, const std::string& name, int x, int y, int side) {
    const auto* painter = engine::SceneArt::FindSprite(name);
    // A name with no registered painter is skipped silently: the icon comes out without that
    // sprite.
    if (!painter || side <= 0) return;
    SpritePixels p;
    p.width = p.height = side;
    // Starts fully transparent, so pixels the painter leaves alone keep what is already in the
    // icon.
    p.rgba.assign(static_cast<std::size_t>(side * side) * 4, 0);
    (*painter)(p);
    for (int iy = 0; iy < side; ++iy)
        for (int ix = 0; ix < side; ++ix) {
            const int tx = x + ix, ty = y + iy;
            // Clips a square that overhangs the icon; without this a column past the right edge
            // would land in the next row.
            if (tx < 0 || ty < 0 || tx >= into.width || ty >= into.height) continue;
            const std::uint8_t* s = &p.rgba[static_cast<std::size_t>(iy * side + ix) * 4];
            std::uint8_t* d = &into.rgba[static_cast<std::size_t>(ty * into.width + tx) * 4];
            const float a = s[3] / 255.0f;
            for (int c = 0; c < 3; ++c) d[c] = static_cast<std::uint8_t>(std::lround(s[c] * a + d[c] * (1.0f - a)));
            d[3] = 255;
        }
}

}  // namespace

SpritePixels PaintWebIcon(int size, bool maskable) {
    SpritePixels icon;
    icon.width = icon.height = size;
    icon.rgba.resize(static_cast<std::size_t>(size * size) * 4);
    // The city's sky, lighter at the top.
    for (int y = 0; y < size; ++y) {
        // Runs from 0 in the top row to 1 in the bottom one; the max avoids dividing by zero when
        // size is 1.
        const float t = static_cast<float>(y) / static_cast<float>(std::max(1, size - 1));
        const std::uint8_t r = static_cast<std::uint8_t>(std::lround(170 - 40 * t));
        const std::uint8_t g = static_cast<std::uint8_t>(std::lround(215 - 30 * t));
        const std::uint8_t b = static_cast<std::uint8_t>(std::lround(245 - 15 * t));
        for (int x = 0; x < size; ++x) {
            std::uint8_t* d = &icon.rgba[static_cast<std::size_t>(y * size + x) * 4];
            d[0] = r, d[1] = g, d[2] = b, d[3] = 255;
        }
    }
    const float inner = maskable ? 0.8f : 1.0f;
    const int origin = static_cast<int>(std::lround(size * (1.0f - inner) / 2.0f));
    // For a maskable 512 icon origin is 51, so at(0.22) is 51 + 90 = 141. Subtracting origin from
    // at(0.72) leaves a plain length, 295.
    auto at = [&](float f) { return origin + static_cast<int>(std::lround(f * inner * static_cast<float>(size))); };
    Place(icon, "Bank", at(0.22f), at(0.06f), at(0.72f) - origin);
    Place(icon, "Boxer", at(0.04f), at(0.40f), at(0.56f) - origin);
    Place(icon, "Soft", at(0.62f), at(0.62f), at(0.34f) - origin);
    return icon;
}

}  // namespace app
