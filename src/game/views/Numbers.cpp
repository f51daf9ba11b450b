/*
 * Rebuilds a row of glyph objects from the text: each character's template is looked up under this
 * object, copied, placed at a running x offset and remembered, so that the next rebuild can
 * destroy it.
 */
#include "game/views/Numbers.h"

#include <algorithm>
#include <limits>

namespace game {
namespace {

float MeshWidth(const engine::GameObject& object) {
    const auto* filter = object.GetComponent<engine::MeshFilter>();
    if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty()) return 0.0f;
    float lo = std::numeric_limits<float>::max(), hi = std::numeric_limits<float>::lowest();
    for (const auto& v : filter->sharedMesh->vertices) {
        lo = std::min(lo, v.x);
        hi = std::max(hi, v.x);
    }
    // Vertices from x = -2 to 3 at a scale of 2 give (3 + 2) * 2 = 10.
    return (hi - lo) * object.transform().localScale.x;
}

}  // namespace

std::string Numbers::GlyphPath(char c) {
    if (c == '/') return "alphabets/slash";
    if (c == '.') return "alphabets/period";
    return std::string("alphabets/") + c;
}

void Numbers::ClearText() {
    for (engine::GameObject* glyph : _numbers) engine::GameObject::DestroyImmediate(glyph);
    _numbers.clear();
    // Without this the next row would start where the last one ended.
    _charXLocation = 0.0f;
}

void Numbers::CreateNumbers() {
    ClearText();
    for (auto it = _text.rbegin(); it != _text.rend(); ++it) {
        engine::Transform* glyph = transform().Find(GlyphPath(*it));
        // A character without a template is skipped and leaves no gap, as the offset does not
        // move.
        if (!glyph) continue;
        engine::GameObject* copy = engine::GameObject::Instantiate(glyph->gameObject(), &transform());
        copy->SetActive(true);
        copy->transform().localPosition = {_charXLocation, 1.0f, 1.0f};
        copy->transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
        _charXLocation += MeshWidth(*copy);
        _numbers.push_back(copy);
    }
}

}  // namespace game
