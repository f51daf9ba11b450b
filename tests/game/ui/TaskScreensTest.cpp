/*
 * Follows tasks from the HUD's strip of cards to the reward window and back. A task's progress
 * decides whether its card shows the running or the completed look; a claim pays the reward, and
 * the model then puts the next task on the card. The tests that need a finished task get there by
 * upgrading a real building, so the whole chain from building to card is exercised. Those about
 * wording and number formats build task handlers of their own and draw them on the third card,
 * away from the running task.
 */
#include <gtest/gtest.h>

#include "framework/localization/Localization.h"
#include "framework/tools/EnumTools.h"
#include "game/input/GameCamera.h"
#include "game/meta/BaseTaskHandler.h"
#include "game/meta/TaskModel.h"
#include "game/tutorial/TutorialModel.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/RewardWindows.h"
#include "game/ui/TaskCards.h"
#include "game/views/BuildingView.h"
#include "GameScreensFixture.h"

namespace {

using game::GameEvents;
using game::ReceiveRewardWindow;
using game::TaskCard;
using T = game::GameParamType;

class TaskScreensTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override {
        Load(true, {"TaskCards"});
        tasks = framework::Models::Get<game::TaskModel>();
        ASSERT_NE(tasks, nullptr);
    }
    // Cards count from 0 here but from 1 in script and dump paths, so Card(0) is
    // HUD/TaskCards/TaskCard1.
    TaskCard* Card(int i) const { return hud->_taskCards->_cards[static_cast<std::size_t>(i)]; }
    bool Shown(int i) const { return Card(i)->gameObject().activeSelf(); }
    ReceiveRewardWindow* Reward() { return framework::GameUI::Get<ReceiveRewardWindow>(); }
    // Raises the police station until the first task is done.
    void CompleteFirstTask() {
        game::BuildingModel* police = Take(1);
        game::BaseTaskHandler* first = tasks->GetTask(1);
        // A failed assertion leaves only this helper, not the test that called it, so the test
        // would run on and add failures of its own. The first one reported is the one to look at.
        ASSERT_NE(first, nullptr);
        // Stops at the very upgrade that completes the task. The limit of ten keeps a task that
        // never completes from looping for ever, and the assertion below reports it.
        for (int i = 0; i < 10 && !first->IsCompleted(); ++i) police->Upgrade(1);
        ASSERT_TRUE(first->IsCompleted());
        // The first claim's tutorial starts now; these tests press for themselves.
        auto* tutorial = framework::Models::Get<game::TutorialModel>();
        // The tutorial is skipped one step per frame, which gives the next step a frame to start
        // before it is finished in turn.
        for (int i = 0; i < 50 && tutorial->IsActive(); ++i) {
            tutorial->FinishStep();
            Frames(1);
        }
        ASSERT_FALSE(tutorial->IsActive());
        // This static names the one button a tutorial lets through. It is cleared so that scripted
        // presses reach the other buttons as well.
        framework::BaseButton::AllowedTutorialButton = nullptr;
        BuildingInfoWindowClosed();
        Frames(2);
    }
    // The skipped tutorial's last step opened the building window: it goes.
    static void BuildingInfoWindowClosed() {
        // Find may return null when the window was never made, and there is no need to create one
        // just to close it.
        if (auto* w = framework::GameUI::Find<game::BuildingInfoWindow>(); w && w->IsOpened()) w->Close();
    }
    game::TaskModel* tasks = nullptr;
};

TEST_F(TaskScreensTest, TheStripShowsTheRunningTaskOnItsOneSlot) {
    ASSERT_EQ(game->GetParam(T::MaxTaskCards)->Level(), 1);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
    EXPECT_FALSE(Shown(2));
    const auto ui = Dump()["ui"]["HUD"];
    EXPECT_EQ(ui["HUD/TaskCards/TaskCard1/TaskText"], "Upgrade the building");
    // The two containers are the card's two looks, and exactly one of them is on at a time.
    EXPECT_TRUE(Card(0)->_activeContainer->activeSelf());
    EXPECT_FALSE(Card(0)->_completedContainer->activeSelf());
    EXPECT_EQ(Card(0)->_icon->sprite, "Buildings/Police");
    EXPECT_TRUE(Card(0)->_arrow->activeSelf());
    EXPECT_EQ(hud->GetActiveTaskCard(), Card(0));
    // The cards follow the language.
    framework::Localization::ApplyLanguage(framework::Language::Ru);
    EXPECT_EQ(Dump()["ui"]["HUD"]["HUD/TaskCards/TaskCard1/TaskText"], "Улучшите здание");
}

