// The three follow-up scenarios, each run to its end by feeding its conditions the way the screens and
// models raise them, with the stand-in screens in place of the real ones.
#include <gtest/gtest.h>

#include "engine/Storage.h"
#include "framework/ui/BaseButton.h"
#include "game/core/GameSave.h"
#include "game/tutorial/TutorialFinger.h"
#include "game/tutorial/TutorialTargets.h"
#include "TutorialFixture.h"

namespace {

using game::GameEvents;
using game::GameFlag;
using game::InteractionFlags;
using game::TutorialFinger;
using game::TutorialType;
using tutorialtest::BuildingInfoWindow;
using tutorialtest::CardInfoWindow;
using tutorialtest::ReceiveRewardWindow;

// The scenario tests start one tutorial and walk it to its end: TapThrough passes a tip, ClickOnly
// tries the pointed button, and an event raised by hand completes a step that waits for one.
// ExpectFinished then checks the state left behind, and the fixture's steps list shows which steps
// ran.
class TutorialScenariosTest : public tutorialtest::TutorialFixture {
protected:
    framework::BaseButton* ButtonOf(framework::BaseUI* screen, const std::string& path) {
        return screen->gameObject().transform().Find(path)->gameObject().GetComponent<framework::BaseButton>();
    }
    framework::BaseButton* Pointed() const {
        return TutorialFinger::CurrentFinger() ? TutorialFinger::CurrentFinger()->TargetButton() : nullptr;
    }
    framework::BaseButton* Locked() const { return framework::BaseButton::AllowedTutorialButton; }
    // The pointed button is the only one that takes a click now: another is refused, this one clicks.
    void ClickOnly(framework::BaseButton* button) {
        // A failed ASSERT leaves only this helper; the calling test goes on.
        ASSERT_EQ(Pointed(), button);
        ASSERT_EQ(Locked(), button);
        int clicks = 0, others = 0;
        button->SetCallback([&] { ++clicks; });
        // CardsButton serves as the refused button, unless it is the one under test; then
        // SpawnButton takes its place.
        framework::BaseButton* other = ButtonOf(hud, button == ButtonOf(hud, "CardsButton/Button")
                                                         ? "SpawnButton/Button"
                                                         : "CardsButton/Button");
        other->SetCallback([&] { ++others; });
        Frames(1);
        Click(other);
        Click(button);
        EXPECT_EQ(others, 0);
        EXPECT_EQ(clicks, 1);
        EXPECT_EQ(Locked(), nullptr);
        EXPECT_EQ(TutorialFinger::CurrentFinger(), nullptr) << "the finger goes with the click";
        // Both callbacks hold references to the local counters, so they must be removed before the
        // function returns; a later click would otherwise write to dead stack memory.
        other->SetCallback(nullptr);
        button->SetCallback(nullptr);
    }
    // Lets a frame pass before the event. It is used in steps without a ClickOnly, which has a
    // frame of its own before its clicks.
    void RaiseLater(GameEvents event) {
        Frames(1);
        Raise(event);
    }
    // Tests only that the key is present: it tells that a save was made, not what is in it.
    bool Saved() const { return engine::Storage::HasKey(game::GameSave::KEY); }
    // Builds the entries expected in steps: claim_reward with 0 and 2 gives claim_reward-0 and
    // claim_reward-2. A skipped step shows as a gap in the numbers.
    std::vector<std::string> Texts(const std::string& prefix, std::initializer_list<int> indices) const {
        std::vector<std::string> out;
        for (int i : indices) out.push_back(prefix + "-" + std::to_string(i));
        return out;
    }
    // Over: no tutorial, no overlay, no lock, scene taps and drags back, the city saved.
    void ExpectFinished() {
        EXPECT_FALSE(tutorial->IsActive());
        EXPECT_TRUE(overlay->IsClosed());
        EXPECT_EQ(Locked(), nullptr);
        EXPECT_EQ(TutorialFinger::CurrentFinger(), nullptr);
        EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneTaps));
        EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneDrag));
        EXPECT_TRUE(Saved());
    }
};

