// The way to the next building: the arrow at the screen's edge, where it stands, what it points at, how
// bright it is, and the camera move a tap on it makes.
#include <gtest/gtest.h>

#include <functional>

#include <fmt/format.h>

#include "engine/Camera.h"

#include "game/input/GameCamera.h"
#include "game/tutorial/TutorialModel.h"
#include "game/ui/NextBuildingArrow.h"
#include "game/ui/WorldButtonsPlacement.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "GameScreensFixture.h"

namespace {

using game::NextBuildingArrow;
using T = game::GameParamType;

// Places are arrow centres with y growing upward. A 200-wide arrow keeps its centre 100 inside the
// area, so x runs from 100 to 900 and y from 100 to 1900. The place lies on the line from the
// area's centre to the target: for (4500, 9000) the offset (4000, 8000) shrinks to (400, 800), the
// right border is met first, and the centre lands at (900, 1800).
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
        // The column spans y from 500 to 1300, so the arrow's centre must be at 1400 or higher, or
        // at 400 or lower. From 1000 the upper place is 400 away and the lower 600, so 1400 wins.
        const glm::vec2 at = NextBuildingArrow::PlaceOnEdge(free, c.target, size, c.taken);
        EXPECT_NEAR(at.x, c.expected.x, 10.0f) << c.name;
        EXPECT_NEAR(at.y, c.expected.y, 10.0f) << c.name;
        // The tolerance of 10 alone would let the arrow cut into a taken rectangle, so overlap is
        // checked separately on the rectangle rebuilt around the centre.
        const engine::Rect r{at.x - 100.0f, at.y - 100.0f, 200.0f, 200.0f};
        for (const engine::Rect& t : c.taken) EXPECT_FALSE(r.Overlaps(t)) << c.name;
    }
}

class NextBuildingArrowTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override { Load(); }
    NextBuildingArrow* Arrow() const { return hud->_nextBuildingArrow; }
    // The result depends on where the camera stands at the call, so it has to be asked for again
    // after each camera move.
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
    // The arrow picks its own target, and the rest of the test follows that choice instead of
    // assuming building 2.
    game::BuildingModel* target = Arrow()->Target();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->State(), game::BuildingState::NotBuilt);
    // It points from where it stands towards the price button.
    const glm::vec2 from = Arrow()->rectTransform()->Position(), to = PriceButtonAt(target->Id());
    // Degrees counted counter-clockwise from the right: a target straight above gives 90.
    const float expected = glm::degrees(std::atan2(to.y - from.y, to.x - from.x));
    EXPECT_NEAR(Arrow()->Angle(), expected, 1.0f);
    // Bright only while the player can pay it.
    SetSoft(0.0);
    Frames(1);
    EXPECT_FALSE(Arrow()->IsBright());
    // Exactly the price, so having just enough must already count as being able to pay.
    SetSoft(target->ParamValue(T::BuildingPrice));
    Frames(1);
    EXPECT_TRUE(Arrow()->IsBright());

    // The two seconds leave time for the camera move that the tap starts.
    Script("press HUD/NextBuildingArrow/Button\nseconds 2\n");
    EXPECT_FALSE(Arrow()->IsShown()) << "the building came into view";
    const glm::vec2 seen = PriceButtonAt(target->Id());
    EXPECT_NEAR(seen.x, engine::Screen::width() * 0.5f, 200.0f);
    EXPECT_NEAR(seen.y, engine::Screen::height() * 0.5f, 400.0f);
}

