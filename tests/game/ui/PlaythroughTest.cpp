#include <gtest/gtest.h>

#include <sstream>

#include "framework/model/Models.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/tutorial/TutorialFinger.h"
#include "game/tutorial/TutorialModel.h"
#include "game/tutorial/TutorialStepsBase.h"
#include "game/ui/CardWindows.h"
#include "game/ui/HUD.h"
#include "support/TestSupport.h"

namespace {

using T = game::GameParamType;

class PlaythroughTest : public testing_support::FreshState {
protected:
    std::string Script(const std::string& lines) {
        std::ostringstream out;
        EXPECT_EQ(runner->RunScript(lines, out), "") << lines;
        return out.str();
    }
    // Plays the running tutorial as a player does: the button the finger is on is pressed (the city's
    // pick-up button by a tap on its building), a tip is tapped away, anything else is waited for.
    void FollowTheTutorial(int rounds) {
        auto* tutorial = framework::Models::Get<game::TutorialModel>();
        for (int i = 0; i < rounds && tutorial->IsActive(); ++i) {
            const game::TutorialFinger* finger = game::TutorialFinger::CurrentFinger();
            framework::BaseButton* target = finger ? finger->TargetButton() : nullptr;
            if (target && dynamic_cast<framework::WorldSpaceButton*>(target)) {
                Script("tap-building 1\nframes 20\n");
            } else if (target && target->gameObject().activeInHierarchy()) {
                const glm::vec2 at = target->rectTransform()->ScreenCenter();
                Script(fmt::format("tap-screen {} {}\nframes 20\n", at.x, at.y));
            } else if (tutorial->Steps()->NextStepCondition == game::TutorialNextStepCondition::Tap) {
                Script("tap 540 960\nframes 20\n");
            } else {
                Script("frames 30\n");
            }
        }
    }
    game::GameModel* Game() const { return framework::Models::Get<game::GameModel>(); }
    game::BuildingModel* Building(int id) const { return framework::Models::Get<game::BuildingsContainer>()->GetBuilding(id); }
    // The centre of a shown button of a building's view, as `locate building ID` reports it.
    glm::vec2 BuildingButton(int id) {
        const std::string printed = Script(fmt::format("locate building {}\n", id));
        std::cout << printed;
        std::istringstream lines(printed);
        std::string kind, name;
        float x = 0, y = 0, w = 0, h = 0;
        lines >> kind >> name >> x >> y >> w >> h;
        EXPECT_EQ(kind, "button");
        return {x, y};
    }

    testing_support::TempDir data;
    std::unique_ptr<game::ScenarioRunner> runner;
};

// A new player's first minutes through buttons and taps alone: the intro, the next building from its price
// button, income collected with a tap, the first task's reward claimed and the building upgraded in its
// window as the tutorial shows, then the cards window.
TEST_F(PlaythroughTest, TheFirstMinutesArePlayedThroughButtons) {
    runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
    ASSERT_TRUE(runner->RunUntilLoaded());
    auto* tutorial = framework::Models::Get<game::TutorialModel>();
    ASSERT_TRUE(tutorial->IsActive());
    FollowTheTutorial(300);
    ASSERT_TRUE(Game()->Flags.Has(game::GameFlag::TutorialFinished));
    EXPECT_EQ(Building(1)->State(), game::BuildingState::NewCycle);

    // The next building from its price button in the city.
    const double price = Building(2)->ParamValue(T::BuildingPrice);
    // Income waits on the building until a tap collects it.
    for (int i = 0; i < 40 && Game()->Soft() < price; ++i) Script("seconds 3\ntap-building 1\n");
    ASSERT_GE(Game()->Soft(), price);
    const glm::vec2 at = BuildingButton(2);
    std::cout << runner->Dump()["interaction"] << runner->Dump()["windows"] << runner->Dump()["tutorial"] << std::endl;
    std::cout << Script(fmt::format("tap {} {}\nframes 5\n", at.x, at.y));
    std::cout << runner->Dump()["messages"] << Game()->Soft() << std::endl;
    EXPECT_EQ(Building(2)->State(), game::BuildingState::WaitingForMarauders);

    // Income collected, the police station raised in its window: the first task completes, and its tutorial
    // leads through the claim and the building window.
    for (int i = 0; i < 20 && Building(1)->Level() < 3; ++i) {
        Script("seconds 5\ntap-building 1\nframes 2\ntap-building 1\nframes 30\n");
        if (auto* w = framework::GameUI::Find<game::BuildingInfoWindow>(); w && w->IsOpened()) {
            Script("press BuildingInfoWindow/UpgradeButton\nframes 5\npress BuildingInfoWindow/CloseButton\nframes 30\n");
        }
    }
    ASSERT_GE(Building(1)->Level(), 3);
    FollowTheTutorial(200);
    EXPECT_FALSE(tutorial->IsActive());
    const auto tasks = runner->Dump()["tasks"];
    ASSERT_FALSE(tasks.empty());
    EXPECT_NE(tasks[0]["id"], 1) << "the first task was claimed";

    // The cards window: its button shows with the cards tutorial; the developer switch stands in for it here.
    Script("flag CardsUnlocked on\npress HUD/CardsButton\nframes 30\n");
    EXPECT_TRUE(framework::GameUI::Get<game::CardsWindow>()->IsOpened());
    EXPECT_EQ(runner->Dump()["messages"], engine::Json::array());
}

}  // namespace