TEST_F(TaskScreensTest, ARunningTaskCardTakesThePlayerToItsGoal) {
    game::BuildingModel* police = buildings->GetBuilding(1);
    ASSERT_EQ(Card(0)->Task()->ID(), 1);
    ASSERT_TRUE(Card(0)->_goalButton->gameObject().activeInHierarchy());
    // Not taken yet: the camera goes to the building, where its price button is.
    game::GameCamera::Instance()->Focus(buildings->GetBuilding(0)->View()->PositionWithAssetOffset(), false, false);
    Script("press HUD/TaskCard1/GoalButton\n");
    // The camera was sent to building 0 beforehand, so it has a distance to cover. The flag is
    // read right after the press, before the move can end, and the 120 frames below let it finish.
    EXPECT_TRUE(Dump()["camera"]["focusing"].get<bool>());
    Frames(120);
    // Taken: the tap opens the building's window, where its level is raised.
    Take(1);
    // The request counter is static and keeps running, so the test compares it with its value just
    // before the press instead of with a fixed number.
    const int asked = game::BuildingWindows::InfoRequests();
    Script("press HUD/TaskCard1/GoalButton\n");
    EXPECT_EQ(game::BuildingWindows::InfoRequests(), asked + 1);
    EXPECT_EQ(game::BuildingWindows::LastInfoRequest(), police);
    // A finished task shows its claim button instead.
    if (auto* w = framework::GameUI::Find<game::BuildingInfoWindow>(); w && w->IsOpened()) w->Close();
    Frames(30);
    police->UpgradeByAd();
    EXPECT_TRUE(Card(0)->Task()->IsCompleted()) << "levels a video gave count as the window shows them";
    // With the task complete the whole running look is switched off, and the goal button goes with
    // it. That is why the check is on activeInHierarchy and not on the button's own flag.
    EXPECT_FALSE(Card(0)->_goalButton->gameObject().activeInHierarchy());
}

TEST_F(TaskScreensTest, ACompletedTaskIsClaimedThroughItsWindowAndTheNextTakesTheCard) {
    CompleteFirstTask();
    EXPECT_FALSE(Card(0)->_activeContainer->activeSelf());
    EXPECT_TRUE(Card(0)->_completedContainer->activeSelf());
    EXPECT_EQ(Dump()["ui"]["HUD"]["HUD/TaskCards/TaskCard1/Completed/ClaimButton/ClaimText"], "Claim reward");

    Script("press HUD/TaskCard1/ClaimButton\nframes 30\n");
    ASSERT_TRUE(Reward()->IsOpened());
    EXPECT_TRUE(Raised(GameEvents::FirstOpenReceiveRewardWindow));
    const auto ui = Dump()["ui"]["ReceiveRewardWindow"];
    EXPECT_EQ(ui["ReceiveRewardWindow/Window/Title"], "Mission");
    EXPECT_EQ(ui["ReceiveRewardWindow/Window/RewardTitle"], "Your reward");
    EXPECT_EQ(ui["ReceiveRewardWindow/Window/RewardText"], "<sprite name=Soft> 40");
    EXPECT_TRUE(Reward()->GetButton()->Interactable());
    // Without the focus button the get button has the row to itself, which the position check
    // below depends on.
    EXPECT_FALSE(Reward()->_focusTaskTarget->gameObject().activeSelf());  // a finished upgrade needs no pointing
    // Alone in its row, the get button stands in the middle.
    const auto centre = [](framework::BaseUIBehaviour* b) { return b->rectTransform()->ScreenCenter(); };
    const float middle = Reward()->_title->gameObject().GetComponent<engine::RectTransform>()->ScreenCenter().x;
    EXPECT_NEAR(centre(Reward()->GetButton()).x, middle, 0.5f);

    // The 40 is checked twice, as text in the window and as a change in the balance, so what is
    // promised and what is paid cannot drift apart.
    const double soft = Soft();
    Script("press ReceiveRewardWindow/GetButton\n");
    EXPECT_TRUE(Reward()->IsClosed());
    EXPECT_DOUBLE_EQ(Soft(), soft + 40);
    EXPECT_TRUE(Raised(GameEvents::FirstReceiveReward));
    // The bubbles are looked for straight after the press, with no frames in between, while they
    // are still in flight.
    EXPECT_FALSE(framework::GameUI::Get<game::ResourceBubblesContainer>()->Bubbles().empty());
    // The next task is drawn on the same card; the reward opened a second slot.
    EXPECT_TRUE(Shown(0));
    EXPECT_EQ(Card(0)->Task()->ID(), 2);
    EXPECT_EQ(Dump()["ui"]["HUD"]["HUD/TaskCards/TaskCard1/TaskText"], "Take the pizzeria");
    EXPECT_EQ(game->GetParam(T::MaxTaskCards)->Level(), 2);
    EXPECT_TRUE(Shown(1));
}

