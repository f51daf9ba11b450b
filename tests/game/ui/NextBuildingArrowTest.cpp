// The way to the next building: the arrow at the screen's edge, where it stands, what it points at, how
// bright it is, and the camera move a tap on it makes.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "game/input/GameCamera.h"
#include "game/tutorial/TutorialModel.h"
#include "game/ui/NextBuildingArrow.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "GameScreensFixture.h"

namespace {

using game::NextBuildingArrow;
using T = game::GameParamType;

TEST(NextBuildingArrowPlace, StandsOnTheFreeAreasBorderTowardsTheTargetAndOffTheHud) {
    const engine::Rect free{0.0f, 0.0f, 1000.0f, 2000.0f};
    const glm::vec2 size{200.0f, 200.0f};
    struct Case {
        const char* name;
        glm::vec2 target;
        std::vector<engine::Rect> taken;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {"right", {3000.0f, 1000.0f}, {}, {900.0f, 1000.0f}},
        {"below", {500.0f, -800.0f}, {}, {500.0f, 100.0f}},
        {"corner", {4500.0f, 10000.0f}, {}, {900.0f, 1900.0f}},
        {"up and right", {4500.0f, 9000.0f}, {}, {900.0f, 1800.0f}},
        // A side button column on the right: the nearest free place on the border, just above it.
        {"right, past a column", {3000.0f, 1000.0f}, {{850.0f, 500.0f, 150.0f, 800.0f}}, {900.0f, 1400.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec2 at = NextBuildingArrow::PlaceOnEdge(free, c.target, size, c.taken);
        EXPECT_NEAR(at.x, c.expected.x, 10.0f) << c.name;
        EXPECT_NEAR(at.y, c.expected.y, 10.0f) << c.name;
        const engine::Rect r{at.x - 100.0f, at.y - 100.0f, 200.0f, 200.0f};
        for (const engine::Rect& t : c.taken) EXPECT_FALSE(r.Overlaps(t)) << c.name;
    }
}

class NextBuildingArrowTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override { Load(); }
    NextBuildingArrow* Arrow() const { return hud->_nextBuildingArrow; }
    glm::vec2 PriceButtonAt(int id) const {
        const auto* ui = buildings->GetBuilding(id)->View()->UI();
        return game::ScreenRectOf(*ui->_unlockButton->gameObject().GetComponent<engine::RectTransform>()).center();
    }
};

TEST_F(NextBuildingArrowTest, PointsAtTheBuildingOnOfferOffTheScreenAndATapBringsItIntoView) {
    Take(1);
    Frames(2);
    ASSERT_EQ(buildings->GetBuilding(2)->State(), game::BuildingState::NotBuilt);
    // The camera looks at the far end of the city: the buildings on offer are out of sight.
    Script("look 12\nframes 2\n");
    ASSERT_TRUE(Arrow()->IsShown());
    game::BuildingModel* target = Arrow()->Target();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->State(), game::BuildingState::NotBuilt);
    // It points from where it stands towards the price button.
    const glm::vec2 from = Arrow()->rectTransform()->Position(), to = PriceButtonAt(target->Id());
    const float expected = glm::degrees(std::atan2(to.y - from.y, to.x - from.x));
    EXPECT_NEAR(Arrow()->Angle(), expected, 1.0f);
    // Bright only while the player can pay it.
    SetSoft(0.0);
    Frames(1);
    EXPECT_FALSE(Arrow()->IsBright());
    SetSoft(target->ParamValue(T::BuildingPrice));
    Frames(1);
    EXPECT_TRUE(Arrow()->IsBright());

    Script("press HUD/NextBuildingArrow/Button\nseconds 2\n");
    EXPECT_FALSE(Arrow()->IsShown()) << "the building came into view";
    const glm::vec2 seen = PriceButtonAt(target->Id());
    EXPECT_NEAR(seen.x, engine::Screen::width() * 0.5f, 200.0f);
    EXPECT_NEAR(seen.y, engine::Screen::height() * 0.5f, 400.0f);
}

TEST_F(NextBuildingArrowTest, APriceButtonUnderTheHudCountsAsHiddenAndNoArrowShowsDuringATutorial) {
    // The police station's price button, moved by the camera under the marauder buttons.
    auto* camera = game::GameCamera::Instance();
    ASSERT_NE(camera, nullptr);
    Script("look 1\nframes 2\n");
    EXPECT_FALSE(Arrow()->IsShown()) << "in plain sight";
    const auto* spawn = hud->_maraudersPriceButton->gameObject().GetComponent<engine::RectTransform>();
    const glm::vec2 under = game::ScreenRectOf(*spawn).center();
    for (int i = 0; i < 5; ++i) {
        const glm::vec2 at = PriceButtonAt(1);
        Script(fmt::format("drag {} {} {} {} 10\nframes 2\n", at.x, at.y, under.x, under.y));
    }
    ASSERT_LT(glm::length(PriceButtonAt(1) - under), 120.0f);
    EXPECT_TRUE(Arrow()->IsShown());
    EXPECT_EQ(Arrow()->Target(), buildings->GetBuilding(1));

    // The tutorial leads on its own.
    framework::Models::Get<game::TutorialModel>()->StartTutorial(game::TutorialType::ClaimReward, 0);
    Frames(1);
    EXPECT_FALSE(Arrow()->IsShown());
}

}  // namespace
