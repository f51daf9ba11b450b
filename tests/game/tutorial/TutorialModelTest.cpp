// The step runner: what ends a step and what does not, one input per step, passed steps, the event-bus
// subscriptions of a running tutorial, the one-button lock and delayed tips.
#include <gtest/gtest.h>

#include <functional>

#include "framework/ui/BaseButton.h"
#include "game/tutorial/TutorialFinger.h"
#include "TutorialFixture.h"

namespace {

using game::GameEvents;
using game::InteractionFlags;
using game::TutorialStepResult;
using game::TutorialType;
using Condition = game::TutorialNextStepCondition;

// A scenario made of a table: each step runs its action and returns its result.
class TableSteps : public game::TutorialStepsBase {
public:
    using Action = std::function<void(TableSteps&)>;
    // The action runs first, then the result is handed to the runner. An empty action is allowed
    // and skipped.
    struct Row {
        TutorialStepResult result;
        Action action;
    };

    // The loop and the step lambdas read _rows, not rows, because the parameter has already been
    // moved from and its size can no longer be relied on. The lambdas hold this, so the object has
    // to stay at one address; StartTutorial is given it in a unique_ptr, which keeps it there.
    TableSteps(std::vector<Row> rows, int* finished) : _rows(std::move(rows)), _finished(finished) {
        std::vector<StepFunction> steps;
        // The index is captured by value, so each lambda keeps its own row number after the loop
        // has ended.
        for (std::size_t i = 0; i < _rows.size(); ++i)
            steps.push_back([this, i] {
                // Calling an empty std::function throws, hence the check for rows that only wait.
                if (_rows[i].action) _rows[i].action(*this);
                return _rows[i].result;
            });
        RegisterTutorialSteps(std::move(steps));
    }
    // The prefix of the reported step tokens: step 2 of a table is reported as "table-2".
    std::string TokenPrefix() const override { return "table"; }
    // Counts real finishes only: a scenario that is replaced by another start does not come
    // through here, which the tests check by expecting 1 after two starts. The base call must
    // stay, since the override adds to the normal ending instead of replacing it.
    void FinishTutorial() override {
        if (_finished) ++*_finished;
        TutorialStepsBase::FinishTutorial();
    }
    using TutorialStepsBase::After;
    using TutorialStepsBase::BlockerOn;
    using TutorialStepsBase::OnlyButton;
    using TutorialStepsBase::OnlyUsableButton;
    using TutorialStepsBase::SetInteraction;
    using TutorialStepsBase::ShowTip;

private:
    // Read each time a step runs, so it must live as long as the registered lambdas.
    std::vector<Row> _rows;
    // Not owned. It points at the fixture's counter, which outlives the scenario, so the count can
    // still be read after the tutorial has ended. Null means nobody is counting.
    int* _finished;
};

// Runs table scenarios through the real tutorial model. Most tests step one frame after Start,
// because a step cannot end in the frame it began.
class TutorialModelTest : public tutorialtest::TutorialFixture {
protected:
    // The model takes ownership of the scenario. The type and the 0 are the same for every table;
    // the behaviour comes from the rows alone. Calling it while a tutorial runs replaces that one,
    // and finished is not reset.
    void Start(std::vector<TableSteps::Row> rows) {
        tutorial->StartTutorial(std::make_unique<TableSteps>(std::move(rows), &finished), TutorialType::ClaimReward, 0);
    }
    static TableSteps::Row Waits(TutorialStepResult result, TableSteps::Action action = nullptr) {
        return {std::move(result), std::move(action)};
    }
    static TableSteps::Row Taps() { return {TutorialStepResult::Tap(), nullptr}; }
    // The element is a path below the HUD root, such as "CardsButton/Button", and must exist in
    // the fixture's HUD template, since the result of Find is used directly.
    framework::BaseButton* HudButton(const std::string& element) {
        return hud->gameObject().transform().Find(element)->gameObject().GetComponent<framework::BaseButton>();
    }
    // The sum over the four events a tutorial may listen to. The fixture has a subscriber of its
    // own on the first, so compare the sum with a value taken while idle, not with zero.
    static std::size_t Subscriptions() {
        return framework::AppEventsProvider::Action().SubscriberCount() +
               framework::BaseButton::AnyButtonClickedEvent().SubscriberCount() +
               framework::BaseWindow::WindowOpenedEvent().SubscriberCount() +
               framework::BaseWindow::WindowClosedEvent().SubscriberCount();
    }
    int finished = 0;
};

// At 60 frames a second, 36 held frames are too long for a tap and 18 are short enough. The limit
// lies somewhere between; the test does not pin it.
TEST_F(TutorialModelTest, OnlyAQuickTouchIsATapAndTheTapThatStartsAStepDoesNotEndIt) {
    Start({Taps(), Taps(), Taps(), Taps()});
    Frames(1);
    Tap(36);  // 0.6 s
    EXPECT_EQ(Step(), 0);
    Tap(18);  // 0.3 s
    EXPECT_EQ(Step(), 1);
    // Half a second with no input: a tap carried over from the previous step would show up here as
    // step 2.
    Frames(30);
    EXPECT_EQ(Step(), 1) << "the next step waits for a tap of its own";
    Tap();
    EXPECT_EQ(Step(), 2);
    // The mouse's primary button counts where no finger is down.
    engine::Input::MouseButton(0, true);
    // One frame with the button held and one after its release, so that the runner sees both edges
    // of the click.
    Frames(1);
    engine::Input::MouseButton(0, false);
    Frames(1);
    EXPECT_EQ(Step(), 3);
}

// The first tap is spent on the typing, so the step index stays 0 while the full text appears at
// once; only the next tap reaches the step.
TEST_F(TutorialModelTest, WhileATipTypesTheFirstTapCompletesItAndTheSecondEndsTheStep) {
    Start({Waits(TutorialStepResult::Tap(), [](TableSteps& s) { s.ShowTip("intro_tutorial_step_1"); }), Taps()});
    Frames(1);
    ASSERT_TRUE(overlay->IsPlayingTipAnim());
    Tap();
    EXPECT_EQ(Step(), 0);
    EXPECT_FALSE(overlay->IsPlayingTipAnim());
    EXPECT_EQ(overlay->_tipText->text, overlay->FullTipText());
    Tap();
    EXPECT_EQ(Step(), 1);
    EXPECT_FALSE(overlay->IsTipShowed()) << "every step starts with the overlay cleared";
}

TEST_F(TutorialModelTest, AnAwaitedEventEndsItsStepEvenWhileATipTypes) {
    const auto moved = TutorialStepResult::OnEvent(GameEvents::TutorialMarauderMoved);
    Start({Waits(moved, [](TableSteps& s) { s.ShowTip("intro_tutorial_step_1"); }), Taps()});
    Frames(1);
    ASSERT_TRUE(overlay->IsPlayingTipAnim());
    // No frame is stepped between the event and the check, so the step has to end inside the event
    // call itself.
    Raise(GameEvents::TutorialMarauderMoved);
    EXPECT_EQ(Step(), 1) << "the event is not kept for later: it ends the step now";
}

TEST_F(TutorialModelTest, PassedStepsGoByInTheSameFrameAndOnlyTheStepThatStaysIsReported) {
    int ran = 0;
    auto count = [&ran](TableSteps&) { ++ran; };
    Start({Waits(TutorialStepResult::GoToNextStep(), count), Waits(TutorialStepResult::GoToNextStep(), count),
           Waits(TutorialStepResult::Tap(), count), Taps(), Waits(TutorialStepResult::GoToNextStep())});
    // Steps 0 and 1 pass on and step 2 waits, so three actions have run before Start returns,
    // without a single frame.
    EXPECT_EQ(ran, 3);
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(steps, std::vector<std::string>{"table-2"});
    Frames(1);
    Tap();
    Tap();
    // The last step passing on ends the tutorial.
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_EQ(finished, 1);
    // A token is sent when a step is reached, not when it ends: "table-2" was there before any
    // tap. Step 4 passes on too, yet it is reported, because no later step follows it; steps 0 and
    // 1 are not.
    EXPECT_EQ(steps, (std::vector<std::string>{"table-2", "table-3", "table-4"}));
    EXPECT_TRUE(log.Contains("tutorial step 3"));
}

TEST_F(TutorialModelTest, EachConditionEndsItsStepOnlyOnWhatItNames) {
    using W = tutorialtest::CardInfoWindow;
    // feed is called twice per case, first in the step's starting frame and then one frame later,
    // so it must be repeatable. ends is the expectation for the second call only.
    struct Case {
        const char* name;
        TutorialStepResult result;
        std::function<void()> feed;
        bool ends;
    };
    // Closes the window first if it is open, so that Open raises a fresh opened event on every
    // call.
    auto openCard = [] {
        auto* w = framework::GameUI::Get<W>();
        if (w->IsOpened()) w->Close();
        w->Open();
    };
    const Case cases[] = {
        {"its event", TutorialStepResult::OnEvent(GameEvents::TutorialMarauderMoved),
         [] { Raise(GameEvents::TutorialMarauderMoved); }, true},
        {"another event", TutorialStepResult::OnEvent(GameEvents::TutorialMarauderMoved),
         [] { Raise(GameEvents::TutorialMarauderSpawned); }, false},
        {"an event parameter of the wrong kind", {Condition::Action, std::string("TutorialMarauderMoved")},
         [] { Raise(GameEvents::TutorialMarauderMoved); }, false},
        {"its window opens", {Condition::UIOpened, game::WindowType<W>()}, openCard, true},
        {"another window opens", {Condition::UIOpened, game::WindowType<W>()},
         [] {
             auto* other = framework::GameUI::Get<tutorialtest::BuildingInfoWindow>();
             other->Close();
             other->Open();
         },
         false},
        {"a window parameter of the wrong kind", {Condition::UIOpened, GameEvents::None}, openCard, false},
        {"its window only opens", {Condition::UIClosed, game::WindowType<W>()}, openCard, false},
        {"its window closes", {Condition::UIClosed, game::WindowType<W>()},
         [openCard] {
             openCard();
             framework::GameUI::Get<W>()->Close();
         },
         true},
        {"any button", TutorialStepResult::PressedButton(),
         [this] { Click(HudButton("CardsButton/Button")); }, true},
        {"a task never", {Condition::CompletedTask, {}},
         [this] {
             Raise(GameEvents::TaskFinished);
             Click(HudButton("CardsButton/Button"));
             Tap();
         },
         false},
        {"nothing ever", {Condition::None, {}},
         [this] {
             Raise(GameEvents::TutorialMarauderMoved);
             Tap();
         },
         false},
    };
    // Iterates over a copy of the list, so closing windows cannot disturb the loop. The HUD stays
    // open because the button cases click on it.
    auto closeWindows = [this] {
        const std::vector<framework::BaseWindow*> open = framework::BaseWindow::GetOpenedWindows();
        for (framework::BaseWindow* w : open)
            if (w != hud) w->Close();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that does not end its step leaves its tutorial running; this start replaces it,
        // so no cleanup is needed between cases.
        Start({Waits(c.result), Taps()});
        c.feed();  // in the frame the step started: never
        closeWindows();
        // Checked after closeWindows as well, so a close event in the starting frame must not end
        // the step either.
        EXPECT_EQ(Step(), 0);
        Frames(1);
        c.feed();
        // Must be read before closeWindows: in the "its window only opens" case, closing the card
        // window is exactly what would end the step.
        EXPECT_EQ(Step(), c.ends ? 1 : 0);
        closeWindows();
    }
}

TEST_F(TutorialModelTest, FinishStepEndsTheRunningStepButNotInItsFirstFrame) {
    // Condition::None has no input that ends it, so any progress here comes from FinishStep alone.
    Start({Waits({Condition::None, {}}), Taps()});
    tutorial->FinishStep();
    EXPECT_EQ(Step(), 0);
    Frames(1);
    tutorial->FinishStep();
    EXPECT_EQ(Step(), 1);
    // Step 1 has a first frame of its own; without this frame the next FinishStep would be
    // ignored.
    Frames(1);
    tutorial->FinishStep();
    EXPECT_FALSE(tutorial->IsActive());
    tutorial->FinishStep();  // idle: nothing
    EXPECT_EQ(finished, 1);
}

TEST_F(TutorialModelTest, ARunningTutorialListensOnceAndAFinishedOneNotAtAll) {
    const std::size_t idle = Subscriptions();
    const auto moved = TutorialStepResult::OnEvent(GameEvents::TutorialMarauderMoved);
    Start({Waits(moved), Waits(moved), Waits(moved)});
    // Four subscriptions for the whole tutorial, not four per step: three steps would otherwise
    // give twelve.
    EXPECT_EQ(Subscriptions(), idle + 4);
    // A second start replaces the scenario but not the subscriptions.
    Start({Waits(moved), Waits(moved), Waits(moved)});
    EXPECT_EQ(Subscriptions(), idle + 4);
    Frames(1);
    Raise(GameEvents::TutorialMarauderMoved);
    EXPECT_EQ(Step(), 1) << "one event, one step";
    Frames(1);
    Raise(GameEvents::TutorialMarauderMoved);
    Frames(1);
    Raise(GameEvents::TutorialMarauderMoved);
    EXPECT_FALSE(tutorial->IsActive());
    // Two starts but one finish: the replaced scenario is dropped without being counted.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Subscriptions(), idle);
    // A type with no scenario changes nothing.
    tutorial->StartTutorial(TutorialType::None, 0);
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_EQ(Subscriptions(), idle);
}

TEST_F(TutorialModelTest, DuringAStepOnlyTheAllowedButtonTakesAClickAndThatClickLiftsTheLock) {
    framework::BaseButton* spawn = HudButton("SpawnButton/Button");
    framework::BaseButton* cards = HudButton("CardsButton/Button");
    int spawnClicks = 0, cardClicks = 0;
    spawn->SetCallback([&] { ++spawnClicks; });
    cards->SetCallback([&] { ++cardClicks; });
    // The lock is set by the step's action, so it is in force as soon as Start returns.
    Start({Waits(TutorialStepResult::PressedButton(), [spawn](TableSteps& s) { s.OnlyButton(spawn); }), Taps()});
    Frames(1);
    Click(cards);
    EXPECT_EQ(cardClicks, 0);
    EXPECT_EQ(Step(), 0) << "a refused click is no press";
    Click(spawn);
    EXPECT_EQ(spawnClicks, 1);
    EXPECT_EQ(Step(), 1);
    Click(cards);
    EXPECT_EQ(cardClicks, 1);
}

TEST_F(TutorialModelTest, AGreyedOnlyButtonGetsItsStepsRemedyOrFreesTheOtherButtonsUntilItIsUsable) {
    // The screen greys the button (a price the player cannot pay): the step's remedy may make it usable and
    // the lock stays; without one, or when it does not help, the other buttons work while it is greyed.
    const struct {
        const char* name;
        bool greyed;
        // The remedy is passed in every row and runs whenever the button is greyed. In the "no
        // remedy" row it merely changes nothing.
        bool remedyHelps;
        // The expected lock after two frames, before the test makes the button usable itself.
        bool locked;
    } cases[] = {{"usable", false, false, true}, {"greyed, no remedy", true, false, false},
                 {"greyed, the remedy makes it usable", true, true, true}};
    framework::BaseButton* spawn = HudButton("SpawnButton/Button");
    framework::BaseButton* cards = HudButton("CardsButton/Button");
    int cardClicks = 0;
    cards->SetCallback([&] { ++cardClicks; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spawn->_button->interactable = !c.greyed;
        int remedies = 0;
        // The lambdas hold references to c and remedies, which end with this iteration, so the
        // tutorial must be over by the end of the loop body. The UpgradeCard event and the final
        // assert see to that.
        Start({Waits(TutorialStepResult::OnEvent(GameEvents::UpgradeCard), [&](TableSteps& s) {
            s.OnlyUsableButton([spawn] { return spawn; }, [&] {
                ++remedies;
                if (c.remedyHelps) spawn->_button->interactable = true;
            });
        })});
        Frames(2);
        // Two frames have passed but the remedy ran once: it is tried once for the step, not every
        // frame the button stays greyed.
        EXPECT_EQ(remedies, c.greyed ? 1 : 0);
        EXPECT_EQ(framework::BaseButton::AllowedTutorialButton, c.locked ? spawn : nullptr);
        cardClicks = 0;
        Click(cards);
        EXPECT_EQ(cardClicks, c.locked ? 0 : 1);
        // Usable again: the lock is back, and its click lifts it for good.
        spawn->_button->interactable = true;
        // The lock follows the button's state on a frame, not at the moment interactable changes.
        Frames(1);
        EXPECT_EQ(framework::BaseButton::AllowedTutorialButton, spawn);
        Click(spawn);
        Frames(1);
        EXPECT_EQ(framework::BaseButton::AllowedTutorialButton, nullptr);
        spawn->_button->interactable = false;
        Frames(1);
        Click(cards);
        EXPECT_EQ(framework::BaseButton::AllowedTutorialButton, nullptr);
        // Greying the button after its click must not start the cycle again. The second click on
        // cards gets through in every row: 0 + 1 where the lock held before, 1 + 1 where it did
        // not.
        EXPECT_EQ(cardClicks, c.locked ? 1 : 2);
        spawn->_button->interactable = true;
        Raise(GameEvents::UpgradeCard);
        ASSERT_FALSE(tutorial->IsActive());
    }
}

TEST_F(TutorialModelTest, AFinishedTutorialLeavesNoButtonLockedAndNoFinger) {
    framework::BaseButton* spawn = HudButton("SpawnButton/Button");
    framework::BaseButton* cards = HudButton("CardsButton/Button");
    int cardClicks = 0;
    cards->SetCallback([&] { ++cardClicks; });
    // A single step that leaves both a finger and a lock behind, so only the end of the tutorial
    // can clear them.
    Start({Waits(TutorialStepResult::OnEvent(GameEvents::FirstBuildingMoneyPickedUpComplete), [spawn](TableSteps& s) {
        game::TutorialFinger::Show(spawn);
        s.OnlyButton(spawn);
    })});
    Frames(1);
    // The awaited thing happens some other way than through the pointed button.
    Raise(GameEvents::FirstBuildingMoneyPickedUpComplete);
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_EQ(framework::BaseButton::AllowedTutorialButton, nullptr);
    EXPECT_EQ(game::TutorialFinger::CurrentFinger(), nullptr);
    Click(cards);
    EXPECT_EQ(cardClicks, 1);
}

TEST_F(TutorialModelTest, ADelayedTipIsDismissedByAQuickTapOnceShownAndThenTheCitySprints) {
    const auto moved = TutorialStepResult::OnEvent(GameEvents::TutorialMarauderMoved);
    Start({Waits(moved,
                 [](TableSteps& s) {
                     s.SetInteraction(InteractionFlags::IgnoreUnitSpeedBoost, true);
                     s.BlockerOn();
                     s.TutorialWindow->ShowTipWithDelay("intro_tutorial_step_4", 3.0f, {0.0f, -300.0f});
                 }),
           Taps()});
    Frames(1);
    // The tap takes three frames, far less than the 3 second delay, and must neither cancel the
    // delay nor lift the speed flag.
    Tap();  // before it shows: nothing
    EXPECT_TRUE(overlay->IsPlayingTipsDelay());
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreUnitSpeedBoost));
    // 180 frames on top of the 4 already stepped, so the delay is over by a few frames and the
    // text has only begun to type.
    Seconds(3.0f);
    ASSERT_TRUE(overlay->IsTipShowed());
    Tap();  // still typing: the text completes
    EXPECT_TRUE(overlay->IsTipShowed());
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreUnitSpeedBoost));
    Tap();
    EXPECT_FALSE(overlay->IsTipShowed());
    EXPECT_FALSE(overlay->IsTouchBlocked());
    // The step set this flag itself, and dismissing the tip clears it while the step goes on.
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreUnitSpeedBoost));
    EXPECT_EQ(Step(), 0) << "the step still waits for its event";
    Raise(GameEvents::TutorialMarauderMoved);
    EXPECT_EQ(Step(), 1);
}

