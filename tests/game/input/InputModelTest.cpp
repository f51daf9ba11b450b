/*
 * Plays touches, pinches and wheel turns against the loaded scene and checks the camera and the
 * number of taps. Input comes either from direct Input calls, each followed by frames that let the
 * game see it, or from script lines passed to Run, which also returns the state dump. Several
 * tests compare ground points under the screen instead of camera positions, because a drag is
 * meant to hold the ground to the finger.
 */
#include <sstream>

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Physics.h"
#include "framework/model/Models.h"
#include "framework/tools/GameLayers.h"
#include "game/input/GameCamera.h"
#include "game/input/InputModel.h"
#include "game/input/SceneInteractionModel.h"
#include "support/TestSupport.h"

namespace {

using engine::Input;
using game::GameCamera;

// The runner's scene past the intro: a slanted camera over a ground plane, the input models registered by the loader.
class InputModelTest : public testing_support::FreshState {
protected:
    InputModelTest() : runner(testing_support::TestOptions(data)) {
        // EXPECT is used because a fatal ASSERT cannot be used in a constructor. The models are
        // fetched after loading, since the loader registers them.
        EXPECT_TRUE(testing_support::LoadWithoutIntro(runner));
        input = framework::Models::Get<game::InputModel>();
        interaction = framework::Models::Get<game::SceneInteractionModel>();
        input->TappedEvent.Subscribe([this](glm::vec2) { ++taps; });
    }
    // Finds the ground under a screen point, ignoring other layers. The result is empty when the
    // ray misses, and the tests dereference it unchecked, so they must pick points that lie over
    // the ground.
    std::optional<glm::vec3> Ground(glm::vec2 screen) const {
        auto hit = engine::Physics::Raycast(GameCamera::EngineCam()->ScreenPointToRay(screen), INFINITY,
                                            framework::GameLayers::Mask(framework::GameLayers::GROUND));
        return hit ? std::optional<glm::vec3>(hit->point) : std::nullopt;
    }
    // Adds a dump to the script and parses the whole output as JSON, so the script's own commands
    // must print nothing.
    engine::Json Run(const std::string& script) {
        std::ostringstream out;
        EXPECT_EQ(runner.RunScript(script + "\ndump\n", out), "");
        return engine::Json::parse(out.str());
    }