TEST(WorldButtonsClearMove, TheShortestMoveIntoTheFreeAreaAndOffTheHud) {
    const engine::Rect free{0.0f, 0.0f, 1000.0f, 2000.0f};
    // The bar covers y from 0 to 200 across the full width; the column covers x from 850 to 1000
    // and y from 400 to 1200.
    const engine::Rect bottom{0.0f, 0.0f, 1000.0f, 200.0f}, column{850.0f, 400.0f, 150.0f, 800.0f};
    struct Case {
        const char* name;
        engine::Rect r;
        std::vector<engine::Rect> taken;
        glm::vec2 expected;
    };
    const Case cases[] = {
        {"clear", {400.0f, 900.0f, 200.0f, 80.0f}, {bottom, column}, {0.0f, 0.0f}},
        {"under the bottom bar", {400.0f, 150.0f, 200.0f, 80.0f}, {bottom, column}, {0.0f, 50.0f}},
        {"under the column, nearer its left", {800.0f, 700.0f, 200.0f, 80.0f}, {bottom, column}, {-150.0f, 0.0f}},
        {"under the column, near its top", {800.0f, 1150.0f, 200.0f, 80.0f}, {bottom, column}, {0.0f, 50.0f}},
        {"past the screen's edge", {-50.0f, 900.0f, 200.0f, 80.0f}, {}, {50.0f, 0.0f}},
        {"past the edge, under the bar", {900.0f, 150.0f, 200.0f, 80.0f}, {bottom, column}, {-100.0f, 50.0f}},
        // Nowhere clear: on the screen at least.
        {"no room", {900.0f, 100.0f, 200.0f, 80.0f}, {free}, {-100.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        // The move is the smallest that clears everything. At (800, 700) the column is left by
        // going 150 left or 500 up, so left wins; at (800, 1150) going up takes only 50. At (900,
        // 150) both axes are needed: 100 left to get back on the screen and 50 up to clear the
        // bar.
        const glm::vec2 move = game::world_buttons::ClearMove(c.r, free, c.taken);
        EXPECT_NEAR(move.x, c.expected.x, 0.01f) << c.name;
        EXPECT_NEAR(move.y, c.expected.y, 0.01f) << c.name;
    }
}

TEST_F(NextBuildingArrowTest, WorldButtonsStayClearOfTheHudAndTakeTapsWhereTheyAreDrawn) {
    struct Case {
        const char* name;
        glm::ivec2 screen;
        int building;
        // A function rather than a stored pointer, so the HUD part is looked up after the case has
        // set its screen size.
        std::function<const engine::RectTransform*()> part;
    };
    auto rectOf = [](const framework::BaseUIBehaviour* b) { return b->gameObject().Parent()->GetComponent<engine::RectTransform>(); };
    const Case cases[] = {
        {"price under the spawn button", {1080, 1920}, 1, [&] { return rectOf(hud->_maraudersPriceButton->Button()); }},
        {"price under the store button, 20:9", {1080, 2400}, 1, [&] { return rectOf(hud->_storeButton); }},
        {"lock under the cards button, 20:9", {1080, 2400}, 2, [&] { return rectOf(hud->_cardsButton); }},
        {"lock under the double income, 20:9", {1080, 2400}, 2, [&] { return rectOf(hud->_doubleIncomeButton); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The interface and the camera each hold a screen size; both must change together, or
        // world points would be projected for a different screen than the HUD is laid out on.
        engine::Screen::SetSize(c.screen.x, c.screen.y);
        engine::Camera::SetScreenSize(c.screen.x, c.screen.y);
        game::BuildingUI* ui = buildings->GetBuilding(c.building)->View()->UI();
        Script(fmt::format("look {}\nframes 2\n", c.building));
        const glm::vec2 under = c.part()->ScreenRect().center();
        // The camera brings the buttons' own place over the HUD's part.
        auto home = [ui] {
            // Where the buttons would stand without being pushed off the HUD: the drawn rectangle
            // less its shift. Drawn at x 300 with a shift of 50, home is 250. The buttons must be
            // showing, since the rectangle is optional and is read unchecked.
            const engine::Rect drawn = *ui->ButtonsScreenRect();
            return engine::Rect{drawn.x - ui->ButtonsShift().x, drawn.y - ui->ButtonsShift().y, drawn.width, drawn.height};
        };
        // Each drag starts from the place reached by the one before, so leftover error shrinks; it
        // stops within 60 pixels of the HUD part or after six tries.
        for (int i = 0; i < 6 && glm::length(home().center() - under) > 60.0f; ++i) {
            const glm::vec2 at = home().center();
            Script(fmt::format("drag {} {} {} {} 10\nframes 2\n", at.x, at.y, under.x, under.y));
        }
        // Without this overlap the checks below would pass without the buttons ever having had to
        // move aside.
        ASSERT_TRUE(home().Overlaps(c.part()->ScreenRect())) << "the camera did not bring it there";
        const engine::Rect drawn = *ui->ButtonsScreenRect();
        // Moving off one HUD part must not land the buttons on another, so every rectangle the HUD
        // reports is checked, not just the case's own.
        for (const engine::Rect& r : game::world_buttons::HudRects(*hud)) EXPECT_FALSE(drawn.Overlaps(r));
        const engine::Rect safe = engine::Screen::safeArea();
        EXPECT_TRUE(safe.Contains(drawn.min()) && safe.Contains(drawn.max()));
        EXPECT_LT(glm::length(ui->ButtonsShift()), 600.0f) << "near its building";
        // Nor over another building's buttons.
        buildings->Foreach([&](game::BuildingModel* other) {
            // Buildings without a view, an interface or buttons on show have nothing to overlap
            // and are skipped.
            const auto* otherUi = other->View() ? other->View()->UI() : nullptr;
            if (otherUi && otherUi != ui && otherUi->ButtonsScreenRect()) {
                EXPECT_FALSE(drawn.Overlaps(*otherUi->ButtonsScreenRect())) << "over building " << other->Id();
            }
        });
        // Only a building still for sale is checked against the arrow.
        if (buildings->GetBuilding(c.building)->State() == game::BuildingState::NotBuilt) {
            EXPECT_FALSE(Arrow()->IsShown()) << "in plain sight";
        }
    }
    // The price button takes a tap where it is drawn, away from the building's tappable box.
    game::BuildingUI* police = buildings->GetBuilding(1)->View()->UI();
    // The last case left a taller screen, so the size is put back before anything is measured.
    engine::Screen::SetSize(1080, 1920);
    engine::Camera::SetScreenSize(1080, 1920);
    Script("look 1\nframes 2\n");
    const glm::vec2 under = hud->_maraudersPriceButton->Button()->rectTransform()->ScreenRect().center();
    for (int i = 0; i < 6; ++i) {
        // The shift is taken off so that the drag is measured from the buttons' home; the drawn
        // place is already pushed aside and would give too short or a skewed drag.
        const glm::vec2 at = police->_unlockButton->rectTransform()->ScreenRect().center() - police->ButtonsShift();
        Script(fmt::format("drag {} {} {} {} 10\nframes 2\n", at.x, at.y, under.x, under.y));
    }
    // The buttons must really be displaced, or the tap below would not tell the drawn place from
    // the home place.
    ASSERT_GT(glm::length(police->ButtonsShift()), 1.0f);
    SetSoft(buildings->GetBuilding(1)->ParamValue(T::BuildingPrice));
    // Read after the last drag and with the shift left in, since this is the point the player
    // sees.
    const glm::vec2 price = police->_unlockButton->rectTransform()->ScreenRect().center();
    // The tap goes to a screen point and not to a named button, so whatever lies at that point has
    // to receive it.
    Script(fmt::format("touch {} {}\nframes 2\n", price.x, price.y));
    EXPECT_NE(buildings->GetBuilding(1)->State(), game::BuildingState::NotBuilt);
}

TEST_F(NextBuildingArrowTest, NoArrowShowsDuringATutorial) {
    Script("look 12\nframes 2\n");
    // The arrow has to be up beforehand, or its absence afterwards would not show that the
    // tutorial hid it.
    ASSERT_TRUE(Arrow()->IsShown());
    // The tutorial leads on its own.
    framework::Models::Get<game::TutorialModel>()->StartTutorial(game::TutorialType::ClaimReward, 0);
    Frames(1);
    EXPECT_FALSE(Arrow()->IsShown());
}

}  // namespace
