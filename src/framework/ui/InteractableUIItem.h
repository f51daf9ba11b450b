#pragma once
// Pressable UI elements: pointer tracking, and the dimmed back area behind a window.
#include <cstdint>

#include "engine/Event.h"
#include "engine/NotCopied.h"
#include "engine/ui/EventSystem.h"
#include "framework/ui/BaseUIBehaviour.h"

namespace framework {

class BaseButton;

class InteractableUIItem : public BaseUIBehaviour,
                           public engine::IPointerEnterHandler,
                           public engine::IPointerExitHandler,
                           public engine::IPointerDownHandler,
                           public engine::IPointerUpHandler {
public:
    // Longest press that counts as a tap.
    static constexpr float CLICK_TIME = 0.4f;
    static inline InteractableUIItem* _currentOverlapped = nullptr;
    static inline std::int64_t LastInteractionFrame = -1;
    static bool IsOver() { return _currentOverlapped != nullptr; }

    void OnPointerEnter(const engine::PointerEventData& e) override;
    void OnPointerExit(const engine::PointerEventData& e) override;
    void OnPointerDown(const engine::PointerEventData& e) override;
    void OnPointerUp(const engine::PointerEventData& e) override;
    // A tap released within CLICK_TIME; nothing here. Buttons click through the engine button instead.
    virtual void OnItemClick() {}

    static void ResetStatics() {
        _currentOverlapped = nullptr;
        LastInteractionFrame = -1;
    }

protected:
    InteractableUIItem() = default;
    InteractableUIItem(const InteractableUIItem&) = default;
    void OnActiveChanged(bool active) override;
    void OnDestroy() override;

private:
    void Leave();
    double _downTime = -1.0e9;
};

// Tapping it acts as tapping the owning window's close button.
class WindowBack : public engine::Cloneable<WindowBack, InteractableUIItem> {
public:
    engine::NotCopied<engine::Event<>> Clicked;
    BaseButton* _closeWindowButton = nullptr;

    void OnItemClick() override { OnClick(); }
    void OnClick();

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace framework
