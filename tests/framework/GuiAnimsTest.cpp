/*
 * Checks the animations that open and close windows, and the fitting of a plate to its text. Tests
 * attach animation components to a window, start them through Open, Close or PlayAnim, then move
 * time by hand with uitest::Step and read pose and state between steps. Time stands still without
 * a Step, so whatever is checked right after the start is the first pose or an end reached at
 * once. Step lengths are chosen to land just before or just after an expected moment.
 */
#include <gtest/gtest.h>

#include "engine/Time.h"
#include "framework/ui/GuiAnims.h"
#include "framework/ui/TextAutoSize.h"
#include "UiTestKit.h"

namespace {

using framework::BaseUIBehaviour;
using framework::BaseWindow;
using framework::Direction;
using framework::GuiAnimType;
using framework::PositionGuiAnim;
using framework::ScaleGuiAnim;
using uitest::TestWindow;

class GuiAnimsTest : public uitest::UiFixture {
protected:
    // Reads x alone, which stands for the whole scale in these tests.
    float ScaleOf(const framework::BaseUIBehaviour& e) { return e.transform().localScale.x; }
};

TEST_F(GuiAnimsTest, ScaleAnimationOpensAndClosesOnUnscaledTimeEndingInItsPoses) {
    auto* w = uitest::MakeWindow<TestWindow>(*root, "Pop");
    w->gameObject().AddComponent<ScaleGuiAnim>();
    w->Init();
    engine::Time::SetTimeScale(0.0f);  // a paused game still animates its windows
    w->Open();
    EXPECT_FLOAT_EQ(ScaleOf(*w), 0.5f);
    uitest::Step(0.15f, 0.0f);
    EXPECT_GT(ScaleOf(*w), 0.5f);
    EXPECT_LT(ScaleOf(*w), 1.0f);
    EXPECT_TRUE(w->IsPlayingAnim());
    // The two steps add up to 0.31, past the end of the opening; at 0.15 it was still on its way.
    uitest::Step(0.16f, 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(*w), 1.0f);
    EXPECT_EQ(w->ViewState(), BaseUIBehaviour::State::Opened);

    w->Close();
    uitest::Step(0.05f, 0.0f);
    EXPECT_TRUE(w->gameObject().activeSelf());
    // Closing is over after 0.11 in all and ends at 0.7, not at the 0.5 where opening began. The
    // object is switched off only then, so the animation stays visible to its end.
    uitest::Step(0.06f, 0.0f);
    EXPECT_FLOAT_EQ(ScaleOf(*w), 0.7f);
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_EQ(w->ViewState(), BaseUIBehaviour::State::Closed);
}

TEST_F(GuiAnimsTest, WithoutAnimationsTheCallbackRunsAtOnceBeforeTheEndStateAndDelayIsIgnored) {
    auto* e = uitest::MakeWindow<TestWindow>(*root, "Instant");
    std::vector<std::string> order;
    e->Opened->Subscribe([&] { order.push_back("opened"); });
    // No Step follows: with nothing to animate, the call finishes before it returns, whatever the
    // delay of 5 says.
    e->PlayAnim(GuiAnimType::Open, [&] { order.push_back("callback"); }, 5.0f);
    EXPECT_EQ(order, (std::vector<std::string>{"callback", "opened"}));
    e->PlayAnim(GuiAnimType::Open, [&] { order.push_back("again"); }, 0.0f);  // already there: only the callback
    EXPECT_EQ(order.back(), "again");
    // Three entries, so the repeated call did not raise Opened a second time.
    EXPECT_EQ(order.size(), 3u);
}

TEST_F(GuiAnimsTest, WithSeveralAnimationsTheFirstInTheListDecidesTheEnd) {
    auto* e = uitest::MakeWindow<TestWindow>(*root, "Three");
    // Added first, so its 0.2 decides when the window counts as open, not the 2.0 of the rotation.
    // Adding them the other way round would change the result.
    auto* first = e->gameObject().AddComponent<ScaleGuiAnim>();
    auto* slow = e->gameObject().AddComponent<framework::RotationGuiAnim>();
    slow->DurationShow = 2.0f;
    slow->_outOffScreenRotation = 90.0f;
    first->DurationShow = 0.2f;
    int done = 0;
    e->PlayAnim(GuiAnimType::Open, [&] { ++done; }, 0.0f);
    uitest::Step(0.21f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(e->ViewState(), BaseUIBehaviour::State::Opened);
    EXPECT_TRUE(slow->Tween->IsActive());
}

TEST_F(GuiAnimsTest, ForcedWindowAnimationsJumpToTheEnd) {
    auto* w = uitest::MakeWindow<TestWindow>(*root, "Forced");
    w->gameObject().AddComponent<ScaleGuiAnim>();
    w->Init();
    // A static setting shared by all windows, so it must be set before Open; both calls then
    // finish without a Step.
    BaseWindow::ForceWindowAnims = true;
    w->Open();
    EXPECT_EQ(w->ViewState(), BaseUIBehaviour::State::Opened);
    EXPECT_FLOAT_EQ(ScaleOf(*w), 1.0f);
    w->Close();
    EXPECT_FALSE(w->gameObject().activeSelf());
}

TEST_F(GuiAnimsTest, HideDirectionFollowsTheAnchors) {
    struct Case {
        glm::vec2 min, max;
        Direction expected;
    };
    // The corner row touches both the left and the bottom edge, and Down wins. A panel anchored in
    // the centre has no edge to leave by.
    const Case cases[] = {
        {{0.5f, 0.0f}, {0.5f, 0.0f}, Direction::Down},  // bottom bar
        {{0.0f, 0.5f}, {0.0f, 0.5f}, Direction::Left},  // left edge
        {{0.0f, 0.0f}, {0.0f, 0.0f}, Direction::Down},  // bottom-left corner
        {{1.0f, 0.5f}, {1.0f, 0.5f}, Direction::Right},
        {{0.5f, 1.0f}, {0.5f, 1.0f}, Direction::Up},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, Direction::None},
    };
    auto* rt = uitest::Rect(*root, "Panel", {200, 100})->GetComponent<engine::RectTransform>();
    for (const auto& c : cases) {
        rt->anchorMin = c.min;
        rt->anchorMax = c.max;
        EXPECT_EQ(PositionGuiAnim::HideDirection(*rt), c.expected) << c.min.x << "," << c.min.y;
    }
}

TEST_F(GuiAnimsTest, RecalculatedSlideStartsFromWhereThePanelWasLeft) {
    auto* panel = uitest::MakeWindow<TestWindow>(*root, "Bar", {300, 100}, {0, 50});
    auto* rt = panel->gameObject().GetComponent<engine::RectTransform>();
    // Anchored to the bottom, so the panel hides downwards.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.0f};
    auto* anim = panel->gameObject().AddComponent<PositionGuiAnim>();
    // Each slide now works out its hidden place from the current position: the distance is the
    // height of 100 plus the position without its sign, so 150 from 50 but 200 from -100.
    anim->_recalculateOutOffScreenPos = true;
    panel->PlayAnim(GuiAnimType::Open, nullptr, 0.0f);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0.0f, -100.0f));  // 50 + 100 below its place
    uitest::Step(0.31f);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0.0f, 50.0f));
    // Moved while open; the next slide is computed from there.
    rt->anchoredPosition = {0.0f, 120.0f};
    panel->PlayAnim(GuiAnimType::Close, nullptr, 0.0f);
    uitest::Step(0.11f);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0.0f, -100.0f));  // 120 - (120 + 100)
    // Starts from the hidden place at -100, so the start moves further out, while the target stays
    // the first place of 50 and not the later 120.
    panel->PlayAnim(GuiAnimType::Open, nullptr, 0.0f);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0.0f, -300.0f));  // -100 - (100 + 100)
    uitest::Step(0.31f);
    EXPECT_EQ(rt->anchoredPosition, glm::vec2(0.0f, 50.0f));  // back to the remembered place
}

