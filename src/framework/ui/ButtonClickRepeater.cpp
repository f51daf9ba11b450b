/*
 * Watches pointer events on the button's object and drives a countdown in Update. OnBecameActive
 * subscribes once; a press then starts the count at _firstDelay, and releasing or leaving the
 * button ends it. Update calls OnClick when the count reaches zero.
 */
#include "framework/ui/ButtonClickRepeater.h"

#include "engine/Time.h"

namespace framework {

void ButtonClickRepeater::Awake() {
    ReceiveFrameCallbacks(true);
    if (gameObject().activeInHierarchy()) OnBecameActive();
}

void ButtonClickRepeater::OnActiveChanged(bool active) {
    if (active) OnBecameActive();
}

void ButtonClickRepeater::OnDestroy() {
    // The handler captures this and must not outlive it.
    if (_baseButton && *_interactableHandle) _baseButton->InteractableChangedEvent->Unsubscribe(*_interactableHandle);
    BaseUIBehaviour::OnDestroy();
}

void ButtonClickRepeater::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_baseButton);
}

void ButtonClickRepeater::OnBecameActive() {
    if (*_state == State::Disabled) return;
    // Activated again: the subscriptions exist already, so only a press left over is dropped.
    if (*_state != State::WaitingForInitialization) {
        *_state = State::Waiting;
        return;
    }
    _baseButton = gameObject().GetComponent<BaseButton>();
    if (!_baseButton) {
        *_state = State::Disabled;
        // No button to click; nothing leaves Disabled again.
        return;
    }
    *_interactableHandle = _baseButton->InteractableChangedEvent->Subscribe([this] { OnInteractableChanged(); });
    *_state = State::Waiting;
    auto* trigger = gameObject().GetComponent<engine::EventTrigger>();
    if (!trigger) trigger = gameObject().AddComponent<engine::EventTrigger>();
    trigger->PointerDown->Subscribe([this](const engine::PointerEventData&) { StartPress(); });
    trigger->PointerUp->Subscribe([this](const engine::PointerEventData&) { EndPress(); });
    trigger->PointerExit->Subscribe([this](const engine::PointerEventData&) { EndPress(); });
}

void ButtonClickRepeater::StartPress() {
    if (*_state == State::Disabled || *_state == State::WaitingForInitialization) return;
    // A new press lifts an earlier Reset().
    Break = false;
    *_state = State::WaitingFirstDelay;
    *_leftDelay = _firstDelay;
}

void ButtonClickRepeater::EndPress() {
    if (*_state == State::Disabled || *_state == State::WaitingForInitialization) return;
    *_state = State::Waiting;
}

void ButtonClickRepeater::OnInteractableChanged() {
    if (_baseButton->Interactable())
        *_leftDelay = _repeatDelay;
    else
        *_state = State::Waiting;
}

void ButtonClickRepeater::Update() {
    if (Break) return;
    if (*_state != State::WaitingFirstDelay && *_state != State::WaitingRepeatDelay) return;
    // A spent count waits until it is set again; without this the button would be clicked on every
    // frame.
    if (*_leftDelay < 0.0f) return;
    *_leftDelay -= engine::Time::DeltaTime();
    if (*_leftDelay <= 0.0f) _baseButton->OnClick();
}

}  // namespace framework