TEST_F(TutorialModelTest, AStepMayStartAnotherTutorialAndTheReplacedOnesLaterActionsNeverRun) {
    int late = 0;
    Start({Waits(TutorialStepResult::Tap(), [&late](TableSteps& s) { s.After(0.5f, [&late] { ++late; }); }),
           Waits(TutorialStepResult::Tap(), [this](TableSteps&) {
               // This runs inside a step of the scenario being replaced, and that step still reads
               // its row's result after the action returns. The old scenario therefore has to stay
               // alive until the call is over.
               tutorial->StartTutorial(std::make_unique<TableSteps>(std::vector<TableSteps::Row>{Taps(), Taps()},
                                                                    &finished),
                                       TutorialType::UpgradeCharacter, 0);
           })});
    Frames(1);
    Tap();
    EXPECT_EQ(tutorial->Type(), TutorialType::UpgradeCharacter);
    EXPECT_EQ(Step(), 0);
    // Twice the 0.5 seconds of the first scenario's delayed action, so it would have run by now
    // had it survived the replacement.
    Seconds(1.0f);
    EXPECT_EQ(late, 0);
    Tap();
    Tap();
    EXPECT_FALSE(tutorial->IsActive());
    // Only the second scenario reached its end; the first was replaced and does not count.
    EXPECT_EQ(finished, 1);
}

TEST_F(TutorialModelTest, FinishingGivesSceneTapsAndDragsBackAndClosesTheOverlay) {
    Start({Waits(TutorialStepResult::Tap(), [](TableSteps& s) {
        s.SetInteraction(InteractionFlags::IgnoreSceneDrag, true);
        s.BlockerOn();
    })});
    EXPECT_TRUE(overlay->IsOpened());
    // The step asked only for the drag flag and the blocker, yet scene taps are ignored as well,
    // and both flags have to be undone at the end.
    EXPECT_TRUE(Interaction(InteractionFlags::IgnoreSceneTaps));
    Frames(1);
    Tap();
    EXPECT_FALSE(tutorial->IsActive());
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneTaps));
    EXPECT_FALSE(Interaction(InteractionFlags::IgnoreSceneDrag));
    EXPECT_TRUE(overlay->IsClosed());
    // The overlay stays out of the window stack: the HUD kept the top all along.
    EXPECT_TRUE(hud->IsTop());
}

}  // namespace
