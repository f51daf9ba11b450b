/*
 * Group queries climb from an object through its parents on every call and cache nothing, so a
 * group changed at run time counts at the next query. A button checks them before raising its
 * click; a slider clamps its value and raises an event only when it changes.
 */
#include "engine/ui/Widgets.h"

#include <algorithm>

namespace engine {

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->blocksRaycasts) return false;
    return true;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>(); g && !g->interactable) return false;
    return true;
}

float CanvasGroup::AlphaAt(const GameObject& object) {
    float a = 1.0f;
    for (const GameObject* o = &object; o; o = o->Parent())
        if (auto* g = o->GetComponent<CanvasGroup>()) a *= g->alpha;
    return a;
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    onClick->Raise();
}

void Slider::SetValue(float v) {
    // std::clamp needs ordered bounds, so a slider running from 10 to 0 clamps to 0..10.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (v == _value) return;
    _value = v;
    onValueChanged->Raise(v);
}

float Slider::normalizedValue() const {
    // Equal ends would divide by zero; value 4 on a 10 to 0 slider gives 0.6.
    if (maxValue == minValue) return 0.0f;
    return (_value - minValue) / (maxValue - minValue);
}

}  // namespace engine
