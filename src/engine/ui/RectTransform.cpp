/*
 * Resolves anchored rectangles into sizes, matrices and screen rectangles. Each rectangle has its
 * own pivot as origin and takes its size from the parent's size, the anchor span and sizeDelta.
 * PlacedOnScreen climbs to the topmost rectangle and combines the matrices on the way back down;
 * the conversions between local and screen points and the covered screen area all rest on it.
 * Results are worked out from the current fields on each call, apart from parents kept in a list
 * the caller passes in.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/Camera.h"

namespace engine {

// Looks only at the direct parent: one without a RectTransform ends the chain, and this rectangle
// then counts as a top one.
RectTransform* RectTransform::ParentRect() const {
    const GameObject* p = gameObject().Parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentLocalRect() const {
    if (const RectTransform* parent = ParentRect()) return parent->rect();
    // A floating tree has a point, not the screen, to anchor to.
    if (gameObject().GetComponent<WorldCanvas>()) return Rect{};
    return Rect{0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

// In an 800 by 600 parent, anchors (0, 0)-(1, 1) with sizeDelta (-20, -20) give 780 by 580; a
// centred pivot puts the minimum at (-390, -290).
Rect RectTransform::rect() const {
    const Rect parent = ParentLocalRect();
    const glm::vec2 s = parent.size() * (anchorMax - anchorMin) + sizeDelta;
    const glm::vec2 m = -pivot * s;
    return Rect{m.x, m.y, s.x, s.y};
}

// Moves the lower-left corner and leaves the upper-right one in place by sharing the change
// between size and position. With size 100, pivot 0.5 and position 0, moving the minimum from -50
// to -30 gives size 80 and position 10, so the maximum stays at 50.
void RectTransform::SetOffsetMin(glm::vec2 value) {
    const glm::vec2 delta = value - offsetMin();
    sizeDelta -= delta;
    anchoredPosition += delta * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
    const glm::vec2 delta = value - offsetMax();
    sizeDelta += delta;
    anchoredPosition += delta * pivot;
}

// Takes off what the anchors already contribute: for 300 in a parent of 800 with an anchor span of
// 0.5, sizeDelta becomes -100. The position is untouched, so the rectangle grows around its pivot.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float value) {
    const int i = static_cast<int>(axis);
    const Rect parent = ParentLocalRect();
    sizeDelta[i] = value - parent.size()[i] * (anchorMax[i] - anchorMin[i]);
}

RectTransform& RectTransform::Stretch() {
    anchorMin = glm::vec2(0.0f);
    anchorMax = glm::vec2(1.0f);
    anchoredPosition = glm::vec2(0.0f);
    sizeDelta = glm::vec2(0.0f);
    return *this;
}

// When the anchors are apart, the reference point lies between them in proportion to the pivot.
// Adding parent.min() puts the result in the parent's pivot-origin coordinates.
glm::vec2 RectTransform::PivotInParent() const {
    const Rect parent = ParentLocalRect();
    const glm::vec2 anchorRef = parent.min() + parent.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
    return anchorRef + anchoredPosition;
}

// Only a WorldCanvas on the topmost rectangle counts; one further down the tree is passed over.
const WorldCanvas* RectTransform::Canvas() const {
    const RectTransform* top = this;
    while (const RectTransform* parent = top->ParentRect()) top = parent;
    return top->gameObject().GetComponent<WorldCanvas>();
}

std::optional<glm::vec2> WorldCanvas::ScreenAnchor() const {
    const Camera* camera = Camera::Main();
    if (!camera) return std::nullopt;
    return glm::vec2(camera->WorldToScreenPoint(transform().position()));
}

RectTransform::Placed RectTransform::PlacedOnScreen(PlacedParents* parents) const {
    // One walk up the chain: each level's rectangle feeds the next one's pivot, so nothing is counted twice.
    const RectTransform* parent = ParentRect();
    Placed out;
    Rect parentRect;
    if (parent) {
        Placed above;
        if (!parents) {
            above = parent->PlacedOnScreen();
        } else {
            const auto known = std::find_if(parents->begin(), parents->end(), [parent](const auto& p) { return p.first == parent; });
            if (known != parents->end()) {
                above = known->second;
            } else {
                above = parent->PlacedOnScreen(parents);
                // Added after the recursive call, which may itself append to the list and move its
                // elements; above is a copy, so it stays valid.
                parents->emplace_back(parent, above);
            }
        }
        out.matrix = above.matrix;
        parentRect = above.rect;
    } else {
        out.matrix = glm::mat4(1.0f);
        parentRect = ParentLocalRect();
    }
    // The same formula as rect(), fed with the parent rectangle already at hand to save another
    // climb. The two must stay in step.
    const glm::vec2 s = parentRect.size() * (anchorMax - anchorMin) + sizeDelta;
    const glm::vec2 m = -pivot * s;
    out.rect = Rect{m.x, m.y, s.x, s.y};
    if (!parent) {
        if (const auto* canvas = gameObject().GetComponent<WorldCanvas>()) {
            const auto anchor = canvas->ScreenAnchor();
            // Without a camera the tree is nowhere: scaled to nothing, it shows and hits nothing.
            if (!anchor) {
                out.matrix = glm::mat4(0.0f);
                return out;
            }
            // For a floating tree anchoredPosition is an offset in screen pixels from the camera's
            // point; the object's rotation is not applied.
            out.matrix = glm::translate(out.matrix, glm::vec3(*anchor + anchoredPosition, 0.0f));
            out.matrix = glm::scale(out.matrix, transform().localScale);
            return out;
        }
    }
    const glm::vec2 anchorRef = parentRect.min() + parentRect.size() * (anchorMin + (anchorMax - anchorMin) * pivot);
    // The order matters: a local point is scaled, then turned about the pivot, then moved. With
    // scale 2, a turn of 90 degrees and a move to (100, 50), the point (10, 0) lands on (100, 70).
    out.matrix = glm::translate(out.matrix, glm::vec3(anchorRef + anchoredPosition, 0.0f));
    out.matrix *= glm::mat4_cast(transform().localRotation);
    out.matrix = glm::scale(out.matrix, transform().localScale);
    return out;
}

glm::mat4 RectTransform::LocalToScreenMatrix() const { return PlacedOnScreen().matrix; }

Rect RectTransform::ScreenRect() const { return ScreenRectFrom(PlacedOnScreen()); }

// Takes the bounds of all four corners, since after a turn the local minimum and maximum need not
// be the outermost points. A 100 by 100 square turned 45 degrees covers about 141 by 141.
Rect RectTransform::ScreenRectFrom(const Placed& placed) {
    const Rect local = placed.rect;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec2 corner : {local.min(), local.max(), glm::vec2(local.x, local.y + local.height),
                                   glm::vec2(local.x + local.width, local.y)}) {
        const glm::vec2 p = glm::vec2(placed.matrix * glm::vec4(corner, 0.0f, 1.0f));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

glm::vec2 RectTransform::LocalToScreen(glm::vec2 local) const {
    return glm::vec2(LocalToScreenMatrix() * glm::vec4(local, 0.0f, 1.0f));
}

glm::vec2 RectTransform::ScreenToLocal(glm::vec2 screen) const {
    const glm::mat4 m = LocalToScreenMatrix();
    // A matrix collapsed by a zero scale has no inverse, so the answer is a point far outside any
    // ordinary rectangle.
    if (glm::abs(glm::determinant(m)) < 1e-12f) return glm::vec2(1e30f);  // scaled to nothing: hits nothing
    return glm::vec2(glm::inverse(m) * glm::vec4(screen, 0.0f, 1.0f));
}

// Compares target and pivot in the parent's coordinates and adds only the difference, so anchors
// and size stay as they are. The parent's scale and rotation are undone by its ScreenToLocal.
void RectTransform::SetPosition(glm::vec2 screen) {
    const RectTransform* parent = ParentRect();
    const glm::vec2 inParent = parent ? parent->ScreenToLocal(screen) : screen;
    anchoredPosition += inParent - PivotInParent();
}

}  // namespace engine
