/*
 * Draws one line of UTF-8 text as white pixels whose alpha is the glyphs' coverage, using
 * stb_truetype. Open loads the font file, or shares bytes another face still holds, and fixes the
 * scale and whole-pixel metrics for one size. Width and Draw both decode the text and take their
 * pen positions from Layout, so they agree on advances and kerning; Draw then collects the glyph
 * boxes before it sizes the bitmap.
 */
#include "engine/web/StbFontFace.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include <stb_truetype.h>

namespace engine::web {

struct StbFontFace::Font {
    stbtt_fontinfo info{};
};

std::vector<int> DecodeUtf8(const std::string& text) {
    std::vector<int> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = s[i];
        // The lead byte's high bits give the sequence length, and 0 marks a byte that cannot start
        // one. For C3 A9 the length is 2, the lead leaves 3, and (3 << 6) | 0x29 is 233, "é".
        int length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        int cp = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
        bool ok = length > 0 && i + static_cast<std::size_t>(length) <= n;
        for (int k = 1; ok && k < length; ++k) {
            if ((s[i + static_cast<std::size_t>(k)] & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (s[i + static_cast<std::size_t>(k)] & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Skips one byte only, so a valid character right after a broken lead byte is still
            // read.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

std::unique_ptr<StbFontFace> StbFontFace::Open(const std::string& path, int pixelSize, std::string& error) {
    // Weak entries let the bytes go with the last face that uses them; a later Open of that path
    // reads the file again.
    static std::map<std::string, std::weak_ptr<const std::vector<unsigned char>>> files;
    auto data = files[path].lock();
    if (!data) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot open the font " + path + ": the file cannot be read";
            return nullptr;
        }
        data = std::make_shared<const std::vector<unsigned char>>(std::istreambuf_iterator<char>(in),
                                                                  std::istreambuf_iterator<char>());
        files[path] = data;
    }
    std::unique_ptr<StbFontFace> face(new StbFontFace());
    // stb_truetype's font info points into these bytes without copying them, so the face must hold
    // them as long as it lives.
    face->_data = data;
    face->_font = std::make_unique<Font>();
    // Finding the offset reads the file's first bytes, so an empty file is turned away before
    // that.
    const int offset = data->empty() ? -1 : stbtt_GetFontOffsetForIndex(data->data(), 0);
    if (offset < 0 || !stbtt_InitFont(&face->_font->info, data->data(), offset)) {
        error = "cannot open the font " + path + ": not a TrueType font";
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&face->_font->info, &ascent, &descent, &gap);
    face->_scale = stbtt_ScaleForMappingEmToPixels(&face->_font->info, static_cast<float>(pixelSize));
    face->_ascent = static_cast<int>(std::ceil(static_cast<float>(ascent) * face->_scale));
    // Descent is negative below the baseline, so subtracting it adds. At scale 1/64, ascent 1900
    // and descent -500 give an ascent of 30 and a height of 38 pixels, both rounded up.
    face->_height = static_cast<int>(std::ceil(static_cast<float>(ascent - descent) * face->_scale));
    face->_lineSkip = static_cast<int>(std::ceil(static_cast<float>(ascent - descent + gap) * face->_scale));
    return face;
}

// Defined here, where Font is complete, because unique_ptr needs the full type to delete it.
StbFontFace::~StbFontFace() = default;

float StbFontFace::Layout(const std::vector<int>& codepoints, std::vector<float>* pens) const {
    float pen = 0.0f;
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        // The pen is recorded before the glyph's own advance; kerning with the next glyph then
        // moves only what follows.
        if (pens) pens->push_back(pen);
        int advance = 0, bearing = 0;
        stbtt_GetCodepointHMetrics(&_font->info, codepoints[i], &advance, &bearing);
        pen += static_cast<float>(advance) * _scale;
        if (i + 1 < codepoints.size())
            pen += static_cast<float>(stbtt_GetCodepointKernAdvance(&_font->info, codepoints[i], codepoints[i + 1])) *
                   _scale;
    }
    return pen;
}

int StbFontFace::Width(const std::string& utf8) {
    return static_cast<int>(std::lround(Layout(DecodeUtf8(utf8), nullptr)));
}

bool StbFontFace::Draw(const std::string& utf8, SpritePixels& out) {
    const auto codepoints = DecodeUtf8(utf8);
    std::vector<float> pens;
    const float end = Layout(codepoints, &pens);
    struct Box {
        int x0, y0, x1, y1;
        float shift;
    };
    std::vector<Box> boxes;
    int width = static_cast<int>(std::ceil(end));
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        Box b{};
        // The bitmap lands on whole pixels and the rest of the pen goes into the rasteriser: a pen
        // at 12.25 draws at column 12 with a shift of 0.25.
        b.shift = pens[i] - std::floor(pens[i]);
        stbtt_GetCodepointBitmapBoxSubpixel(&_font->info, codepoints[i], _scale, _scale, b.shift, 0.0f, &b.x0, &b.y0,
                                            &b.x1, &b.y1);
        // A glyph can reach past its advance, as a slanted last letter does, so the bitmap may be
        // wider than Width reports.
        width = std::max(width, static_cast<int>(std::floor(pens[i])) + b.x1);
        boxes.push_back(b);
    }
    if (width <= 0 || _height <= 0) return false;
    std::vector<std::uint8_t> coverage(static_cast<std::size_t>(width * _height), 0);
    std::vector<std::uint8_t> glyph;
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const Box& b = boxes[i];
        const int w = b.x1 - b.x0, h = b.y1 - b.y0;
        // A space has no box to draw; its advance is already in the pens.
        if (w <= 0 || h <= 0) continue;
        glyph.assign(static_cast<std::size_t>(w * h), 0);
        stbtt_MakeCodepointBitmapSubpixel(&_font->info, glyph.data(), w, h, w, _scale, _scale, b.shift, 0.0f,
                                          codepoints[i]);
        // Box rows count down from the baseline, so y0 is negative above it: ascent 30 and y0 -20
        // start at row 10.
        const int left = static_cast<int>(std::floor(pens[i])) + b.x0, top = _ascent + b.y0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const int px = left + x, py = top + y;
                // A first glyph that reaches left of the pen, or one taller than the font's
                // metrics, is cut at the bitmap's edge.
                if (px < 0 || py < 0 || px >= width || py >= _height) continue;
                auto& c = coverage[static_cast<std::size_t>(py * width + px)];
                // Neighbours' edges overlap where kerning pulls them together: coverage adds up.
                c = static_cast<std::uint8_t>(std::min(255, c + glyph[static_cast<std::size_t>(y * w + x)]));
            }
    }
    out.width = width;
    out.height = _height;
    out.rgba.assign(coverage.size() * 4, 255);
    for (std::size_t i = 0; i < coverage.size(); ++i) out.rgba[i * 4 + 3] = coverage[i];
    return true;
}

}  // namespace engine::web
