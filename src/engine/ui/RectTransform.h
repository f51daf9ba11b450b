#pragma once
// A UI rectangle: anchors within the parent rectangle (or the screen), pivot, size and position.
// Screen coordinates have their origin at the bottom left, y up, in pixels.
#include <optional>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "engine/ui/Screen.h"

namespace engine {

class WorldCanvas;

// A turn within the screen's plane (about the axis out of the screen), in degrees: how UI elements rotate.
inline glm::quat AroundViewAxis(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f));
}

class RectTransform : public Cloneable<RectTransform> {
public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};

    enum class Axis { Horizontal = 0, Vertical = 1 };

    // The nearest rectangle above in the tree, or none when the parent is the screen.
    RectTransform* ParentRect() const;
    // The parent's rectangle in its own coordinates (the screen rectangle at the top).
    Rect ParentLocalRect() const;
    // This rectangle in its own coordinates: the pivot is the origin.
    Rect rect() const;
    glm::vec2 size() const { return rect().size(); }

    glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
    glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
    void SetOffsetMin(glm::vec2 value);
    void SetOffsetMax(glm::vec2 value);
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Fills the parent: anchors (0, 0)-(1, 1), no offsets.
    RectTransform& Stretch();

    // Local (pivot-origin) coordinates to screen coordinates, through scale and rotation.
    glm::mat4 LocalToScreenMatrix() const;
    glm::vec2 LocalToScreen(glm::vec2 local) const;
    glm::vec2 ScreenToLocal(glm::vec2 screen) const;
    // Screen position of the pivot.
    glm::vec2 Position() const { return LocalToScreen(glm::vec2(0.0f)); }
    void SetPosition(glm::vec2 screen);
    glm::vec2 ScreenCenter() const { return LocalToScreen(rect().center()); }
    // The screen rectangle this one covers, through its parents' moves, scales and turns.
    Rect ScreenRect() const;
    bool ContainsScreenPoint(glm::vec2 screen) const { return rect().Contains(ScreenToLocal(screen)); }

    // The world canvas this rectangle floats with, if any.
    const WorldCanvas* Canvas() const;

private:
    glm::vec2 PivotInParent() const;
    friend class ScreenRects;
    // The local-to-screen matrix with this rectangle in its own coordinates, from one walk up the tree.
    struct Placed {
        glm::mat4 matrix;
        Rect rect;
    };
    using PlacedParents = std::vector<std::pair<const RectTransform*, Placed>>;
    // With parents, each parent is placed once and kept there.
    Placed PlacedOnScreen(PlacedParents* parents = nullptr) const;
    static Rect ScreenRectFrom(const Placed& placed);
};

// Screen rectangles of many elements at one moment: the parents they share are placed once. Nothing may
// move while one is in use.
class ScreenRects {
public:
    Rect Of(const RectTransform& rt) { return rt.ScreenRectFrom(rt.PlacedOnScreen(&_parents)); }

private:
    RectTransform::PlacedParents _parents;
};

// The top of an interface tree that floats over the scene: its rectangle's pivot sits where the main
// camera sees the object, sized in screen pixels times the object's scale. It is drawn and hit below
// every screen-space element, so windows and the HUD always cover the city's widgets.
class WorldCanvas : public Cloneable<WorldCanvas> {
public:
    // The screen point of the object's world position; none without a main camera.
    std::optional<glm::vec2> ScreenAnchor() const;
};

}  // namespace engine
