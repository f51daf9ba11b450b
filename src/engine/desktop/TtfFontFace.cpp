// The desktop's font faces: SDL2_ttf (FreeType underneath).
#include <algorithm>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/desktop/FontFace.h"

namespace engine::desktop {
namespace {

// Wraps one open TTF_Font, which it owns and closes on destruction. Text is drawn in opaque white
// with the glyph shape in the alpha channel, so the caller can tint it by multiplying.
class TtfFontFace : public FontFace {
public:
    explicit TtfFontFace(TTF_Font* font) : _font(font) {}
    ~TtfFontFace() override { TTF_CloseFont(_font); }

    int Width(const std::string& utf8) override {
        int w = 0, h = 0;
        // Empty text keeps the initial width of zero without asking the library.
        if (!utf8.empty()) TTF_SizeUTF8(_font, utf8.c_str(), &w, &h);
        return w;
    }
    int LineSkip() const override { return TTF_FontLineSkip(_font); }
    bool Draw(const std::string& utf8, SpritePixels& out) override {
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(_font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!glyphs) return false;
        // TTF surfaces are ARGB with padded rows: take them as packed RGBA first.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
        // Freed before the conversion is checked, so the failure path does not leak the first
        // surface.
        SDL_FreeSurface(glyphs);
        if (!rgba) return false;
        out.width = rgba->w;
        out.height = rgba->h;
        out.rgba.resize(static_cast<std::size_t>(rgba->w) * static_cast<std::size_t>(rgba->h) * 4);
        const auto* px = static_cast<const std::uint8_t*>(rgba->pixels);
        // Copied row by row because a surface row may be longer than its pixels: pitch steps
        // through the source, width * 4 through the packed output.
        for (int y = 0; y < rgba->h; ++y)
            std::copy_n(px + y * rgba->pitch, rgba->w * 4, &out.rgba[static_cast<std::size_t>(y * rgba->w) * 4]);
        SDL_FreeSurface(rgba);
        return true;
    }

private:
    TTF_Font* _font;
};

}  // namespace

std::unique_ptr<FontFace> OpenFontFace(const std::string& path, int pixelSize, std::string& error) {
    // The library starts with the first font that is opened; later calls find it running and skip
    // this.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("the font library does not start: ") + TTF_GetError();
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        error = "cannot open the font " + path + ": " + TTF_GetError();
        return nullptr;
    }
    return std::make_unique<TtfFontFace>(font);
}

}  // namespace engine::desktop
