/*
 * Lays out coloured text and inline sprites in centred lines, then measures them or paints them
 * into an RGBA image. Open finds a font file, and faces are opened from it per pixel size and
 * cached. Measure and Render round the size alike and share Layout, so their line breaks agree.
 * Without an open font, Measure falls back to an estimate and Render returns false.
 */
#include "engine/desktop/TextRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>


namespace engine::desktop {
namespace {

// An existing file named by the environment variable comes first. After that the bold face is
// tried in each directory before the regular one, so bold in the last directory beats regular in
// the first. Empty means nothing was found.
std::string FindFont() {
    if (const char* env = std::getenv("MARAUDERS_FONT"); env && *env && std::filesystem::exists(env)) return env;
    const char* dirs[] = {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
                          "/usr/local/share/fonts", "/system/fonts"};
    const char* names[] = {"DejaVuSans-Bold.ttf", "DejaVuSans.ttf"};
    for (const char* name : names)
        for (const char* dir : dirs) {
            std::filesystem::path p = std::filesystem::path(dir) / name;
            // With an error code, a directory that cannot be examined counts as having no font
            // instead of throwing.
            std::error_code ec;
            if (std::filesystem::exists(p, ec)) return p.string();
        }
    return {};
}

// Splits a run into words, each with the spaces after it; a line break is a piece of its own.
std::vector<std::string> Words(const std::string& text) {
    // For example "ab  cd\ne" gives "ab  ", "cd", "\n" and "e". Joined again, the pieces restore
    // the text exactly; leading spaces form a piece of their own.
    std::vector<std::string> out;
    std::string cur;
    for (char c : text) {
        if (c == '\n') {
            if (!cur.empty()) out.push_back(cur);
            out.emplace_back("\n");
            cur.clear();
            continue;
        }
        if (c != ' ' && !cur.empty() && cur.back() == ' ') {
            out.push_back(cur);
            cur.clear();
        }
        cur += c;
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

TextRenderer::~TextRenderer() { Close(); }

bool TextRenderer::Open(std::string& error) {
    _fontPath = FindFont();
    if (_fontPath.empty()) {
        error = "no DejaVu font found (install fonts-dejavu-core or set MARAUDERS_FONT)";
        return false;
    }
    // Opening one size proves that the file is usable. If it fails, the path is cleared so that
    // IsOpen stays false.
    if (!Font(24, &error)) {
        _fontPath.clear();
        return false;
    }
    return true;
}

// Destroys the cached faces, so a pointer obtained from Font must not be kept across this call.
void TextRenderer::Close() {
    _fonts.clear();
    _fontPath.clear();
}

FontFace* TextRenderer::Font(int size, std::string* error) {
    // Clamping before the lookup lets sizes outside the range share one cache entry: 2 and 4 both
    // use the face of size 4.
    size = std::clamp(size, 4, 400);
    if (auto it = _fonts.find(size); it != _fonts.end()) return it->second.get();
    if (_fontPath.empty()) return nullptr;
    std::string why;
    auto face = OpenFontFace(_fontPath, size, why);
    if (!face) {
        if (error) *error = why;
        return nullptr;
    }
    // The map owns the face. The returned pointer survives the opening of other sizes, as map
    // entries do not move.
    return (_fonts[size] = std::move(face)).get();
}

// The result has at least one line, even for no runs or a missing font. Widths are whole pixels,
// and each line's width is the sum of its pieces.
std::vector<TextRenderer::Line> TextRenderer::Layout(const std::vector<TextRun>& runs, int size, float maxWidth) {
    std::vector<Line> lines(1);
    FontFace* font = Font(size);
    if (!font) return lines;
    auto width = [font](const std::string& s) { return font->Width(s); };
    auto place = [&](Piece piece) {
        Line& line = lines.back();
        // A line breaks before the piece that would overflow it: at a limit of 100, a line of 90
        // and a piece of 20 wrap. The check for a non-empty line lets a word wider than the limit
        // stand alone, without an empty line before it.
        if (maxWidth > 0.0f && !line.pieces.empty() && static_cast<float>(line.width + piece.width) > maxWidth) {
            // Trailing spaces do not count against the width of the line they end.
            Piece& last = line.pieces.back();
            while (!last.text.empty() && last.text.back() == ' ') last.text.pop_back();
            last.width = width(last.text);
            line.width = 0;
            for (auto& p : line.pieces) line.width += p.width;
            lines.emplace_back();
        }
        lines.back().width += piece.width;
        lines.back().pieces.push_back(std::move(piece));
    };
    for (const auto& run : runs) {
        if (!run.sprite.empty()) {
            // A sprite takes a square as wide as the text size and wraps like a word.
            place(Piece{"", run.color, run.sprite, size});
            continue;
        }
        for (auto& word : Words(run.text)) {
            // Each break opens a line, so two in a row leave a blank one and a final break adds an
            // empty last line.
            if (word == "\n") {
                lines.emplace_back();
                continue;
            }
            place(Piece{word, run.color, "", width(word)});
        }
    }
    return lines;
}

TextMetrics TextRenderer::Measure(const std::vector<TextRun>& runs, float pixelSize, float maxWidth) {
    const int size = static_cast<int>(std::lround(pixelSize));
    FontFace* font = Font(size);
    if (!font) return Text::HeadlessMeasure(runs, pixelSize, maxWidth);
    auto lines = Layout(runs, size, maxWidth);
    TextMetrics m;
    // The widest line sets the width, which may pass maxWidth when a single word is too long.
    for (const auto& l : lines) m.width = std::max(m.width, static_cast<float>(l.width));
    m.lines = static_cast<int>(lines.size());
    m.height = static_cast<float>(font->LineSkip() * m.lines);
    return m;
}

bool TextRenderer::Render(const std::vector<TextRun>& runs, float pixelSize, float maxWidth, SpritePixels& out) {
    const int size = static_cast<int>(std::lround(pixelSize));
    FontFace* font = Font(size);
    if (!font) return false;
    auto lines = Layout(runs, size, maxWidth);
    const int skip = font->LineSkip();
    int w = 0;
    for (const auto& l : lines) w = std::max(w, l.width);
    const int h = skip * static_cast<int>(lines.size());
    // Leaves before touching the output, which keeps its old contents when there is nothing to
    // draw.
    if (w <= 0 || h <= 0) return false;
    out.width = w;
    out.height = h;
    out.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
    // Source-over blending on colours that are not premultiplied by alpha. Half-opaque over
    // half-opaque gives 0.5 + 0.5 * 0.5 = 0.75 alpha, and the colour sum is divided by that. The
    // early return for zero alpha also keeps the divisor above zero.
    auto blend = [&out](int x, int y, const std::uint8_t* src, Color tint) {
        if (x < 0 || y < 0 || x >= out.width || y >= out.height) return;
        std::uint8_t* d = &out.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) +
                                     static_cast<std::size_t>(x)) * 4];
        const float a = src[3] / 255.0f * tint.a;
        if (a <= 0.0f) return;
        const float da = d[3] / 255.0f;
        const float oa = a + da * (1.0f - a);
        for (int i = 0; i < 3; ++i) {
            const float s = src[i] / 255.0f * tint[i];
            const float dc = d[i] / 255.0f;
            d[i] = static_cast<std::uint8_t>(std::lround((s * a + dc * da * (1.0f - a)) / oa * 255.0f));
        }
        d[3] = static_cast<std::uint8_t>(std::lround(oa * 255.0f));
    };
    int y = 0;
    for (const auto& line : lines) {
        // Half of the spare width goes to the left: a line of 60 in an image of 100 starts at 20.
        int x = (w - line.width) / 2;
        for (const auto& piece : line.pieces) {
            if (!piece.sprite.empty()) {
                SpritePixels icon;
                icon.width = icon.height = size;
                icon.rgba.assign(static_cast<std::size_t>(size * size) * 4, 0);
                // An unknown sprite name leaves the icon clear, but its space is still kept.
                if (const auto* painter = SceneArt::FindSprite(piece.sprite)) (*painter)(icon);
                // Centres the icon in the line: with a skip of 30 and a size of 24 it sits 3
                // pixels down. It is blended with plain white, so the run's colour does not tint
                // it.
                const int top = y + (skip - size) / 2;
                for (int iy = 0; iy < icon.height; ++iy)
                    for (int ix = 0; ix < icon.width; ++ix)
                        blend(x + ix, top + iy, &icon.rgba[(static_cast<std::size_t>(iy * icon.width + ix)) * 4],
                              Color(1.0f));
            } else if (!piece.text.empty()) {
                SpritePixels glyphs;
                if (font->Draw(piece.text, glyphs))
                    for (int iy = 0; iy < glyphs.height; ++iy)
                        for (int ix = 0; ix < glyphs.width; ++ix)
                            blend(x + ix, y + iy, &glyphs.rgba[static_cast<std::size_t>(iy * glyphs.width + ix) * 4],
                                  piece.color);
            }
            // Advances by the width Layout measured, not by the drawn image's width, so the pieces
            // add up to the line width used for centring.
            x += piece.width;
        }
        y += skip;
    }
    return true;
}

}  // namespace engine::desktop
