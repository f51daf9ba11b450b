/*
 * Drives the notice strip through simulated time: Show adds notices, Step advances the clock, and
 * positions, colours and active states are read back from the strip's own list. The oldest notice
 * sits at index 0 and the newest at the end, so height falls as the index grows.
 */
#include <gtest/gtest.h>

#include "game/ui/Messages.h"
#include "UiScreensFixture.h"

namespace {

using framework::GameUI;
using game::MessageContainer;

class MessagesTest : public uiscreens::ScreensFixture {
protected:
    MessageContainer* strip = GameUI::Get<MessageContainer>();
    float Y(std::size_t i) { return strip->Messages()[i]->rectTransform()->anchoredPosition.y; }
};

TEST_F(MessagesTest, NoticesStackUpwardAsNewOnesSlideIn) {
    ASSERT_NE(strip, nullptr);
    strip->Show("first");
    strip->Show("second");
    strip->Show("third");
    ASSERT_EQ(strip->Messages().size(), 3u);
    EXPECT_FLOAT_EQ(Y(2), -100.0f);
    uiscreens::Step(0.2f);
    // Each newer notice lifts the older ones by 100, so two arrivals put the first at 200 and the
    // second at 100.
    EXPECT_FLOAT_EQ(Y(0), 200.0f);
    EXPECT_FLOAT_EQ(Y(1), 100.0f);
    EXPECT_GT(Y(2), -100.0f);
    uiscreens::Step(0.3f);
    EXPECT_FLOAT_EQ(Y(2), 0.0f);
    EXPECT_EQ(strip->Messages()[2]->Text(), "third");
    EXPECT_EQ(strip->Messages()[2]->_back->color, engine::Color(0, 0, 0, 0.8f));
}

TEST_F(MessagesTest, ANoticeLivesAboutThreeAndAHalfSecondsThenTheLayerSleeps) {
    strip->Show("Not enough crystals");
    auto* notice = strip->Messages()[0];
    EXPECT_FALSE(notice->gameObject().activeSelf());
    uiscreens::Step(1.0f / 60.0f);
    EXPECT_TRUE(notice->gameObject().activeSelf());  // visible once its time starts
    uiscreens::Step(2.95f);
    ASSERT_EQ(strip->Messages().size(), 1u);
    EXPECT_FLOAT_EQ(Y(0), 0.0f);
    uiscreens::Step(0.2f);  // fading and drifting up
    ASSERT_EQ(strip->Messages().size(), 1u);
    EXPECT_GT(Y(0), 0.0f);
    EXPECT_LT(notice->_back->color.a, 0.8f);
    // About 3.57 seconds have now passed: 0.02 + 2.95 + 0.2 + 0.4.
    uiscreens::Step(0.4f);
    EXPECT_TRUE(strip->Messages().empty());
    EXPECT_FALSE(strip->gameObject().activeSelf());
    // The pointer taken at the start is still read here, after the notice has left the list: it is
    // switched off and kept for reuse.
    EXPECT_FALSE(notice->gameObject().activeSelf());

    strip->Show("again");  // a pooled notice comes back fresh
    EXPECT_TRUE(strip->gameObject().activeSelf());
    EXPECT_EQ(strip->Messages()[0]->_back->color, engine::Color(0, 0, 0, 0.8f));
    EXPECT_FLOAT_EQ(Y(0), -100.0f);
}

}  // namespace