TEST_F(GuiAnimsTest, RotationDelayAddsToTheOpeningDelay) {
    auto* e = uitest::MakeWindow<TestWindow>(*root, "Spin");
    auto* anim = e->gameObject().AddComponent<framework::RotationGuiAnim>();
    anim->_outOffScreenRotation = 180.0f;
    anim->_delay = 0.2f;
    // The delays add up to 0.3: the tween still waits at 0.28 and has started at 0.31.
    e->PlayAnim(GuiAnimType::Open, nullptr, 0.1f);
    // A copy, so the later comparison is with the rotation at the start and not with the live
    // value.
    const glm::quat start = e->transform().localRotation;
    uitest::Step(0.28f);
    EXPECT_FALSE(anim->Tween->HasStarted());
    EXPECT_EQ(e->transform().localRotation, start);
    uitest::Step(0.03f);
    EXPECT_TRUE(anim->Tween->HasStarted());
}

TEST_F(GuiAnimsTest, TextAutoSizeFitsThePlateToEvenSizesPlusOffsetWithinLimits) {
    // Fixed measurements make the results independent of fonts. Both are odd, so rounding up to
    // even sizes shows: 101 by 37 becomes 102 by 38.
    engine::Text::SetMeasurer([](const std::vector<engine::TextRun>&, float, float) {
        return engine::TextMetrics{101.0f, 37.0f, 1};
    });
    struct Case {
        glm::vec2 offset, minSize, maxSize, expected;
    };
    // In the third row 102 + 20 = 122 is raised to the minimum of 150, and 38 + 10 = 48 is cut to
    // the maximum of 40; the zeros leave the other limits off.
    const Case cases[] = {
        {{0, 0}, {0, 0}, {0, 0}, {102, 38}},
        {{20, 10}, {0, 0}, {0, 0}, {122, 48}},
        {{20, 10}, {150, 0}, {0, 40}, {150, 40}},
        {{0, 0}, {-5, -5}, {-1, -1}, {102, 38}},  // limits of 0 or less mean none
    };
    for (const auto& c : cases) {
        // A fresh plate and label for each row, so no size carries over.
        auto* plate = uitest::Rect(*root, "Plate", {10, 10})->GetComponent<engine::RectTransform>();
        auto* label = uitest::Rect(*root, "Label", {10, 10});
        auto* fit = label->AddComponent<framework::TextAutoSize>();
        fit->_text = label->AddComponent<engine::Text>();
        fit->_targetRect = plate;
        fit->_offset = c.offset;
        fit->_minSize = c.minSize;
        fit->_maxSize = c.maxSize;
        // Setting the text also resizes the plate; no separate UpdateSize is needed.
        fit->Text("anything");
        EXPECT_EQ(plate->size(), c.expected) << c.expected.x;
        EXPECT_EQ(fit->Text(), "anything");
    }
    // A text inside its own plate adds its horizontal insets.
    auto* plate = uitest::Rect(*root, "Plate", {10, 10});
    auto* label = uitest::Rect(*plate, "Label", {0, 0});
    auto* lrt = label->GetComponent<engine::RectTransform>();
    lrt->Stretch();
    lrt->SetOffsetMin({8, 0});
    // Negative because it is measured from the right edge: the insets are 8 and 6, so the plate
    // becomes 102 + 14 = 116 wide, while the height gets nothing extra.
    lrt->SetOffsetMax({-6, 0});
    auto* fit = label->AddComponent<framework::TextAutoSize>();
    fit->_text = label->AddComponent<engine::Text>();
    fit->_targetRect = plate->GetComponent<engine::RectTransform>();
    fit->UpdateSize();
    EXPECT_EQ(fit->_targetRect->size(), glm::vec2(116, 38));
}

}  // namespace
