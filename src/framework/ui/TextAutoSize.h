#pragma once
// Fits a back plate to its text: preferred text size, rounded up to even numbers, plus an offset, within limits.
#include <string>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "framework/view/BaseBehaviour.h"

namespace framework {

class TextAutoSize : public engine::Cloneable<TextAutoSize, BaseBehaviour> {
public:
    engine::Text* _text = nullptr;
    engine::RectTransform* _targetRect = nullptr;
    glm::vec2 _offset{0.0f};
    glm::vec2 _minSize{0.0f};
    glm::vec2 _maxSize{0.0f};
    engine::RectTransform* _textRect = nullptr;
    int _renderQueue = 0;

    std::string Text() const { return _text ? _text->text : std::string(); }
    // Stores the content, lays it out, fits the plate and lays it out once more.
    void Text(const std::string& value);
    engine::Text* TextComponent() const { return _text; }
    void UpdateSize();
    bool IsPendingUpdate() const { return _isEnable; }

protected:
    void Awake() override;
    void OnActiveChanged(bool active) override;
    void LateUpdate() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool _isEnable = false;
};

}  // namespace framework