TEST_F(TutorialScenariosTest, TheFirstClaimLeadsFromTheTaskCardToTheRewardAndTheFirstUpgrade) {
    auto* claimWindow = framework::GameUI::Get<ReceiveRewardWindow>();
    auto* buildingWindow = framework::GameUI::Get<BuildingInfoWindow>();
    buildingWindow->Open();  // a stacked window left open is closed by the first step
    tutorial->StartTutorial(TutorialType::ClaimReward, 0);
    EXPECT_TRUE(buildingWindow->IsClosed());
    EXPECT_TRUE(hud->IsOpened());
    EXPECT_TRUE(overlay->IsTouchBlocked());
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreSceneTaps));
    EXPECT_EQ(overlay->FullTipText(), framework::Localization::Localized("claim_reward_step_1"));
    TapThrough();

    ASSERT_EQ(Step(), 1);
    EXPECT_FALSE(overlay->IsTouchBlocked());
    ClickOnly(ButtonOf(hud, "TaskCard/ClaimButton"));
    claimWindow->Open();  // what the task card's claim button does
    Raise(GameEvents::FirstOpenReceiveRewardWindow);

    ASSERT_EQ(Step(), 2);
    EXPECT_TRUE(claimWindow->IsOpened()) << "the claim window stays out of the stack and open";
    ClickOnly(ButtonOf(claimWindow, "GetButton"));
    Raise(GameEvents::FirstReceiveReward);

    ASSERT_EQ(Step(), 3);
    EXPECT_EQ(overlay->FullTipText(), framework::Localization::Localized("claim_reward_step_2"));
    TapThrough();
    ASSERT_EQ(Step(), 4);
    EXPECT_EQ(overlay->FullTipText(), framework::Localization::Localized("claim_reward_step_3"));
    TapThrough();

    ASSERT_EQ(Step(), 5);
    // With no pickup button to point at, the step logs a warning and goes on waiting for its
    // event. The touch blocker is off and scene taps are back, so the player is not stuck.
    EXPECT_FALSE(overlay->IsTouchBlocked());
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneTaps));
    EXPECT_TRUE(log.Contains("Tutorial claim_reward step 5: there is no pickup button of building 1 to point at",
                             engine::LogLevel::Warning));
    buildingWindow->Open();
    RaiseLater(GameEvents::FirstOpenBuildingInfo);

    ASSERT_EQ(Step(), 6);
    ClickOnly(ButtonOf(buildingWindow, "UpgradeButton"));
    // Still unsaved in the last step: the save comes only once the closing event ends the
    // tutorial.
    EXPECT_FALSE(Saved());
    buildingWindow->Close();
    Raise(GameEvents::FirstCloseBuildingUpgrade);

    ExpectFinished();
    EXPECT_EQ(steps, Texts("claim_reward", {0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(TutorialScenariosTest, AnOpenClaimWindowOrBuildingWindowSkipsTheStepThatWouldPointAtIt) {
    auto* claimWindow = framework::GameUI::Get<ReceiveRewardWindow>();
    auto* buildingWindow = framework::GameUI::Get<BuildingInfoWindow>();
    // Opened before the start, so step 1, whose finger would lead to this window, is passed over
    // and the tutorial goes from 0 to 2. The first step closes stacked windows, but this one is
    // outside the stack and stays open.
    claimWindow->Open();
    tutorial->StartTutorial(TutorialType::ClaimReward, 0);
    TapThrough();
    ASSERT_EQ(Step(), 2);
    EXPECT_EQ(Pointed(), ButtonOf(claimWindow, "GetButton")) << "no finger was ever on the task card";
    RaiseLater(GameEvents::FirstReceiveReward);
    TapThrough();
    // Opened during step 4, well after the first step has closed the stacked windows. The tap then
    // passes over step 5, which waits for this window, and lands on 6.
    buildingWindow->Open();
    TapThrough();
    ASSERT_EQ(Step(), 6);
    EXPECT_EQ(Pointed(), ButtonOf(buildingWindow, "UpgradeButton"));
    RaiseLater(GameEvents::FirstCloseBuildingUpgrade);
    ExpectFinished();
    EXPECT_EQ(steps, Texts("claim_reward", {0, 2, 3, 4, 6}));
}

TEST_F(TutorialScenariosTest, TheBuildingUpgradesOpenTheImprovementsAndUnlockTheHelicopter) {
    auto* buildingWindow = framework::GameUI::Get<BuildingInfoWindow>();
    tutorial->StartTutorial(TutorialType::BuildingUpgrades, 0);
    // The unlocks come with the steps: this one with step 0, the helicopter's with step 2.
    EXPECT_TRUE(game->Flags.Has(GameFlag::UpgradeMaraudersUnlocked));
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreSceneDrag));
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreSceneTaps));
    TapThrough();

    ASSERT_EQ(Step(), 1);
    ClickOnly(ButtonOf(hud, "UpgradeMaraudersButton/Button"));
    buildingWindow->Open();  // a stacked window: the next step closes it
    Raise(GameEvents::FirstOpenBuildingUpgradeWindow);

    ASSERT_EQ(Step(), 2);
    EXPECT_TRUE(buildingWindow->IsClosed());
    EXPECT_TRUE(game->Flags.Has(GameFlag::HelicopterUnlocked));
    // Scene drags and taps come back when the last step begins, not when it ends:
    // FirstBuyAutoCollect is still awaited here.
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneDrag));
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneTaps));
    RaiseLater(GameEvents::FirstBuyAutoCollect);

    ExpectFinished();
    EXPECT_EQ(steps, Texts("buy_building_upgrades", {0, 1, 2}));
}

