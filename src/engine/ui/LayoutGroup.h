#pragma once
// Layout groups place their active child rectangles in a row, a column or a grid, from the top left.
#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight,
                        LowerLeft, LowerCenter, LowerRight };

class LayoutGroup : public Behaviour {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Places the children now; the frame does it after every update as well.
    virtual void Apply() = 0;

protected:
    LayoutGroup() = default;
    LayoutGroup(const LayoutGroup&) = default;
    void Awake() override { ReceiveFrameCallbacks(true); }
    void LateUpdate() override { Apply(); }
    // Positions a child's top-left corner at (x, y) measured from the parent's top-left, y downward.
    static void Place(RectTransform& child, glm::vec2 topLeft);
    // Offset of content of the given size inside the padded area, by alignment.
    glm::vec2 AlignmentOffset(glm::vec2 content, glm::vec2 area) const;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0.0f;
    bool reverseArrangement = false;
    void Apply() override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : _vertical(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    bool _vertical;
};

class HorizontalLayoutGroup : public Cloneable<HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    HorizontalLayoutGroup() : Cloneable(false) {}
};

class VerticalLayoutGroup : public Cloneable<VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup> {
public:
    VerticalLayoutGroup() : Cloneable(true) {}
};

class GridLayoutGroup : public Cloneable<GridLayoutGroup, LayoutGroup> {
public:
    glm::vec2 cellSize{100.0f, 100.0f};
    glm::vec2 spacing{0.0f};
    // Columns per row; 0 fits as many as the width allows.
    int constraintCount = 0;
    void Apply() override;
};

}  // namespace engine
