#pragma once
// Digits in the scene: copies of glyph objects laid out from the text's last character to its first.
#include <string>
#include <vector>

#include "engine/Material.h"
#include "framework/view/BaseBehaviour.h"

namespace game {

class Numbers : public engine::Cloneable<Numbers, framework::BaseBehaviour> {
public:
    std::string _text;
    engine::Mesh* _mesh = nullptr;
    float _lineSpacing = 22.0f;
    float _spaceWidth = 8.0f;
    float _characterSpacing = 4.0f;
    float _objScale = 1.0f;

    // Clears the glyphs made before, then makes one per known character of the text.
    void CreateNumbers();
    void ClearText();
    void SetText(std::string text) {
        _text = std::move(text);
        CreateNumbers();
    }
    const std::vector<engine::GameObject*>& Glyphs() const { return _numbers; }

    Numbers() = default;
    Numbers(const Numbers& other) : Cloneable(other), _text(other._text), _mesh(other._mesh),
        _lineSpacing(other._lineSpacing), _spaceWidth(other._spaceWidth), _characterSpacing(other._characterSpacing),
        _objScale(other._objScale) {}

    // The glyph template's path under the object for a character.
    static std::string GlyphPath(char c);

private:
    std::vector<engine::GameObject*> _numbers;
    float _charXLocation = 0.0f;
};

}  // namespace game
