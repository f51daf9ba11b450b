/*
 * Records in statics which item the pointer is over and when it last acted, and turns a short
 * press into OnItemClick. Exit, deactivation and destruction all pass through Leave, so the static
 * pointer does not outlast its item.
 */
#include "framework/ui/InteractableUIItem.h"

#include "engine/Time.h"
#include "framework/ui/BaseButton.h"

namespace framework {

void InteractableUIItem::OnPointerEnter(const engine::PointerEventData&) {
    LastInteractionFrame = engine::Time::FrameCount();
    _currentOverlapped = this;
}

void InteractableUIItem::OnPointerExit(const engine::PointerEventData&) {
    LastInteractionFrame = engine::Time::FrameCount();
    Leave();
}

void InteractableUIItem::OnPointerDown(const engine::PointerEventData&) {
    LastInteractionFrame = engine::Time::FrameCount();
    _downTime = engine::Time::Time_();
}

void InteractableUIItem::OnPointerUp(const engine::PointerEventData&) {
    LastInteractionFrame = engine::Time::FrameCount();
    // A press of exactly CLICK_TIME is already too long.
    if (engine::Time::Time_() - _downTime < CLICK_TIME) OnItemClick();
}

void InteractableUIItem::Leave() {
    // Another item may have been entered before this one's exit arrives; its entry must stay.
    if (_currentOverlapped == this) _currentOverlapped = nullptr;
}

void InteractableUIItem::OnActiveChanged(bool active) {
    if (!active) Leave();
}

void InteractableUIItem::OnDestroy() {
    Leave();
    BaseUIBehaviour::OnDestroy();
}

void WindowBack::OnClick() {
    Clicked->Raise();
    // A hidden close button is not clicked, though Clicked has been raised regardless.
    if (_closeWindowButton && _closeWindowButton->gameObject().activeInHierarchy()) _closeWindowButton->OnClick();
}

void WindowBack::RemapReferences(const engine::CloneMap& map) {
    InteractableUIItem::RemapReferences(map);
    map.Remap(_closeWindowButton);
}

}  // namespace framework
