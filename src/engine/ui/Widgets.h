#pragma once
// Interface widgets: input groups, the standard button, sliders and pointer-event triggers.
#include "engine/Event.h"
#include "engine/NotCopied.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Switches for a whole subtree: its alpha, whether it takes clicks, whether hits may land in it.
class CanvasGroup : public Cloneable<CanvasGroup> {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Products over the object and its ancestors.
    static bool BlocksRaycastsAt(const GameObject& object);
    static bool InteractableAt(const GameObject& object);
    static float AlphaAt(const GameObject& object);
};

// Clicks when the pointer is released over it after a press on it, while interactable.
class Button : public Cloneable<Button>, public IPointerClickHandler {
public:
    bool interactable = true;
    NotCopied<Event<>> onClick;

    // Own switch and every input group above.
    bool IsInteractable() const { return interactable && CanvasGroup::InteractableAt(gameObject()); }
    void OnPointerClick(const PointerEventData& e) override;
};

class Slider : public Cloneable<Slider> {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value() const { return _value; }
    void SetValue(float v);
    // 0..1 along the range.
    float normalizedValue() const;
    NotCopied<Event<float>> onValueChanged;

private:
    float _value = 0.0f;
};

// Pointer events as multicast events, for scripts that only want to listen.
class EventTrigger : public Cloneable<EventTrigger>, public IPointerDownHandler, public IPointerUpHandler,
                     public IPointerEnterHandler, public IPointerExitHandler, public IPointerClickHandler,
                     public ILongPressHandler {
public:
    NotCopied<Event<const PointerEventData&>> PointerDown, PointerUp, PointerEnter, PointerExit, PointerClick,
        LongPress;
    void OnPointerDown(const PointerEventData& e) override { PointerDown->Raise(e); }
    void OnPointerUp(const PointerEventData& e) override { PointerUp->Raise(e); }
    void OnPointerEnter(const PointerEventData& e) override { PointerEnter->Raise(e); }
    void OnPointerExit(const PointerEventData& e) override { PointerExit->Raise(e); }
    void OnPointerClick(const PointerEventData& e) override { PointerClick->Raise(e); }
    void OnLongPress(const PointerEventData& e) override { LongPress->Raise(e); }
};

}  // namespace engine
