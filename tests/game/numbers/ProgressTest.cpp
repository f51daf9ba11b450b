/*
 * Checks progress that runs from a current value towards a target, and the levelled parameters
 * stored next to it. Changes are scaled by a delta factor and then tested against the target,
 * which either completes the progress or starts a new cycle. Much of the code compares the quick
 * route, asking how many changes stay quiet and skipping them in one go, with the same changes
 * made singly. Targets are shared with the test, so moving one reaches the progress through its
 * event. Parameter tests install a balance asset before asking for next-level values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/Json.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameBalance.h"
#include "game/numbers/GameParam.h"
#include "game/numbers/GameProgress.h"
#include "game/numbers/RepeatedSum.h"
#include "support/TestSupport.h"

namespace {

using game::BigNumber;
using game::GameParam;
using game::GameParamType;
using game::GameProgress;
using State = game::Progress::State;

// Counts the events of the progress objects a test watches. The counters stay in the fixture, and
// tests read them through Last().
class ProgressTest : public testing_support::FreshState {
protected:
    struct Counts {
        int updated = 0, completed = 0, states = 0;
    };
    Counts Watch(game::Progress& p) {
        // The handlers hold their own share of the counters, so these stay valid for whichever of
        // fixture and progress goes last.
        auto c = std::make_shared<Counts>();
        _watched.push_back(c);
        p.UpdatedEvent.Subscribe([c] { ++c->updated; });
        p.CompletedEvent.Subscribe([c] { ++c->completed; });
        p.StateChangedEvent.Subscribe([c](State) { ++c->states; });
        // A separate zeroed object goes back to the caller; the running tallies are read through
        // Last().
        return {};
    }
    // Tallies of the most recently watched progress. Watch must have been called before, as back()
    // on an empty vector is undefined.
    const Counts& Last() const { return *_watched.back(); }
    std::vector<std::shared_ptr<Counts>> _watched;
};

TEST_F(ProgressTest, ReachingTheTargetCompletesOrLoops) {
    struct Row {
        bool looped;
        double change;
        double current;
        State state;
        int updated, completed;
    };
    const Row rows[] = {
        {false, 25, 10, State::Completed, 1, 1},
        {true, 25, 0, State::Active, 1, 1},
        {false, 10, 10, State::Completed, 1, 1},
        {false, 4, 4, State::Active, 1, 0},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.looped ? "looped" : "not looped");
        // A new progress for each row, so no value, state or event count carries over.
        GameProgress p(GameParamType::MarauderProductionDelay, std::make_shared<BigNumber>(10.0), r.looped);
        Watch(p);
        // Overshoot is dropped: a change of 25 against a target of 10 ends at 10, or at 0 when
        // looped, with one completion and not two. Landing exactly on the target completes as
        // well.
        p.Change(r.change);
        EXPECT_DOUBLE_EQ(p.CurrentValue(), r.current);
        EXPECT_EQ(p.GetState(), r.state);
        EXPECT_EQ(Last().updated, r.updated);
        EXPECT_EQ(Last().completed, r.completed);
    }
}

TEST_F(ProgressTest, DeltaFactorUncheckedChangesAndPausedProgress) {
    game::Progress p(std::make_shared<BigNumber>(10.0), false);
    p.MutableDeltaK()->SetValue(2.0);
    // The factor scales the change, not the stored value: 3 * 2 = 6, then 4 * 2 = 8 more makes 14.
    p.Change(3.0);
    EXPECT_DOUBLE_EQ(p.CurrentValue(), 6.0);
    p.Change(4.0, false);
    EXPECT_DOUBLE_EQ(p.CurrentValue(), 14.0);  // above the target until the next check
    EXPECT_EQ(p.GetState(), State::Active);
    // The check left out above happens here: 14 is cut back to the target 10 and the state becomes
    // completed.
    p.CheckProgress();
    EXPECT_TRUE(p.IsCompleted());
    p.Change(1.0);
    EXPECT_DOUBLE_EQ(p.CurrentValue(), 10.0);  // completed ignores changes

    game::Progress paused(std::make_shared<BigNumber>(10.0), false);
    Watch(paused);
    // Pause returns the progress for chaining. The second call finds it paused already and raises
    // no state event, which is why the count at the end is 1.
    paused.Pause().Pause();
    paused.Change(50.0);
    EXPECT_DOUBLE_EQ(paused.CurrentValue(), 0.0);
    paused.Reset();  // active again without a state event
    EXPECT_EQ(paused.GetState(), State::Active);
    EXPECT_EQ(Last().states, 1);
}

// The catch-up asks again after every ordinary step; a kept answer must equal a fresh count whatever
// happened in between.
TEST_F(ProgressTest, QuietChangesKeptBetweenQuestionsEqualAFreshCount) {
    // Shared with the progress, so that actions below can move the target from outside.
    auto target = std::make_shared<BigNumber>(5.0);
    game::Progress p(target, true);
    const double delta = 0.02;
    // What one change really adds: the delta times the factor, or the bare delta when there is no
    // factor object.
    auto step = [&p](double d) { return (p.DeltaK() ? p.DeltaK()->Value() : 1.0) * d; };
    auto expectFresh = [&](const char* after) {
        // From 0, steps of 0.02 reach 5.0 after about 250 changes, so 249 and 250 sit right at the
        // cycle's end. The small limits stop the count early, and 2048 lies well past the end.
        for (long long limit : {1LL, 7LL, 100LL, 249LL, 250LL, 2048LL}) {
            const long long fresh =
                game::repeated::CountBelow(p.CurrentValue(), step(delta), p.TargetValue(), limit);
            EXPECT_EQ(p.QuietChanges(delta, limit), fresh) << "after " << after << ", limit " << limit;
        }
    };
    struct Action {
        const char* name;
        std::function<void()> run;
    };
    // The actions run in this order on one progress, so each starts from what the earlier ones
    // left: the target is 50 and the step 0.06 by the time the restarts run. Moving an entry
    // changes what later ones test.
    const std::vector<Action> actions{
        {"nothing", [] {}},
        {"a small question first", [&] { p.QuietChanges(delta, 3); }},
        {"one change", [&] { p.Change(delta); }},
        {"a skipped run", [&] { p.SkipChanges(delta, p.QuietChanges(delta, 2048) - 5); }},
        {"changes up to the cycle's end", [&] {
             for (int i = 0; i < 8; ++i) p.Change(delta);
         }},
        {"a change of another size", [&] { p.Change(0.5); }},
        {"a longer target", [&] { target->SetValue(50.0); }},
        {"a set value", [&] { p.SetValue(1.25); }},
        {"a faster step", [&] { p.MutableDeltaK()->SetValue(3.0); }},
        {"a value set back to the counted one", [&] {
             // Counts from v, steps away and comes back. The current value matches the counted one
             // again although changes happened in between.
             const double v = p.CurrentValue();
             p.QuietChanges(delta, 2048);
             p.Change(delta);
             p.SetValue(v);
         }},
        {"a pause and play", [&] {
             p.Pause();
             // A paused progress ignores the change, so the answer must not move on by one here.
             p.Change(delta);
             p.Play();
         }},
        // A looped cycle starts again from the value it was counted from: the count from there is kept.
        {"a restart after a skipped cycle", [&] {
             p.Reset();
             p.QuietChanges(delta, 2048);
             // Skips the whole quiet run, so that the next change ends the cycle. With steps of
             // 0.06 towards 50 that is about 833 changes, well inside the limit of 2048.
             p.SkipChanges(delta, p.QuietChanges(delta, 2048));
             p.Change(delta);
         }},
        {"a restart after a count stopped short by its limit", [&] {
             p.Reset();
             // An answer of 3 here means only that the limit was met. Kept as the full length of
             // the cycle, it would be wrong for the larger limits asked afterwards.
             p.QuietChanges(delta, 3);
             p.Change(delta);
             p.Reset();
         }},
        {"a restart after the target moved", [&] {
             p.Reset();
             p.QuietChanges(delta, 2048);
             // The kept count was made for a target of 50; from the same start and step, 7.5 is
             // reached after about 125 changes instead of 833.
             target->SetValue(7.5);
             p.Reset();
         }},
        {"a restart from minus zero", [&] {
             p.Reset();
             p.QuietChanges(delta, 2048);
             // -0.0 compares equal to the 0.0 that was counted from, though its bits differ. The
             // answer must match a fresh count from -0.0.
             p.SetValue(-0.0);
         }},
    };
    for (const Action& a : actions) {
        a.run();
        expectFresh(a.name);
        // One ordinary change between two rounds of questions: an answer kept from the first round
        // has to shrink with it or be counted again.
        p.Change(delta);
        expectFresh(a.name);
    }
}

// The catch-up's way through a looped cycle, again and again: quiet runs in one go, the ending step on its own.
// The cycles restart from 0 with the same step, so the kept counts and sums answer most of them.
TEST_F(ProgressTest, RestartedCyclesTakenInRunsEndAsTheSingleChanges) {
    // Two targets of equal value keep the progress objects independent; the test moves both at the
    // same cycle.
    auto stepTarget = std::make_shared<BigNumber>(3.7);
    auto runTarget = std::make_shared<BigNumber>(3.7);
    game::Progress stepped(stepTarget, true), run(runTarget, true);
    int steppedEnds = 0, runEnds = 0;
    stepped.CompletedEvent.Subscribe([&] { ++steppedEnds; });
    run.CompletedEvent.Subscribe([&] { ++runEnds; });
    const double delta = 0.02;
    for (int cycle = 0; cycle < 60; ++cycle) {
        // Now and then the cycle gets faster or longer, as a boost or a level does.
        if (cycle == 20) {
            stepped.MutableDeltaK()->SetValue(1.37);
            run.MutableDeltaK()->SetValue(1.37);
        }
        if (cycle == 40) {
            stepTarget->SetValue(2.25);
            runTarget->SetValue(2.25);
        }
        const int ends = runEnds;
        while (runEnds == ends) {
            // Quiet changes are those that leave the value below the target. With a target of 3.7
            // and steps of 0.02 that is about 184, and the ordinary change after them ends the
            // cycle.
            const long long quiet = run.QuietChanges(delta, 2048);
            run.SkipChanges(delta, quiet);
            for (long long i = 0; i < quiet; ++i) stepped.Change(delta);
            run.Change(delta);
            stepped.Change(delta);
        }
        ASSERT_EQ(runEnds, steppedEnds) << "cycle " << cycle;
        // Compared exactly: a skipped run must round as the single additions do, or the difference
        // would build up within a cycle.
        ASSERT_EQ(run.CurrentValue(), stepped.CurrentValue()) << "cycle " << cycle;
    }
    // Part of a cycle, then the rest of it from where it stopped.
    run.SkipChanges(delta, 30);
    // The step is now 0.02 * 1.37 = 0.0274, so 30 changes reach about 0.82 of 2.25 and cannot end
    // the cycle. About 82 fit in all, which leaves some 52 for the next question.
    for (int i = 0; i < 30; ++i) stepped.Change(delta);
    const long long rest = run.QuietChanges(delta, 2048);
    run.SkipChanges(delta, rest);
    for (long long i = 0; i < rest; ++i) stepped.Change(delta);
    EXPECT_EQ(run.CurrentValue(), stepped.CurrentValue());
    EXPECT_EQ(runEnds, steppedEnds);
}

TEST_F(ProgressTest, TargetChangesAreCheckedAtOnce) {
    auto target = std::make_shared<BigNumber>(10.0);
    game::Progress p(target, false);
    p.Change(6.0);
    target->SetValue(5.0);  // lowered to below the current value
    EXPECT_TRUE(p.IsCompleted());
    EXPECT_DOUBLE_EQ(p.CurrentValue(), 5.0);
    target->SetValue(20.0);  // raising it does not reactivate
    EXPECT_TRUE(p.IsCompleted());
    // Play makes a completed progress active again and keeps its value, so the next change goes
    // from 5 to 6.
    p.Play();
    p.Change(1.0);
    EXPECT_DOUBLE_EQ(p.CurrentValue(), 6.0);
    EXPECT_EQ(p.GetState(), State::Active);

    auto loopTarget = std::make_shared<BigNumber>(10.0);
    game::Progress looped(loopTarget, true);
    looped.Change(7.0);
    // A target lowered exactly onto the current value counts as reached, and a looped progress
    // starts over at once.
    loopTarget->SetValue(7.0);
    EXPECT_DOUBLE_EQ(looped.CurrentValue(), 0.0);
    EXPECT_EQ(looped.GetState(), State::Active);
}

TEST_F(ProgressTest, ResetWithTargetZeroCompletesAgainAndProgressValueOfNothingIsZero) {
    game::Progress p(std::make_shared<BigNumber>(0.0), false);
    // With target 0 the share done is given as 0 instead of the NaN that 0 / 0 would produce.
    EXPECT_DOUBLE_EQ(p.ProgressValue(), 0.0);
    // Reset checks the target too: 0 has already reached 0, so the progress does not stay active.
    p.Reset();
    EXPECT_TRUE(p.IsCompleted());
}

TEST_F(ProgressTest, OutlivedTargetKeepsNoDanglingSubscription) {
    auto target = std::make_shared<BigNumber>(10.0);
    { game::Progress p(target, false); }
    EXPECT_FALSE(target->UpdatedEvent.HasSubscribers());
    // Raises the target's event after the progress is gone. A subscription left behind would call
    // into a destroyed object.
    target->SetValue(3.0);
}

TEST_F(ProgressTest, StoredFormRoundTripsAndCopyFromTakesState) {
    GameProgress p(GameParamType::DailyRewardTimer, std::make_shared<BigNumber>(86400.0), true);
    p.Change(12.5);
    p.Pause();
    const engine::Json j = p;
    // States and types are stored as numbers, 3 for paused and 45 for this type, so renumbering
    // either enum would change the meaning of saved data.
    EXPECT_EQ(j.dump(),
              R"({"_target":{"_sourceValue":86400.0,"_value":86400.0,"_boostK":1.0},)"
              R"("_current":{"_sourceValue":12.5,"_value":12.5,"_boostK":1.0},)"
              R"("_deltaK":{"_sourceValue":1.0,"_value":1.0,"_boostK":1.0},"_looped":true,"_state":3,"_type":45})");
    auto loaded = GameProgress::FromJson(j);
    EXPECT_EQ(loaded->Type(), GameParamType::DailyRewardTimer);
    EXPECT_TRUE(loaded->IsPaused());

    GameProgress live(GameParamType::DailyRewardTimer, std::make_shared<BigNumber>(100.0), false);
    int states = 0;
    live.StateChangedEvent.Subscribe([&](State) { ++states; });
    // Target, current value, loop flag and state are all taken over. Going from active to paused
    // raises a single state event.
    live.CopyFrom(*loaded);
    EXPECT_DOUBLE_EQ(live.TargetValue(), 86400.0);
    EXPECT_DOUBLE_EQ(live.CurrentValue(), 12.5);
    EXPECT_TRUE(live.Looped());
    EXPECT_TRUE(live.IsPaused());
    EXPECT_EQ(states, 1);
}

class GameParamTest : public testing_support::FreshState {};

TEST_F(GameParamTest, LevelEventsAndNextLevelValueAtTheCap) {
    // Only MarauderMax gets a row, so Soft further down has no curve and its next value is the
    // current one. The asset is handed over before the first next-level question.
    auto balance = std::make_unique<game::GameBalance>();
    balance->Progressions.push_back({GameParamType::MarauderMax, 3, 1, 1, 4, true, 0});
    framework::SingletonAsset<game::GameBalance>::SetInstance(std::move(balance));

    GameParam p(GameParamType::MarauderMax, 3.0);
    int changed = 0;
    p.LevelChanged.Subscribe([&] { ++changed; });
    p.SetLevel(1);  // the same level still raises
    EXPECT_EQ(changed, 1);
    EXPECT_DOUBLE_EQ(p.GetNextLvlValue(), 4.0);
    p.SetLevel(4);
    EXPECT_DOUBLE_EQ(p.GetNextLvlValue(), 3.0);  // at the cap: the current value

    GameParam same(GameParamType::MarauderMax, 3.0);
    same.SetLevel(4);
    // Both are at level 4, so nothing is raised. This differs from SetLevel, which raises even for
    // the level already held.
    p.CopyFrom(same);
    EXPECT_EQ(changed, 2);  // no level change, no event
    GameParam other(GameParamType::MarauderMax, 3.0);
    // A new parameter starts at level 1, so this copy lowers the level from 4 and raises the third
    // event.
    p.CopyFrom(other);
    EXPECT_EQ(p.Level(), 1);
    EXPECT_EQ(changed, 3);

    GameParam noCurve(GameParamType::Soft, 7.0);
    EXPECT_DOUBLE_EQ(noCurve.GetNextLvlValue(), 7.0);
    // As a flag, 7 is true and 0 is false.
    EXPECT_TRUE(noCurve.IsTrue());
    EXPECT_TRUE(GameParam(GameParamType::Soft, 0.0).IsFalse());
}

TEST_F(GameParamTest, StoredFormPutsTheNumberFirst) {
    GameParam p(GameParamType::Tokens, 30.0);
    p.SetLevel(3);
    const engine::Json j = p;
    // The three number members come first and _type and _level follow. The exact text comparison
    // guards that order.
    EXPECT_EQ(j.dump(), R"({"_sourceValue":30.0,"_value":30.0,"_boostK":1.0,"_type":3,"_level":3})");
    GameParam back;
    j.get_to(back);
    EXPECT_EQ(back.Type(), GameParamType::Tokens);
    EXPECT_EQ(back.Level(), 3);
    EXPECT_DOUBLE_EQ(back.Value(), 30.0);
}

}  // namespace