    // Declared ahead of runner because members are built in that order and the runner's options
    // are made from this folder.
    testing_support::TempDir data;
    game::ScenarioRunner runner;
    game::InputModel* input = nullptr;
    game::SceneInteractionModel* interaction = nullptr;
    int taps = 0;
};

TEST_F(InputModelTest, DragKeepsTheGroundPointUnderTheFinger) {
    const glm::vec2 from(540, 960), to(700, 1300);
    // Taken before the touch, while the camera is still at rest. After the drag the same ground
    // point must lie under the finger's new place.
    const glm::vec3 grabbed = *Ground(from);
    Input::TouchDown(0, from);
    runner.RunFrames(1);
    for (int i = 1; i <= 20; ++i) {
        Input::TouchMove(0, from + (to - from) * (i / 20.0f));
        runner.RunFrames(1);
    }
    EXPECT_TRUE(input->Dragging());
    EXPECT_NEAR(glm::length(*Ground(to) - grabbed), 0.0f, 1e-3f);
    Input::TouchUp(0);
    runner.RunFrames(2);
    EXPECT_EQ(taps, 0) << "a drag is no tap";
    EXPECT_FALSE(input->Dragging());
}

TEST_F(InputModelTest, TapsSmallMovesLongHoldsAndBlockedDrags) {
    auto dump = Run("touch 540 960");
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(dump["camera"]["position"], engine::Json({2.0, 2.0, 2.0}));

    // 0.04 ground units of movement stay a tap; the camera does not move.
    const glm::vec3 g0 = *Ground({540, 960});
    const glm::vec3 g1 = *Ground({540, 970});
    // Measures what 10 pixels cover on the ground and scales that to 0.04 units. If 10 pixels
    // covered 0.02 units, this would give 20 pixels.
    const float pixelsFor004 = 10.0f * 0.04f / glm::length(g1 - g0);
    Input::TouchDown(0, {540, 960});
    runner.RunFrames(1);
    Input::TouchMove(0, {540, 960 + pixelsFor004});
    runner.RunFrames(1);
    Input::TouchUp(0);
    runner.RunFrames(2);
    EXPECT_EQ(taps, 2);
    EXPECT_FALSE(input->Dragging());

    Input::TouchDown(0, {540, 960});
    runner.RunFrames(36);  // 0.6 s
    Input::TouchUp(0);
    runner.RunFrames(2);
    EXPECT_EQ(taps, 2) << "a long hold is no tap";

    // With the flag set both gestures must leave the camera alone: the drag its position and the
    // pinch its size.
    interaction->Flags.Set(game::InteractionFlags::IgnoreSceneDrag);
    dump = Run("drag 540 960 900 1500 10\npinch 540 960 100 600 10");
    EXPECT_EQ(dump["camera"]["position"], engine::Json({2.0, 2.0, 2.0}));
    EXPECT_EQ(dump["camera"]["size"], 2.0);
}

TEST_F(InputModelTest, APinchIsNoTapAndTheFingerLeftDragsOnWithoutAJump) {
    // One finger down first, a second one joins, both spread; the second lifts and the first moves a pixel.
    Input::TouchDown(0, {540, 960});
    runner.RunFrames(1);
    Input::TouchDown(1, {700, 960});
    runner.RunFrames(1);
    for (int i = 1; i <= 5; ++i) {
        Input::TouchMove(0, {540.0f - 20.0f * i, 960});
        Input::TouchMove(1, {700.0f + 20.0f * i, 960});
        runner.RunFrames(1);
    }
    EXPECT_LT(GameCamera::Instance()->Size(), 2.0f) << "spreading zooms in";
    Input::TouchUp(1);
    runner.RunFrames(1);
    const glm::vec3 before = GameCamera::Instance()->Position();
    // The first finger had reached 540 - 5 * 20 = 440, so this is one pixel. The camera may move
    // only by about that much; measuring from an older grab point would make it jump.
    Input::TouchMove(0, {441, 960});
    runner.RunFrames(1);
    EXPECT_NEAR(glm::length(GameCamera::Instance()->Position() - before), 0.0f, 0.01f);
    Input::TouchUp(0);
    runner.RunFrames(2);

    // Both down together, a short pinch, lifted one after the other within the tap time.
    Input::TouchDown(0, {500, 960});
    Input::TouchDown(1, {600, 960});
    runner.RunFrames(1);
    Input::TouchMove(1, {620, 960});
    runner.RunFrames(1);
    // One finger is left for a frame and then lifts quickly, which on its own would look like a
    // tap. The touch has to count as a pinch until the last finger is up.
    Input::TouchUp(1);
    runner.RunFrames(1);
    Input::TouchUp(0);
    runner.RunFrames(2);
    EXPECT_EQ(taps, 0) << "a pinch is no tap";

    Run("touch 540 960");
    EXPECT_EQ(taps, 1) << "the next touch taps again";
}

TEST_F(InputModelTest, AFingerHeldThroughAFocusDragsOnFromWhereTheFocusLeftTheCamera) {
    Input::TouchDown(0, {540, 960});
    runner.RunFrames(1);
    for (int i = 1; i <= 10; ++i) {
        Input::TouchMove(0, {540, 960.0f + 10.0f * i});
        runner.RunFrames(1);
    }
    ASSERT_TRUE(input->Dragging());
    GameCamera* cam = GameCamera::Instance();
    cam->Focus(glm::vec3(1, 0, -1), true, false);
    // 40 frames are about 0.67 s, enough for the focus to finish while the finger stays down at
    // (540, 1060).
    runner.RunFrames(40);
    ASSERT_FALSE(cam->IsFocusing());
    const glm::vec3 focused = cam->Position();
    // The focus on (1, 0, -1) puts the camera at (3, 2, 1), offset by 2 in x and z.
    EXPECT_NEAR(glm::length(focused - glm::vec3(3, 2, 1)), 0.0f, 1e-4f);
    runner.RunFrames(2);  // the finger rests
    EXPECT_NEAR(glm::length(cam->Position() - focused), 0.0f, 1e-4f) << "the focus is not undone";
    // Moving on drags from the point under the finger now.
    const glm::vec3 grabbed = *Ground({540, 1060});
    Input::TouchMove(0, {540, 1200});
    runner.RunFrames(1);
    EXPECT_NEAR(glm::length(*Ground({540, 1200}) - grabbed), 0.0f, 1e-3f);
    Input::TouchUp(0);
    runner.RunFrames(2);
    EXPECT_EQ(taps, 0);
}

TEST_F(InputModelTest, PinchAndWheelZoomWithinLimits) {
    auto dump = Run("pinch 540 960 400 300 1");  // 100 pixels closer: +5, held at the largest size
    EXPECT_NEAR(dump["camera"]["size"].get<double>(), 3.0, 1e-5);
    // The last numbers are the starting distance, the final distance and the steps. Spreading by
    // 20 pixels lowers the size by 20 * 0.05 = 1, from 3.0 to 2.0.
    dump = Run("pinch 540 960 100 120 1");
    EXPECT_NEAR(dump["camera"]["size"].get<double>(), 2.0, 1e-5);
    dump = Run("pinch 540 960 100 10000 10");
    EXPECT_NEAR(dump["camera"]["size"].get<double>(), 0.7, 1e-5);
    // A wheel notch is a relative step: two notches out from the smallest size, then the whole range both ways.
    dump = Run("wheel -1\nwheel -1");
    // Each notch outwards multiplies the size by 1.13, so two of them lead from 0.7 to about
    // 0.894.
    EXPECT_NEAR(dump["camera"]["size"].get<double>(), 0.7 * 1.13 * 1.13, 1e-4);
    dump = Run("wheel -13");
    EXPECT_NEAR(dump["camera"]["size"].get<double>(), 3.0, 1e-5);
    dump = Run("wheel 6.5\nwheel 6.5");
    EXPECT_NEAR(dump["camera"]["size"].get<double>(), 0.7, 1e-5);

    std::vector<game::ScriptCommand> parsed;
    // Parse returns its error without running anything. The three lines have no steps, a word in
    // place of a number, and a missing coordinate.
    EXPECT_NE(game::ScenarioRunner::Parse("drag 1 2 3 4 0", parsed), "");
    EXPECT_NE(game::ScenarioRunner::Parse("pinch 1 2 x 4 5", parsed), "");
    EXPECT_NE(game::ScenarioRunner::Parse("touch 1", parsed), "");
}

}  // namespace
