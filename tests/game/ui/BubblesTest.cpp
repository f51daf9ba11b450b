/*
 * Checks bursts of resource bubbles: how many an amount yields, and how they fly and go back to
 * their pool. Show on the layer takes bubbles from a pool of 30 and starts them one after another;
 * each leaves the layer's list when it lands, and the layer switches itself off with the last. The
 * tests step time by hand and compare the list, the pool and the layer's active state at known
 * moments, so their figures depend on a flight of 0.8 s and a stagger of 0.08 s.
 */
#include <gtest/gtest.h>

#include "game/ui/ResourceBubbles.h"
#include "UiScreensFixture.h"

namespace {

using framework::GameUI;
using game::BubbleTypes;
using game::ResourceBubblesContainer;
using game::ResourceBubbleUI;

class BubblesTest : public uiscreens::ScreensFixture {
protected:
    ResourceBubblesContainer* layer = GameUI::Get<ResourceBubblesContainer>();
    std::size_t Idle() { return framework::Pool::GetPoolEntry<ResourceBubbleUI>(false)->Items().size(); }
};

TEST_F(BubblesTest, TheBurstSizeIsTheAmountOverTheConversionWithinOneAndTheMaximum) {
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(layer->gameObject().activeSelf());  // present without being opened
    EXPECT_EQ(Idle(), 30u);
    // Index 1 is the Hard setup: in the last case below, 120 over 50 is 2.4 and gives 2 bubbles.
    layer->_setups[1].Conversion = 50;
    struct Case {
        const char* name;
        std::function<void()> show;
        std::size_t bubbles;
    };
    // The overloads treat zero differently: with the point first the minimum of one bubble
    // applies, with the type first zero shows nothing. A negative amount shows nothing even with
    // the point first.
    const Case cases[] = {
        {"half a coin", [&] { layer->Show(glm::vec2(10, 10), BubbleTypes::Soft, 0.5); }, 1},
        {"many coins", [&] { layer->Show(glm::vec2(10, 10), BubbleTypes::Soft, 250.0); }, 10},
        {"zero from a point", [&] { layer->Show(glm::vec2(10, 10), BubbleTypes::Soft, 0.0); }, 1},
        {"zero, guarded", [&] { layer->Show(BubbleTypes::Soft, 0.0, glm::vec2(10, 10)); }, 0},
        {"zero under the pointer", [&] { layer->Show(BubbleTypes::Soft, 0); }, 0},
        {"negative", [&] { layer->Show(glm::vec2(10, 10), BubbleTypes::Soft, -5.0); }, 0},
        {"by conversion", [&] { layer->Show(BubbleTypes::Hard, 120.0, glm::vec2(10, 10)); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        EXPECT_EQ(layer->Bubbles().size(), c.bubbles);
        // Longer than the longest burst, 0.72 s of stagger plus 0.8 s of flight, so the next case
        // starts with an empty layer.
        uiscreens::Step(2.0f);
        EXPECT_TRUE(layer->Bubbles().empty());
    }
    EXPECT_EQ(Idle(), 30u);

    // A type without a setup leaves the layer as it was.
    layer->_setups.pop_back();
    layer->gameObject().SetActive(false);
    layer->Show(glm::vec2(0, 0), BubbleTypes::Card, 3.0);
    EXPECT_FALSE(layer->gameObject().activeSelf());
    EXPECT_TRUE(layer->Bubbles().empty());
}

TEST_F(BubblesTest, BubblesAreStaggeredFlyToTheTargetAndReturnToThePool) {
    auto* target = engine::GameObject::Create("Counter", GameUI::Root)->AddComponent<engine::RectTransform>();
    target->anchoredPosition = {300.0f, 900.0f};
    layer->SetTarget(BubbleTypes::Soft, target);
    layer->Show(glm::vec2(500, 500), BubbleTypes::Soft, 10.0);
    // A copy, since the layer's own list shrinks as bubbles land; the pointers stay good because
    // landed bubbles go back to the pool.
    const auto bubbles = layer->Bubbles();
    ASSERT_EQ(bubbles.size(), 10u);
    for (std::size_t i = 0; i < bubbles.size(); ++i) {
        EXPECT_FLOAT_EQ(bubbles[i]->CurrentTween().Delay(), 0.08f * static_cast<float>(i));
        EXPECT_FALSE(bubbles[i]->gameObject().activeSelf());  // hidden until its flight starts
        EXPECT_LE(glm::distance(bubbles[i]->MiddlePos(), glm::vec2(500, 500)), 20.0f + 1e-3f);
    }
    EXPECT_EQ(bubbles[0]->_image->sprite, "IconSoft");
    uiscreens::Step(0.1f);
    EXPECT_TRUE(bubbles[0]->gameObject().activeSelf());
    EXPECT_FALSE(bubbles[9]->gameObject().activeSelf());
    // The first lands 0.8 s after its start, the last 0.72 s later.
    uiscreens::Step(0.72f);
    // At 0.82 s bubble 0 is down, while bubble 1, started at 0.08 s, lands only at 0.88 s.
    EXPECT_EQ(layer->Bubbles().size(), 9u);
    EXPECT_TRUE(layer->gameObject().activeSelf());
    uiscreens::Step(0.65f);  // 1.48 s
    // Bubble 8 lands at 0.64 + 0.8 = 1.44 s and bubble 9 at 1.52 s, so only the last is still in
    // the air.
    EXPECT_EQ(layer->Bubbles().size(), 1u);
    EXPECT_EQ(bubbles[9]->CurrentPhase(), ResourceBubbleUI::Phase::Second);
    const glm::vec2 before = bubbles[9]->rectTransform()->Position();
    uiscreens::Step(0.1f);  // past 1.52 s
    EXPECT_TRUE(layer->Bubbles().empty());
    EXPECT_FALSE(layer->gameObject().activeSelf());
    EXPECT_EQ(Idle(), 30u);
    EXPECT_NE(before, glm::vec2(500, 500));

    layer->Show(glm::vec2(0, 0), BubbleTypes::Tokens, 1.0);  // the next burst wakes the layer
    EXPECT_TRUE(layer->gameObject().activeSelf());
}

}  // namespace