TEST_F(TaskScreensTest, AnUnfinishedTaskShowsItsRewardButCannotBeClaimed) {
    Take(1);
    Script("press HUD/TaskCard1/ClaimButton\n");  // the claim button sits in the completed look only
    EXPECT_FALSE(Reward()->IsOpened());
    // The window is opened directly, because a running card offers no claim button that would lead
    // to it.
    Reward()->Open(tasks->GetTask(1));
    EXPECT_FALSE(Reward()->GetButton()->Interactable());
    EXPECT_TRUE(Reward()->_focusTaskTarget->gameObject().activeSelf());
    // Side by side with the focus button.
    EXPECT_LT(Reward()->GetButton()->rectTransform()->ScreenCenter().x,
              Reward()->_focusTaskTarget->rectTransform()->ScreenCenter().x);
    const double soft = Soft();
    // Calls the handler past the disabled button, so the handler itself has to refuse an
    // unfinished task. A press would stop at the button and prove nothing about it.
    Reward()->OnPressedGet();
    EXPECT_DOUBLE_EQ(Soft(), soft);
    EXPECT_TRUE(Reward()->IsOpened());
    // Pointing at the building closes the window so the city shows.
    Frames(30);
    Script("press ReceiveRewardWindow/FocusButton\n");
    EXPECT_TRUE(Reward()->IsClosed());
}

TEST_F(TaskScreensTest, SlotsNeverOutnumberTheCardsAndSpareCardsHide) {
    // Ten slots are far more than the three cards, so the redraw must stop at the last card
    // instead of reading past it.
    game->GetParam(T::MaxTaskCards)->SetLevel(10);
    hud->_taskCards->RedrawCards();
    const auto running = tasks->CurrentTasks().size();
    // A card shows only if a running task has its index: with two tasks running, cards 0 and 1
    // show and card 2 hides. With three or more, all three show.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(i), static_cast<std::size_t>(i) < running) << i;
}

TEST_F(TaskScreensTest, ProgressNumbersUseTheSuffixedForm) {
    // A task of its own, with a status the game keeps like any other.
    game->TaskStatuses.emplace_back(900, game::TaskState::InProgress);
    game::Tasks data;
    data.ID = 900;
    data.TaskType = game::TaskType::CollectSoft;
    data.ActionCount = 20000;
    data.Name = "task_collect_first";
    auto handler = game::BaseTaskHandler::Create(data, tasks, game, buildings);
    handler->SetCount(1500);
    Card(2)->DrawCard(handler.get());
    // Both numbers are divided by 1000 and keep three digits: 1500 becomes 1.50K and 20000 becomes
    // 20.0K, one decimal fewer because the whole part is longer.
    EXPECT_EQ(Card(2)->_taskProgressText->text, "1.50K/20.0K");
    EXPECT_EQ(Card(2)->_icon->sprite, "IconSoftTask");
    EXPECT_FALSE(Card(2)->_arrow->activeSelf());  // the arrow points at the first tasks only
    EXPECT_EQ(Card(2)->_taskText->text, "Collect cash");
}

TEST_F(TaskScreensTest, EachTaskKindSaysItsOwnTextAndATakenBuildingTheTasksName) {
    struct Case {
        game::TaskType type;
        const char* english;
        const char* russian;
    };
    const Case cases[] = {
        {game::TaskType::TakeBuilding, "Take the pizzeria", "Захватите пиццерию"},
        {game::TaskType::UpgradeBuilding, "Upgrade the building", "Улучшите здание"},
        {game::TaskType::BuyAutoCollect, "Buy auto-collect", "Купите автосбор"},
        {game::TaskType::UpgradeCard, "Upgrade a marauder card", "Улучшите карту мародёра"},
        {game::TaskType::SpawnMarauders, "Spawn marauders", "Наймите мародёров"},
        {game::TaskType::CollectSoft, "Collect cash", "Соберите деньги"},
        {game::TaskType::CollectTokens, "Collect tokens", "Соберите жетоны"},
        {game::TaskType::BuildingLevels, "Raise building levels", "Повысьте уровни зданий"},
        // A type without a kind of its own says the task's name.
        {game::TaskType::None, "Take the pizzeria", "Захватите пиццерию"},
    };
    // Each case takes the next number, so its status entry cannot be mistaken for that of an
    // earlier case.
    int id = 900;
    for (const Case& c : cases) {
        SCOPED_TRACE(framework::EnumTools::Name(c.type));
        game->TaskStatuses.emplace_back(id, game::TaskState::InProgress);
        game::Tasks data;
        data.ID = id++;
        data.TaskType = c.type;
        data.ActionCount = 3;
        data.Var1 = "2";
        // The name is the same in every case, so a text other than the pizzeria's proves that the
        // type chose it. The cases that do expect the pizzeria are the ones that fall back on the
        // name.
        data.Name = "task_take_pizza";
        auto handler = game::BaseTaskHandler::Create(data, tasks, game, buildings);
        // The case before ended in Russian, so the language is put back before the first draw.
        framework::Localization::ApplyLanguage(framework::Language::En);
        Card(2)->DrawCard(handler.get());
        EXPECT_EQ(Card(2)->_taskText->text, c.english);
        framework::Localization::ApplyLanguage(framework::Language::Ru);
        // Redraw takes no handler and works with the one given to DrawCard, so the language is the
        // only thing that differs between the two checks.
        Card(2)->Redraw();
        EXPECT_EQ(Card(2)->_taskText->text, c.russian);
    }
}

}  // namespace
