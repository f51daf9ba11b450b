#pragma once
// What a UI rectangle shows: pictures and texts. Pointer hits land on graphics.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

using Color = glm::vec4;
namespace Colors {
inline constexpr Color White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color Grey{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Color Clear{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace Colors

class Graphic : public Component {
public:
    Color color = Colors::White;
    // Whether pointer hits can land here.
    bool raycastTarget = true;
    bool enabled = true;

    RectTransform* rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

// Pixels whose alpha can be read (the transparent-pixel test of buttons).
struct Texture {
    int width = 0;
    int height = 0;
    bool isReadable = true;
    std::vector<std::uint8_t> alpha;  // row by row, bottom row first
    float AlphaAt(int x, int y) const;
};

enum class ImageMaterial { Default = 0, Grey = 1 };

class Image : public Cloneable<Image, Graphic> {
public:
    // The picture's name in the resources ("IconSoft", "On", ...).
    std::string sprite;
    ImageMaterial material = ImageMaterial::Default;
    std::shared_ptr<const Texture> texture;
    // The filled share of a gauge picture, 0..1.
    float fillAmount = 1.0f;
};

// One piece of a parsed rich text: a run of characters in one colour, or an inline sprite.
struct TextRun {
    std::string text;
    Color color = Colors::White;
    std::string sprite;  // set for "<sprite name=X>"
};

struct TextMetrics {
    float width = 0.0f;
    float height = 0.0f;
    int lines = 0;
};

// Measures a plain text at a font size, wrapping within maxWidth when it is above 0.
using TextMeasurer = std::function<TextMetrics(const std::vector<TextRun>& runs, float fontSize, float maxWidth)>;

class Text : public Cloneable<Text, Graphic> {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 36.0f;
    bool richText = true;
    bool wordWrap = true;
    // Auto-size: the largest font size in [fontSizeMin, fontSizeMax] whose layout fits the rectangle.
    bool autoSize = false;
    float fontSizeMin = 18.0f;
    float fontSizeMax = 72.0f;
    int renderQueue = 0;

    // Colour tags "<color=#RRGGBB[AA]>...</color>" and "<sprite name=X>"; other tags are dropped.
    std::vector<TextRun> Runs() const;
    // The text without tags; inline sprites as their names in brackets.
    std::string PlainText() const;
    // Preferred size of the whole text unconstrained, or wrapped within width.
    glm::vec2 GetPreferredValues(float width = 0.0f) const;
    // Lays the text out in its rectangle: picks the auto-size font size.
    void ForceMeshUpdate();
    // The size the text is drawn at; an auto-size text works it out again whenever its text, its
    // rectangle, its size range or the measurer changed since the last time.
    float LaidOutFontSize() const;

    // The headless measurer: every glyph is half the font size wide, a sprite one font size,
    // a line 1.25 font sizes high. The desktop backend sets the real font's measurer.
    static TextMetrics HeadlessMeasure(const std::vector<TextRun>& runs, float fontSize, float maxWidth);
    static void SetMeasurer(TextMeasurer measurer);
    static void ResetMeasurer();
    static std::vector<TextRun> Parse(std::string_view text, Color baseColor, bool rich = true);

private:
    float FitFontSize(glm::vec2 box) const;
    float _laidOutFontSize = 0.0f;
    // What the auto-size was last worked out for.
    mutable std::string _fitText;
    mutable glm::vec2 _fitBox{-1.0f};
    mutable glm::vec2 _fitRange{-1.0f};
    mutable int _fitMeasurer = -1;
    mutable float _fitSize = 0.0f;
};

}  // namespace engine
