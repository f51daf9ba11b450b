#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "engine/Camera.h"
#include "engine/Json.h"
#include "engine/ui/Graphic.h"
#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/input/SceneInteractionModel.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "support/TestSupport.h"

namespace {

class BuildingTapTest : public testing_support::FreshState {
protected:
    testing_support::TempDir data;
};

// The first "button NAME X Y W H" line of locate's answer.
bool FirstButton(const std::string& out, float& x, float& y) {
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string kind, name;
        float w = 0, h = 0;
        if (words >> kind && kind == "button" && words >> name >> x >> y >> w >> h) return true;
    }
    return false;
}

TEST_F(BuildingTapTest, ATapWhereLocateShowsThePriceButtonBuysTheBuildingAndATapBesideItDoesNot) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    // Past the intro, which a new game starts with.
    const std::string script =
        "frames 5\nflag TutorialFinished on\nuntil-loaded\ngive soft 1000000\nlook 1\nframes 30\nlocate building 1\n";
    ASSERT_EQ(runner.RunScript(script, out), "") << out.str();
    float x = 0, y = 0;
    ASSERT_TRUE(FirstButton(out.str(), x, y)) << "building 1 shows no button: " << out.str();
    const auto state = [&runner] { return runner.Dump()["buildings"][1]["state"].get<std::string>(); };
    ASSERT_EQ(runner.Dump()["buildings"][1]["id"], 1);
    ASSERT_EQ(state(), "NotBuilt");
    // Well away from the widget, over the city: nothing is bought.
    ASSERT_EQ(runner.RunScript("tap " + std::to_string(x + 300.0f) + " " + std::to_string(y + 300.0f) + "\nframes 5\n", out),
              "");
    EXPECT_EQ(state(), "NotBuilt");
    ASSERT_EQ(runner.RunScript("look 1\nframes 30\ntap " + std::to_string(x) + " " + std::to_string(y) + "\nframes 5\n", out),
              "");
    EXPECT_NE(state(), "NotBuilt") << "the tap on the price button did not buy building 1";
}

// Zoomed out with building 1 in the middle, the pizzeria's price button stands low on the screen, where the
// city drawn lies behind the camera's plane: a tap there buys it all the same. The button is grey while the
// coins do not pay it, and in colour once they do.
TEST_F(BuildingTapTest, APriceButtonLowOnAZoomedOutViewTakesTheTapAndIsGreyUntilPaid) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    const std::string script = "frames 5\nflag TutorialFinished on\nuntil-loaded\nbuy 1\nlook 1\nframes 10\n"
                               "pinch 540 960 864 108 20\nframes 30\nlocate building 2\n";
    ASSERT_EQ(runner.RunScript(script, out), "") << out.str();
    float x = 0, y = 0;
    ASSERT_TRUE(FirstButton(out.str(), x, y)) << "building 2 shows no button: " << out.str();
    auto* pizzeria = framework::Models::Get<game::BuildingsContainer>()->GetBuilding(2);
    ASSERT_TRUE(pizzeria && pizzeria->View() && pizzeria->View()->UI());
    const engine::Image* look = pizzeria->View()->UI()->_unlockButton->_image;
    const glm::vec3 at = engine::Camera::Main()->WorldToScreenPoint(
        pizzeria->View()->UI()->gameObject().transform().position());
    ASSERT_LT(at.z, 0.0f) << "the button is meant to lie behind the camera's plane";
    ASSERT_EQ(runner.Dump()["buildings"][2]["state"], "NotBuilt");
    EXPECT_EQ(look->material, engine::ImageMaterial::Grey) << "20 coins do not pay 40";
    ASSERT_EQ(runner.RunScript("give soft 100\nframes 2\n", out), "");
    EXPECT_EQ(look->material, engine::ImageMaterial::Default);
    ASSERT_EQ(runner.RunScript("tap " + std::to_string(x) + " " + std::to_string(y) + "\nframes 5\n", out), "");
    EXPECT_EQ(runner.Dump()["buildings"][2]["state"], "WaitingForMarauders");
}

// A price button moved clear of the HUD can stand over another building's waiting income: a tap there
// picks the income up and buys nothing, and the moved button still takes a tap beside it.
TEST_F(BuildingTapTest, WaitingIncomeUnderAMovedPriceButtonTakesTheTap) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    std::ostringstream out;
    const std::string script = "frames 5\nflag TutorialFinished on\nuntil-loaded\ngive soft 100000\nbuy 1\nlook 1\nautospawn\nupgrade-capacity\nupgrade-capacity\n"
                               "seconds 60\n";
    ASSERT_EQ(runner.RunScript(script, out), "") << out.str();
    auto* buildings = framework::Models::Get<game::BuildingsContainer>();
    game::BuildingModel* police = buildings->GetBuilding(1);
    game::BuildingUI* pizzeria = buildings->GetBuilding(2)->View()->UI();
    auto* taps = framework::Models::Get<game::SceneInteractionModel>();
    ASSERT_TRUE(taps);
    ASSERT_EQ(police->State(), game::BuildingState::WaitingForMoneyPickup);
    const glm::vec2 income = police->View()->UI()->_pickupButton->rectTransform()->ScreenCenter();
    auto moveOver = [&](glm::vec2 at) {
        pizzeria->ShiftButtons(glm::vec2(0.0f));
        pizzeria->ShiftButtons(at - pizzeria->_unlockButton->rectTransform()->ScreenCenter());
    };
    moveOver(income);
    ASSERT_TRUE(pizzeria->_unlockButton->rectTransform()->ContainsScreenPoint(income));
    taps->OnTap(income);
    EXPECT_EQ(police->State(), game::BuildingState::NewCycle) << "the income under the moved button was not picked up";
    EXPECT_EQ(buildings->GetBuilding(2)->State(), game::BuildingState::NotBuilt);
    // Away from every building's own area, the moved button buys.
    const glm::vec2 aside = income + glm::vec2(0.0f, 400.0f);
    moveOver(aside);
    ASSERT_EQ(runner.RunScript("frames 1\n", out), "");
    moveOver(aside);
    taps->OnTap(aside);
    EXPECT_EQ(buildings->GetBuilding(2)->State(), game::BuildingState::WaitingForMarauders);
}

}  // namespace
