#pragma once
// Font faces rasterised by stb_truetype, for the browser build, where SDL2_ttf does not exist. Sizes
// and line skips follow SDL2_ttf's rules (the size is the em in pixels, the skip the font's ascent,
// descent and line gap), so text lays out the same in both builds.
#include <memory>
#include <string>
#include <vector>

#include "engine/desktop/FontFace.h"

namespace engine::web {

class StbFontFace : public desktop::FontFace {
public:
    // The file is read once and shared by every size of it.
    static std::unique_ptr<StbFontFace> Open(const std::string& path, int pixelSize, std::string& error);
    ~StbFontFace() override;

    int Width(const std::string& utf8) override;
    int LineSkip() const override { return _lineSkip; }
    bool Draw(const std::string& utf8, SpritePixels& out) override;

private:
    struct Font;
    StbFontFace() = default;
    // Pen positions of each codepoint from the line's start, in pixels, and the end.
    float Layout(const std::vector<int>& codepoints, std::vector<float>* pens) const;

    std::shared_ptr<const std::vector<unsigned char>> _data;
    std::unique_ptr<Font> _font;
    float _scale = 1.0f;
    int _ascent = 0, _height = 0, _lineSkip = 0;
};

// UTF-8 to codepoints; a broken sequence reads as U+FFFD and the walk goes on.
std::vector<int> DecodeUtf8(const std::string& text);

}  // namespace engine::web
