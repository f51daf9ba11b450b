/*
 * Counts down while the button is held and clicks when the time runs out; GetState() tells the
 * phase and LeftDelay() the time left.
 */
#pragma once
// Turns a long press on a button into repeated clicks.
#include "engine/Event.h"
#include "engine/NotCopied.h"
#include "framework/ui/BaseButton.h"

namespace framework {

class ButtonClickRepeater : public engine::Cloneable<ButtonClickRepeater, BaseUIBehaviour> {
public:
    enum class State { WaitingForInitialization = 0, Waiting = 1, WaitingFirstDelay = 2, WaitingRepeatDelay = 3, Disabled = 4 };

    // Time from the press to the timed click: at 0.1 a frame, 0.8 takes about eight frames.
    float _firstDelay = 0.8f;
    // Loaded into the count when the button becomes interactable.
    float _repeatDelay = 0.2f;
    // Update() does nothing while this is set.
    bool Break = false;

    float LeftDelay() const { return *_leftDelay; }
    State GetState() const { return *_state; }
    // Stops the running long press.
    void Reset() { Break = true; }

protected:
    void Awake() override;
    void OnActiveChanged(bool active) override;
    void OnDestroy() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnBecameActive();
    void StartPress();
    void EndPress();
    void OnInteractableChanged();

    BaseButton* _baseButton = nullptr;
    engine::NotCopied<State> _state;
    engine::NotCopied<float> _leftDelay;
    // Not copied: a clone has to subscribe for itself.
    engine::NotCopied<engine::EventHandle> _interactableHandle;
};

}  // namespace framework
