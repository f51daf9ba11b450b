#pragma once
// Pointer routing: hits are tested against every active graphic, the topmost one (latest in draw order,
// children above parents) receives the event, handed up to the nearest object that handles it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"

namespace engine {

struct PointerEventData {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    GameObject* pointerCurrentRaycast = nullptr;  // the hit object
    GameObject* pointerPress = nullptr;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& e) = 0;
};
class ILongPressHandler {
public:
    virtual ~ILongPressHandler() = default;
    virtual void OnLongPress(const PointerEventData& e) = 0;
};

class EventSystem {
public:
    // A press held this long without release raises one long press.
    static constexpr float LONG_PRESS_TIME = 0.5f;

    // Objects under the point that take hits, topmost first.
    static std::vector<GameObject*> RaycastAll(glm::vec2 screen);
    static GameObject* RaycastTop(glm::vec2 screen);

    static void PointerMove(glm::vec2 screen);
    static void PointerDown(glm::vec2 screen);
    static void PointerUp(glm::vec2 screen);
    // Move, down and up at one point.
    static void Tap(glm::vec2 screen);
    // Long-press timing, on unscaled time.
    static void Update(float unscaledDeltaTime);

    static glm::vec2 PointerPosition();
    static bool IsPressed();
    // What the held press would click when released there (none while not pressed).
    static GameObject* PressTarget();
    static GameObject* Hovered();
    static void Reset();
};

}  // namespace engine