TEST_F(TutorialScenariosTest, TheCardUpgradeWaitsForTheFirstCardThenLeadsToItsUpgrade) {
    auto* cardWindow = framework::GameUI::Get<CardInfoWindow>();
    tutorial->StartTutorial(TutorialType::UpgradeCharacter, 0);
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreSceneDrag));
    // Step 0 only waits: it holds back scene drags but shows no tip, so the taps below have
    // nothing to pass.
    EXPECT_FALSE(overlay->IsTipShowed());
    Tap();
    Tap();
    EXPECT_EQ(Step(), 0) << "taps do not move on while the card is awaited";
    Raise(GameEvents::FirstCollectCard);

    ASSERT_EQ(Step(), 1);
    EXPECT_TRUE(game->Flags.Has(GameFlag::CardsUnlocked));
    EXPECT_TRUE(game->Flags.Has(GameFlag::StoreUnlocked));
    TapThrough();

    ASSERT_EQ(Step(), 2);
    ClickOnly(ButtonOf(hud, "CardsButton/Button"));
    Raise(GameEvents::FirstOpenCardsWindow);

    ASSERT_EQ(Step(), 3);
    // The window is opened before its event is raised, because step 4 points at a button inside
    // it.
    cardWindow->Open();
    RaiseLater(GameEvents::FirstOpenCardInfoWindow);

    ASSERT_EQ(Step(), 4);
    // Drags return while the last step is still running, though clicks are still held to the
    // upgrade button.
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneDrag));
    ClickOnly(ButtonOf(cardWindow, "UpgradeButton"));
    Raise(GameEvents::UpgradeCard);

    ExpectFinished();
    EXPECT_EQ(steps, Texts("upgrade_character", {0, 1, 2, 3, 4}));
}

TEST_F(TutorialScenariosTest, TargetsAreFoundByScreenAndElementNamesHiddenButtonsToo) {
    namespace targets = game::tutorial_targets;
    framework::BaseButton* spawn = ButtonOf(hud, "SpawnButton/Button");
    EXPECT_EQ(targets::HudElementButton("SpawnButton"), spawn);
    EXPECT_EQ(targets::FindButton("HUD/SpawnButton/Button"), spawn);
    // Without the holder in the path the search goes down the HUD, and the spawn button is the
    // match it returns, though CardsButton has a Button child too.
    EXPECT_EQ(targets::FindButton("HUD/Button"), ButtonOf(hud, "SpawnButton/Button")) << "a short path looks deeper";
    // A lookup that skipped inactive objects would return null here.
    spawn->gameObject().SetActive(false);
    EXPECT_EQ(targets::HudElementButton("SpawnButton"), spawn);
    // An unknown element or screen yields null, which the caller has to handle.
    EXPECT_EQ(targets::HudElementButton("NoSuchElement"), nullptr);
    EXPECT_EQ(targets::FindButton("NoSuchWindow/Button"), nullptr);
    EXPECT_FALSE(targets::IsClaimWindowOpened());
    framework::GameUI::Get<ReceiveRewardWindow>()->Open();
    EXPECT_TRUE(targets::IsClaimWindowOpened());
    EXPECT_EQ(targets::ClaimWindowGetButton(), ButtonOf(framework::GameUI::Get<ReceiveRewardWindow>(), "GetButton"));
}

}  // namespace
