#pragma once
// Rich text with a DejaVu font found at run time: colour runs and inline sprites, wrapped within a
// width and centred line by line. The glyphs come from the build's FontFace.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/SceneArt.h"
#include "engine/desktop/FontFace.h"
#include "engine/ui/Graphic.h"

namespace engine::desktop {

class TextRenderer {
public:
    TextRenderer() = default;
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // False with the reason when no font opens.
    bool Open(std::string& error);
    void Close();
    bool IsOpen() const { return !_fontPath.empty(); }
    const std::string& FontPath() const { return _fontPath; }

    // Sizes in pixels; maxWidth 0 keeps every line whole.
    TextMetrics Measure(const std::vector<TextRun>& runs, float pixelSize, float maxWidth);
    // White glyphs tinted by their run colour on a clear background; false when nothing is drawn.
    bool Render(const std::vector<TextRun>& runs, float pixelSize, float maxWidth, SpritePixels& out);

private:
    struct Piece {
        std::string text;
        Color color;
        std::string sprite;
        int width = 0;
    };
    struct Line {
        std::vector<Piece> pieces;
        int width = 0;
    };
    FontFace* Font(int size, std::string* error = nullptr);
    std::vector<Line> Layout(const std::vector<TextRun>& runs, int size, float maxWidth);

    std::string _fontPath;
    std::map<int, std::unique_ptr<FontFace>> _fonts;
};

}  // namespace engine::desktop
