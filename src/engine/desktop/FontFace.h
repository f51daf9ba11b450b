#pragma once
// One pixel size of the game's font. The desktop rasterises with SDL2_ttf, the browser build with
// stb_truetype; the text renderer's layout and blending above them are the same code.
#include <memory>
#include <string>

#include "engine/SceneArt.h"

namespace engine::desktop {

class FontFace {
public:
    virtual ~FontFace() = default;
    // Advance width of a UTF-8 string in pixels.
    virtual int Width(const std::string& utf8) = 0;
    // Distance between the baselines of two lines.
    virtual int LineSkip() const = 0;
    // White glyphs with their coverage as alpha, the line's top at row 0; false when nothing is drawn.
    virtual bool Draw(const std::string& utf8, SpritePixels& out) = 0;
};

// The build's rasteriser: none, with the reason, when the file does not open as a font.
std::unique_ptr<FontFace> OpenFontFace(const std::string& path, int pixelSize, std::string& error);

}  // namespace engine::desktop
