// The browser build's font faces: stb_truetype, compiled in, as no SDL2_ttf exists there.
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "engine/web/StbFontFace.h"

namespace engine::desktop {

std::unique_ptr<FontFace> OpenFontFace(const std::string& path, int pixelSize, std::string& error) {
    return web::StbFontFace::Open(path, pixelSize, error);
}

}  // namespace engine::desktop
