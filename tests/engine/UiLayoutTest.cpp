/*
 * Checks interface geometry and text measurement as plain arithmetic, without drawing anything.
 * Rectangles are resolved from the screen size down through their parents, so each test builds a
 * small tree, sets anchors and sizes, and reads back screen positions. Text is measured with
 * simple glyph widths, which makes the expected sizes exact. Layout groups and automatic font
 * sizes are worked out on request: Apply or ForceMeshUpdate has to run after the inputs change and
 * before the results are read.
 */
#include <gtest/gtest.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::RectTransform;

// The screen size is fixed before a test body runs, because a rectangle without a parent is laid
// out against the screen.
class UiLayoutTest : public testing_support::FreshState {
protected:
    UiLayoutTest() { engine::Screen::SetSize(1000, 2000); }
    RectTransform* Make(const std::string& name, engine::Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<RectTransform>();
    }
};

TEST_F(UiLayoutTest, AnchorsPivotSizeAndPositionWithinTheParentAndTheScreen) {
    RectTransform* root = Make("Root");
    root->Stretch();
    EXPECT_EQ(root->rect().size(), glm::vec2(1000.0f, 2000.0f));
    RectTransform* bar = Make("Bar", &root->transform());
    bar->anchorMin = {0.0f, 1.0f};
    bar->anchorMax = {1.0f, 1.0f};
    bar->pivot = {0.5f, 1.0f};
    bar->sizeDelta = {-100.0f, 200.0f};
    bar->anchoredPosition = {0.0f, -50.0f};
    // Size is the anchor span times the parent's size plus sizeDelta: 1 * 1000 - 100 = 900 wide,
    // and 0 * 2000 + 200 = 200 high, as both vertical anchors are at the top.
    EXPECT_EQ(bar->size(), glm::vec2(900.0f, 200.0f));
    EXPECT_EQ(bar->Position(), glm::vec2(500.0f, 1950.0f));
    // Position is the pivot, here the top edge at 2000 - 50 = 1950, so the centre lies half the
    // height lower. Across, the bar covers 50 to 950, which is why 60 hits and 40 misses.
    EXPECT_EQ(bar->ScreenCenter(), glm::vec2(500.0f, 1850.0f));
    EXPECT_TRUE(bar->ContainsScreenPoint({60.0f, 1900.0f}));
    EXPECT_FALSE(bar->ContainsScreenPoint({40.0f, 1900.0f}));

    // Offsets and sizes with the current anchors.
    bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 400.0f);
    // The anchors still span the full 1000, so a width of 400 is stored as 400 - 1000.
    EXPECT_FLOAT_EQ(bar->sizeDelta.x, -600.0f);
    bar->SetOffsetMin({10.0f, -300.0f});
    EXPECT_EQ(bar->offsetMin(), glm::vec2(10.0f, -300.0f));

    // Scale about the pivot shrinks what is hit; the screen can be resized.
    RectTransform* box = Make("Box", &root->transform());
    box->sizeDelta = {100.0f, 100.0f};
    box->transform().localScale = glm::vec3(0.5f);
    // The box is centred at (500, 1000) and half of its 100 units remain, so it reaches from 475
    // to 525.
    EXPECT_TRUE(box->ContainsScreenPoint({520.0f, 1000.0f}));
    EXPECT_FALSE(box->ContainsScreenPoint({530.0f, 1000.0f}));
    box->SetPosition({100.0f, 100.0f});
    EXPECT_EQ(box->Position(), glm::vec2(100.0f, 100.0f));
    engine::Screen::SetSize(500, 500);
    EXPECT_EQ(root->rect().size(), glm::vec2(500.0f, 500.0f));
}

