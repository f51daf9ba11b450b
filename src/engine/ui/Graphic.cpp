/*
 * Turns tagged text into coloured runs and inline sprites, measures the runs through a replaceable
 * measurer, and picks the font size at which an auto-size text fits its rectangle. Runs() feeds
 * the plain text, the preferred size and the fit, so they work from the same parse. The measurer
 * and its generation counter are shared by every Text, and changing the measurer makes each stored
 * fit stale. LaidOutFontSize reuses its last fit while nothing it compares has changed, whereas
 * ForceMeshUpdate fits an auto-size text anew on each call.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// A function-local static is built on first use, so it is ready even when called during static
// initialisation. The reference lets SetMeasurer replace it in place.
TextMeasurer& Measurer() {
    static TextMeasurer m = &Text::HeadlessMeasure;
    return m;
}

// Counts measurer changes: sizes fitted with another measurer are worked out again.
int& MeasurerGeneration() {
    static int generation = 0;
    return generation;
}

// Counts code points by skipping continuation bytes (10xxxxxx): "é" is the two bytes C3 A9 and
// counts as 1.
std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Takes six or eight digits with an optional '#', and writes out only on success. With six digits
// the alpha stays 1: "#FF8000" gives about (1, 0.502, 0, 1).
bool ParseHexColor(std::string_view hex, Color& out) {
    if (!hex.empty() && hex[0] == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return false;
    float parts[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (std::size_t i = 0; i < hex.size() / 2; ++i) {
        int v = 0;
        for (int k = 0; k < 2; ++k) {
            const char c = hex[i * 2 + static_cast<std::size_t>(k)];
            int d;
            if (c >= '0' && c <= '9') d = c - '0';
            else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
            else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
            else return false;
            v = v * 16 + d;
        }
        parts[i] = static_cast<float>(v) / 255.0f;
    }
    out = Color(parts[0], parts[1], parts[2], parts[3]);
    return true;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '"')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '"')) s.remove_suffix(1);
    return s;
}

}  // namespace

// Missing or too short alpha data reads as opaque, and coordinates outside the picture read the
// nearest edge pixel.
float Texture::AlphaAt(int x, int y) const {
    if (width <= 0 || height <= 0 || alpha.size() < static_cast<std::size_t>(width * height)) return 1.0f;
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return static_cast<float>(alpha[static_cast<std::size_t>(y * width + x)]) / 255.0f;
}

// Open colour tags form a stack with baseColor at the bottom, so closing a tag returns to the
// colour around it.
std::vector<TextRun> Text::Parse(std::string_view s, Color baseColor, bool rich) {
    std::vector<TextRun> runs;
    std::vector<Color> colors{baseColor};
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        // Text of the same colour joins the previous run. HeadlessMeasure ends a word at the end
        // of a run, so "ab<b>cd</b>" has to stay one run "abcd" or it could wrap in the middle.
        if (!runs.empty() && runs.back().sprite.empty() && runs.back().color == colors.back())
            runs.back().text += piece;
        else
            runs.push_back(TextRun{std::string(piece), colors.back(), {}});
    };
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t open = rich ? s.find('<', i) : std::string_view::npos;
        if (open == std::string_view::npos) {
            append(s.substr(i));
            break;
        }
        const std::size_t close = s.find('>', open);
        // A '<' that is never closed is ordinary text, so the rest is kept as it stands.
        if (close == std::string_view::npos) {
            append(s.substr(i));
            break;
        }
        append(s.substr(i, open - i));
        const std::string_view tag = s.substr(open + 1, close - open - 1);
        Color c;
        if (tag.rfind("color=", 0) == 0 && ParseHexColor(Trim(tag.substr(6)), c)) {
            colors.push_back(c);
        } else if (tag == "/color") {
            // A stray closing tag leaves baseColor in place, because colors.back() needs at least
            // one entry.
            if (colors.size() > 1) colors.pop_back();
        } else if (tag.rfind("sprite", 0) == 0) {
            std::string_view name;
            if (auto at = tag.find("name="); at != std::string_view::npos) name = Trim(tag.substr(at + 5));
            runs.push_back(TextRun{{}, colors.back(), std::string(name)});
        }
        // Any other tag (bold, size, ...) only styles the drawing.
        i = close + 1;
    }
    return runs;
}

std::vector<TextRun> Text::Runs() const { return Parse(text, color, richText); }

std::string Text::PlainText() const {
    std::string out;
    for (const auto& r : Runs()) out += r.sprite.empty() ? r.text : "[" + r.sprite + "]";
    return out;
}

// Splits the runs into words, spaces and newlines, then fills lines greedily. At size 20 a glyph
// is 10 wide, so "ab cd" within 30 needs 20 + 20 = 40 for both words, wraps, and measures 20 by 50
// on two lines.
TextMetrics Text::HeadlessMeasure(const std::vector<TextRun>& runs, float size, float maxWidth) {
    // Words as (width, is-newline) tokens; sprites are words of their own.
    struct Token {
        float width;
        bool newline;
        bool space;
    };
    std::vector<Token> tokens;
    const float glyph = size * 0.5f;
    for (const auto& r : runs) {
        if (!r.sprite.empty()) {
            tokens.push_back({size, false, false});
            continue;
        }
        std::size_t start = 0;
        const std::string& t = r.text;
        // Runs one step past the last character so that a final word without a separator after it
        // is also emitted.
        for (std::size_t k = 0; k <= t.size(); ++k) {
            if (k == t.size() || t[k] == ' ' || t[k] == '\n') {
                if (k > start) tokens.push_back({glyph * static_cast<float>(Utf8Length(std::string_view(t).substr(start, k - start))), false, false});
                if (k < t.size()) tokens.push_back({t[k] == ' ' ? glyph : 0.0f, t[k] == '\n', t[k] == ' '});
                start = k + 1;
            }
        }
    }
    TextMetrics m;
    float line = 0.0f;
    float trailing = 0.0f;  // spaces at the end of the line do not widen it
    int lines = 1;
    for (const auto& tok : tokens) {
        if (tok.newline) {
            m.width = std::max(m.width, line - trailing);
            line = trailing = 0.0f;
            ++lines;
            continue;
        }
        // Only a line that already holds something is broken, so a word wider than maxWidth stays
        // whole on its own line instead of leaving an empty one above it.
        if (maxWidth > 0.0f && !tok.space && line > 0.0f && line - trailing + tok.width > maxWidth) {
            m.width = std::max(m.width, line - trailing);
            line = trailing = 0.0f;
            ++lines;
        }
        // Spaces at the start of any line after the first are dropped; leading spaces on the first
        // line count.
        if (tok.space && line == 0.0f && lines > 1) continue;
        line += tok.width;
        trailing = tok.space ? trailing + tok.width : 0.0f;
    }
    m.width = std::max(m.width, line - trailing);
    // A text without tokens has no lines and no height, while "a\n" counts two lines.
    m.lines = tokens.empty() ? 0 : lines;
    m.height = static_cast<float>(m.lines) * size * 1.25f;
    return m;
}

// An empty function falls back to the headless measurer, so there is always something to call.
void Text::SetMeasurer(TextMeasurer measurer) {
    Measurer() = measurer ? std::move(measurer) : &Text::HeadlessMeasure;
    ++MeasurerGeneration();
}
void Text::ResetMeasurer() {
    Measurer() = &Text::HeadlessMeasure;
    ++MeasurerGeneration();
}

// An auto-size text is measured at the size fitted to its current rectangle, not to the width
// passed in.
glm::vec2 Text::GetPreferredValues(float width) const {
    const TextMetrics m = Measurer()(Runs(), LaidOutFontSize(), wordWrap ? width : 0.0f);
    return {m.width, m.height};
}

float Text::FitFontSize(glm::vec2 box) const {
    const auto runs = Runs();
    // Whole steps from the largest size down; the smallest size is used when nothing fits.
    float chosen = fontSizeMin;
    for (float s = std::floor(fontSizeMax); s >= fontSizeMin; s -= 1.0f) {
        const TextMetrics m = Measurer()(runs, s, wordWrap ? box.x : 0.0f);
        // The small tolerance keeps rounding from rejecting an exact fit. With the headless
        // measurer, "ab" in a 100 by 50 box gets size 40: 41 would be 51.25 high, 40 is exactly
        // 50.
        if (m.width <= box.x + 1e-3f && m.height <= box.y + 1e-3f) {
            chosen = s;
            break;
        }
    }
    return chosen;
}

// Stores fontSize first, so a text without auto-size or without a rectangle still ends up with a
// valid size.
void Text::ForceMeshUpdate() {
    _laidOutFontSize = fontSize;
    if (!autoSize) return;
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    _laidOutFontSize = FitFontSize(rt->size());
}

// Without auto-size this returns the size stored by the last ForceMeshUpdate, or fontSize before
// the first one; a later change of fontSize shows after the next ForceMeshUpdate.
float Text::LaidOutFontSize() const {
    if (!autoSize) return _laidOutFontSize > 0.0f ? _laidOutFontSize : fontSize;
    const RectTransform* rt = rectTransform();
    if (!rt) return _laidOutFontSize > 0.0f ? _laidOutFontSize : fontSize;
    const glm::vec2 box = rt->size();
    const glm::vec2 range(fontSizeMin, fontSizeMax);
    // Fitting measures the text once per size tried, so the result is kept with its inputs. The
    // stored generation starts at -1 and the counter at 0, which forces a fit on the first call.
    if (_fitText != text || _fitBox != box || _fitRange != range || _fitMeasurer != MeasurerGeneration()) {
        _fitText = text;
        _fitBox = box;
        _fitRange = range;
        _fitMeasurer = MeasurerGeneration();
        _fitSize = FitFontSize(box);
    }
    return _fitSize;
}

}  // namespace engine
