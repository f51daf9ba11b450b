/*
 * Arranges child rectangles by measuring the whole block of content, aligning that block in the
 * padded area, and then giving each child its top-left corner. Positions are worked out with y
 * downward and become anchored positions with y up only in Place. Rows and columns keep each
 * child's own sizeDelta, while the grid overwrites it with the cell size. Anchors and positions
 * set by hand on a placed child last only until the next Apply.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {
namespace {

// Keeps the order of the children; inactive ones and those without a RectTransform take up no
// room.
std::vector<RectTransform*> LayoutChildren(const GameObject& parent) {
    std::vector<RectTransform*> out;
    for (const auto& c : parent.Children())
        if (c->activeSelf())
            if (auto* rt = c->GetComponent<RectTransform>()) out.push_back(rt);
    return out;
}

}  // namespace

// With both anchors on the parent's top-left corner, the child's size is exactly its sizeDelta. A
// 100 by 40 child with a centred pivot placed at (10, 20) gets the anchored position (60, -40).
void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft) {
    child.anchorMin = child.anchorMax = glm::vec2(0.0f, 1.0f);
    const glm::vec2 s = child.sizeDelta;
    child.anchoredPosition = glm::vec2(topLeft.x + s.x * child.pivot.x, -topLeft.y - s.y * (1.0f - child.pivot.y));
}

// The enum is a 3 by 3 table, so remainder and quotient give the horizontal and vertical share.
// MiddleRight is 5, giving 1 and 0.5: content of 120 by 40 in 200 by 100 moves by (80, 30).
// Content larger than the area gets a negative offset.
glm::vec2 LayoutGroup::AlignmentOffset(glm::vec2 content, glm::vec2 area) const {
    const int a = static_cast<int>(childAlignment);
    const float fx = static_cast<float>(a % 3) * 0.5f, fy = static_cast<float>(a / 3) * 0.5f;
    return {(area.x - content.x) * fx, (area.y - content.y) * fy};
}

void HorizontalOrVerticalLayoutGroup::Apply() {
    auto* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    auto children = LayoutChildren(gameObject());
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    // Indexes into the vectors, so the same code lays out a row (main is x) and a column (main is
    // y).
    const int main = _vertical ? 1 : 0, cross = 1 - main;
    glm::vec2 content(0.0f);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const glm::vec2 s = children[i]->sizeDelta;
        // Spacing goes only between children: three of 50 with spacing 10 take 170.
        content[main] += s[main] + (i > 0 ? spacing : 0.0f);
        content[cross] = std::max(content[cross], s[cross]);
    }
    const glm::vec2 area = own->size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const glm::vec2 origin = glm::vec2(padding.left, padding.top) + AlignmentOffset(content, area);
    float along = 0.0f;
    for (RectTransform* child : children) {
        const glm::vec2 s = child->sizeDelta;
        glm::vec2 at = origin;
        at[main] += along;
        // Within the row or column, children line up by the same alignment.
        const int a = static_cast<int>(childAlignment);
        const float f = cross == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
        at[cross] += (content[cross] - s[cross]) * f;
        Place(*child, at);
        along += s[main] + spacing;
    }
}

void GridLayoutGroup::Apply() {
    auto* own = gameObject().GetComponent<RectTransform>();
    if (!own) return;
    auto children = LayoutChildren(gameObject());
    const glm::vec2 area = own->size() - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    int columns = constraintCount;
    // The last column needs no spacing after it, hence the added spacing.x: 320 wide with cells of
    // 100 and spacing 10 gives 330 / 110 = 3 columns. The inner max avoids dividing by zero, the
    // outer one keeps at least one column.
    if (columns <= 0)
        columns = std::max(1, static_cast<int>(std::floor((area.x + spacing.x) / std::max(1.0f, cellSize.x + spacing.x))));
    const int count = static_cast<int>(children.size());
    // A single unfilled row is aligned by the columns it really uses.
    const int usedColumns = std::min(columns, std::max(count, 1));
    // Rounds up, so 7 children in 3 columns make 3 rows.
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    const glm::vec2 content(static_cast<float>(usedColumns) * cellSize.x + static_cast<float>(usedColumns - 1) * spacing.x,
                            static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(rows - 1, 0)) * spacing.y);
    const glm::vec2 origin = glm::vec2(padding.left, padding.top) + AlignmentOffset(content, area);
    for (int i = 0; i < count; ++i) {
        RectTransform* child = children[static_cast<std::size_t>(i)];
        child->sizeDelta = cellSize;
        const int col = i % columns, row = i / columns;
        Place(*child, origin + glm::vec2(static_cast<float>(col) * (cellSize.x + spacing.x),
                                         static_cast<float>(row) * (cellSize.y + spacing.y)));
    }
}

}  // namespace engine