TEST_F(UiLayoutTest, RichTextTagsAndInlineSpritesAreMeasuredHeadless) {
    auto* text = GameObject::Create("T")->AddComponent<engine::Text>();
    text->fontSize = 20.0f;
    text->text = "<color=#FF0000>10</color> <sprite name=Soft> coins";
    const auto runs = text->Runs();
    // The four runs are the red "10", a space, the sprite, and " coins" with its leading space. A
    // sprite takes a run of its own.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "10");
    EXPECT_EQ(runs[0].color, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(runs[2].sprite, "Soft");
    EXPECT_EQ(text->PlainText(), "10 [Soft] coins");
    // "10" + space + sprite + space + "coins": (2 + 1 + 1 + 5) glyphs of 10 plus a sprite of 20.
    EXPECT_EQ(text->GetPreferredValues(), glm::vec2(110.0f, 25.0f));
    // Wrapped at 60: "10 [S]" / "coins".
    EXPECT_EQ(text->GetPreferredValues(60.0f), glm::vec2(50.0f, 50.0f));
    // Six letters at 10 each give 60; counting the twelve UTF-8 bytes would give 120.
    text->text = "Привет";  // glyphs, not bytes
    EXPECT_FLOAT_EQ(text->GetPreferredValues().x, 60.0f);
}

TEST_F(UiLayoutTest, AutoSizePicksTheLargestFontThatFits) {
    RectTransform* rt = Make("Label");
    rt->sizeDelta = {200.0f, 50.0f};
    auto* text = rt->gameObject().AddComponent<engine::Text>();
    text->text = "ABCDEFGHIJ";  // 10 glyphs: width 5 per font unit
    text->autoSize = true;
    text->fontSizeMin = 10.0f;
    text->fontSizeMax = 60.0f;
    // With wrapping off the text stays on one line, so the font size has to give way to the width.
    text->wordWrap = false;
    text->ForceMeshUpdate();
    // Both limits meet at 40: the width allows 200 / 5, and a line is 1.25 times the font size, so
    // the height allows 50 / 1.25.
    EXPECT_FLOAT_EQ(text->LaidOutFontSize(), 40.0f);  // 10 * 20 = 200 wide, 50 high
    rt->sizeDelta = {20.0f, 10.0f};
    text->ForceMeshUpdate();
    // The width would allow 4 and the height 8, both below fontSizeMin, so the text is left to
    // overflow.
    EXPECT_FLOAT_EQ(text->LaidOutFontSize(), 10.0f);  // nothing fits: the minimum
}

TEST_F(UiLayoutTest, LayoutGroupsPlaceActiveChildren) {
    RectTransform* row = Make("Row");
    row->sizeDelta = {500.0f, 100.0f};
    auto* h = row->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    h->spacing = 10.0f;
    h->padding.left = 5.0f;
    RectTransform* a = Make("A", &row->transform());
    RectTransform* hidden = Make("Hidden", &row->transform());
    RectTransform* b = Make("B", &row->transform());
    a->sizeDelta = {100.0f, 50.0f};
    b->sizeDelta = {60.0f, 50.0f};
    // An inactive child takes neither width nor spacing: B starts at 5 + 100 + 10 = 115, as if
    // Hidden were not there.
    hidden->gameObject().SetActive(false);
    h->Apply();
    const float left = row->rect().x;
    EXPECT_FLOAT_EQ(a->LocalToScreen(a->rect().min()).x - row->LocalToScreen({left, 0}).x, 5.0f);
    EXPECT_FLOAT_EQ(b->LocalToScreen(b->rect().min()).x - row->LocalToScreen({left, 0}).x, 115.0f);

    RectTransform* grid = Make("Grid");
    grid->sizeDelta = {300.0f, 300.0f};
    auto* g = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
    g->cellSize = {100.0f, 100.0f};
    // Two columns, so the third cell starts the second row. Screen y grows upwards, hence the
    // negative offsets from the top left corner.
    g->constraintCount = 2;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 3; ++i) cells.push_back(Make("C", &grid->transform()));
    g->Apply();
    const glm::vec2 topLeft = grid->LocalToScreen({grid->rect().x, grid->rect().y + grid->rect().height});
    EXPECT_EQ(cells[1]->ScreenCenter() - topLeft, glm::vec2(150.0f, -50.0f));
    EXPECT_EQ(cells[2]->ScreenCenter() - topLeft, glm::vec2(50.0f, -150.0f));

    RectTransform* column = Make("Column");
    column->sizeDelta = {100.0f, 400.0f};
    auto* v = column->gameObject().AddComponent<engine::VerticalLayoutGroup>();
    v->spacing = 20.0f;
    RectTransform* top = Make("Top", &column->transform());
    RectTransform* next = Make("Next", &column->transform());
    top->sizeDelta = next->sizeDelta = {100.0f, 50.0f};
    v->Apply();
    // The first child is the highest. Centres are half of each height plus the gap apart: 25 + 20
    // + 25 = 70.
    EXPECT_FLOAT_EQ(top->ScreenCenter().y - next->ScreenCenter().y, 70.0f);
}

}  // namespace
