/*
 * Steps the loader one frame at a time and pins down its state, progress and events. The runner
 * creates the loader during the first frame, so the tests run that frame before they subscribe or
 * look at the window. Further tests show what loading depends on: it stands still without focus,
 * yet goes on when the time scale is zero.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Time.h"
#include "framework/model/Models.h"
#include "game/ui/SmallScreens.h"
#include "support/TestSupport.h"

namespace {

using game::LoaderState;

class LoaderTest : public testing_support::FreshState {
protected:
    // GoogleTest builds a new fixture for each test, so each starts with its own data folder.
    testing_support::TempDir data;
};

TEST_F(LoaderTest, FollowsTheFrameByFrameSchedule) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    int loaded = 0;
    std::vector<std::pair<LoaderState, float>> afterFrame;
    // One frame more than loading takes, so a second loaded event or a late change of state would
    // show up.
    for (int frame = 1; frame <= 21; ++frame) {
        runner.RunFrames(1);
        if (frame == 1) runner.Loader()->LoadedEvent.Subscribe([&] { ++loaded; });
        afterFrame.emplace_back(runner.Loader()->State(), runner.Loader()->Progress());
    }
    struct Row {
        int frame;
        LoaderState state;
        float progress;
    };
    // Progress grows in equal parts inside a stage: seven steps of 0.15 / 7 take it from 0.05 at
    // frame 1 to 0.20 at frame 8, and six of 0.25 / 6 from 0.65 at frame 13 to 0.90 at frame 19.
    // Entering a new state takes a frame of its own, in which progress stays put, as at frames 9,
    // 11, 13 and 20.
    const Row rows[] = {
        {1, LoaderState::InitializingComponents, 0.05f}, {2, LoaderState::InitializingComponents, 0.05f + 0.15f / 7},
        {8, LoaderState::InitializingComponents, 0.20f}, {9, LoaderState::LoadingSave, 0.20f},
        {10, LoaderState::LoadingSave, 0.40f},           {11, LoaderState::Calculating, 0.40f},
        {12, LoaderState::Calculating, 0.65f},           {13, LoaderState::Finishing, 0.65f},
        {14, LoaderState::Finishing, 0.65f + 0.25f / 6}, {19, LoaderState::Finishing, 0.90f},
        {20, LoaderState::Finished, 0.90f},              {21, LoaderState::Finished, 0.90f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.frame);
        // Frames count from 1 and the vector from 0.
        EXPECT_EQ(afterFrame[static_cast<std::size_t>(row.frame - 1)].first, row.state);
        EXPECT_NEAR(afterFrame[static_cast<std::size_t>(row.frame - 1)].second, row.progress, 1e-5);
    }
    EXPECT_EQ(loaded, 1);
}

TEST_F(LoaderTest, TheLoadingTextIsInTheSettingsLanguage) {
    // Before the language is applied the current table is empty; the window still speaks English.
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    runner.RunFrames(1);
    ASSERT_NE(runner.Loader()->GetLoadingWindow(), nullptr);
    ASSERT_NE(runner.Loader()->GetLoadingWindow()->_loadingText, nullptr);
    EXPECT_EQ(runner.Loader()->GetLoadingWindow()->_loadingText->text, "Loading...");
}

TEST_F(LoaderTest, StateStepsRaiseEveryStateButStarted) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    runner.RunFrames(1);  // the loader exists after the first frame
    // The first state was entered before anyone could subscribe, so it is read directly and the
    // event supplies the rest. InitializingGameServices is visible only through the event: the
    // loader passes through it between the ends of frames 8 and 9.
    std::vector<LoaderState> steps{runner.Loader()->State()};
    runner.Loader()->StateChangedEvent.Subscribe([&](LoaderState s) { steps.push_back(s); });
    runner.RunFrames(30);
    const std::vector<LoaderState> expected{LoaderState::InitializingComponents, LoaderState::InitializingGameServices,
                                            LoaderState::LoadingSave, LoaderState::Calculating,
                                            LoaderState::Finishing, LoaderState::Finished};
    EXPECT_EQ(steps, expected);
}

TEST_F(LoaderTest, NothingRunsWithoutFocusAndLoadingResumesAfter) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    // Five frames stop in the middle of InitializingComponents, where both state and progress
    // could still move.
    runner.RunFrames(5);
    const auto state = runner.Loader()->State();
    const float progress = runner.Loader()->Progress();
    engine::Application::SetFocus(false);
    runner.RunFrames(100);
    EXPECT_EQ(runner.Loader()->State(), state);
    EXPECT_FLOAT_EQ(runner.Loader()->Progress(), progress);
    engine::Application::SetFocus(true);
    // 5 + 15 makes the 20 frames a full load needs, so the 100 frames without focus must have
    // counted for nothing.
    runner.RunFrames(15);
    EXPECT_EQ(runner.Loader()->State(), LoaderState::Finished);
}

TEST_F(LoaderTest, TimeScaleZeroStillRunsTheFrameStep) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    // Loading still finishes at frame 20 with a delta time of 0, so its schedule goes by frames
    // and not by scaled time.
    engine::Time::SetTimeScale(0.0f);
    runner.RunFrames(20);
    EXPECT_EQ(runner.Loader()->State(), LoaderState::Finished);
    EXPECT_EQ(engine::Time::DeltaTime(), 0.0f);
}

TEST_F(LoaderTest, LoaderIsTheFirstModel) {
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    runner.RunFrames(20);
    auto models = framework::Models::All();
    ASSERT_FALSE(models.empty());
    // Asking for the base type could match any model, so getting the loader back relies on it
    // being registered ahead of the others.
    EXPECT_EQ(framework::Models::Get<framework::BaseModel>(), runner.Loader());
}

}  // namespace
