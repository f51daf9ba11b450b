/*
 * Sizes a plate to the text on it. Becoming active just marks the fit as pending for the next
 * LateUpdate, while Text(value) fits at once.
 */
#include "framework/ui/TextAutoSize.h"

#include <cmath>

namespace framework {
namespace {

// 7.2 becomes 8, and 8 stays 8.
float UpToEven(float v) { return std::ceil(v / 2.0f) * 2.0f; }

}  // namespace

void TextAutoSize::Awake() {
    ReceiveFrameCallbacks(true);
    if (_text && _renderQueue != 0) _text->renderQueue = _renderQueue;
    if (gameObject().activeInHierarchy()) _isEnable = true;
}

void TextAutoSize::OnActiveChanged(bool active) {
    if (active) _isEnable = true;
}

void TextAutoSize::LateUpdate() {
    if (!_isEnable) return;
    UpdateSize();
    _isEnable = false;
}

void TextAutoSize::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_text);
    map.Remap(_targetRect);
    map.Remap(_textRect);
}

void TextAutoSize::Text(const std::string& value) {
    if (!_text) return;
    _text->text = value;
    _text->ForceMeshUpdate();
    UpdateSize();
    // The plate may be the text's parent, so resizing it can change the room the text is laid out
    // in.
    _text->ForceMeshUpdate();
}

void TextAutoSize::UpdateSize() {
    if (!_text || !_targetRect) return;
    // A zero _maxSize means no limit, so the text is measured without a wrapping width.
    glm::vec2 size = glm::length(_maxSize) > 0.0f ? _text->GetPreferredValues(_maxSize.x) : _text->GetPreferredValues();
    size = glm::vec2(UpToEven(size.x), UpToEven(size.y));
    // Text lying inside the plate loses its side margins, so they are added back to the width.
    if (const engine::RectTransform* own = _text->rectTransform();
        own && _text->gameObject().Parent() == &_targetRect->gameObject())
        size.x += std::abs(own->offsetMin().x) + std::abs(own->offsetMax().x);
    size += _offset;
    for (int i = 0; i < 2; ++i) {
        // Limits apply after the offset and per axis, and zero switches one off: 310 with a
        // maximum of 300 gives 300.
        if (_maxSize[i] > 0.0f && size[i] > _maxSize[i])
            size[i] = _maxSize[i];
        else if (_minSize[i] > 0.0f && size[i] < _minSize[i])
            size[i] = _minSize[i];
    }
    _targetRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    _targetRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
}

}  // namespace framework
