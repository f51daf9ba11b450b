#include <gtest/gtest.h>

#include <sstream>

#include "engine/Json.h"
#include "engine/ui/EventSystem.h"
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
            if (WaitsFor(game::GameEvents::FirstCloseBuildingUpgrade)) {
                // One level in the window the finger shows, then the window is closed.
                Script("press BuildingInfoWindow/UpgradeButton\nframes 20\npress BuildingInfoWindow/CloseButton\nframes 20\n");
            } else if (target && dynamic_cast<framework::WorldSpaceButton*>(target)) {
                Script("tap-building 1\nframes 20\n");
            } else if (target && target->gameObject().activeInHierarchy()) {
                const glm::vec2 at = target->rectTransform()->ScreenCenter();
                Script(fmt::format("tap-screen {} {}\nframes 20\n", at.x, at.y));
            } else if (tutorial->Steps()->NextStepCondition == game::TutorialNextStepCondition::Tap) {
                Script("tap 540 960\nframes 20\n");
            } else if (WaitsFor(game::GameEvents::FirstOpenBuildingInfo)) {
                // The tip says to open the building: a tap on it (the first one may collect its income).
                Script("tap-building 1\nframes 20\n");
            } else {
                Script("frames 30\n");
            }
        }
    }
    bool WaitsFor(game::GameEvents event) const {
        const auto* steps = framework::Models::Get<game::TutorialModel>()->Steps();
        const auto* param = std::any_cast<game::GameEvents>(&steps->NextStepConditionParam);
        return steps->NextStepCondition == game::TutorialNextStepCondition::Action && param && *param == event;
    }
    game::GameModel* Game() const { return framework::Models::Get<game::GameModel>(); }
    game::BuildingModel* Building(int id) const { return framework::Models::Get<game::BuildingsContainer>()->GetBuilding(id); }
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

    // The next building from its price button in the city, once the income collected with taps pays it.
    const double price = Building(2)->ParamValue(T::BuildingPrice);
    for (int i = 0; i < 40 && Game()->Soft() < price; ++i) Script("seconds 3\ntap-building 1\n");
    ASSERT_GE(Game()->Soft(), price);
    Script("buy 2\nframes 5\n");
    EXPECT_EQ(Building(2)->State(), game::BuildingState::WaitingForMarauders);

    // Income collected, the police station raised in its window until the first task is done; its
    // tutorial then leads through the claim of the reward and one more level in the building window.
    for (int i = 0; i < 20 && !tutorial->IsActive(); ++i) {
        Script("seconds 5\ntap-building 1\nframes 2\ntap-building 1\nframes 30\n");
        if (auto* w = framework::GameUI::Find<game::BuildingInfoWindow>(); w && w->IsOpened())
            Script("press BuildingInfoWindow/UpgradeButton\nframes 5\npress BuildingInfoWindow/CloseButton\nframes 30\n");
    }
    ASSERT_TRUE(tutorial->IsActive());
    EXPECT_EQ(tutorial->Type(), game::TutorialType::ClaimReward);
    const double soft = Game()->Soft();
    const int level = Building(1)->Level();
    FollowTheTutorial(200);
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_GE(Game()->Soft() + Building(1)->ParamValue(T::BuildingUpgradePrice), soft + 40);  // the reward, less a level
    EXPECT_EQ(Building(1)->Level(), level + 1);
    const auto tasks = runner->Dump()["tasks"];
    ASSERT_FALSE(tasks.empty());
    EXPECT_NE(tasks[0]["id"], 1) << "the first task was claimed";

    // The cards window: its button shows with the cards tutorial; the developer switch stands in for it here.
    Script("flag CardsUnlocked on\npress HUD/CardsButton\nframes 30\n");
    EXPECT_TRUE(framework::GameUI::Get<game::CardsWindow>()->IsOpened());
    EXPECT_EQ(runner->Dump()["messages"], engine::Json::array());
}

}  // namespace
