// The camera's short glide to a building just bought, and what it yields to.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/Input.h"
#include "game/input/GameCamera.h"
#include "game/input/InputModel.h"
#include "game/input/SceneInteractionModel.h"
#include "game/tutorial/TutorialModel.h"
#include "game/tutorial/TutorialStepsBase.h"
#include "game/views/BuildingView.h"
#include "GameScreensFixture.h"

namespace {

using game::GameCamera;

// Press, moves and release must carry the same id to be one finger.
constexpr int FINGER = 0;

// A tutorial that holds the stage: its one step waits for what never comes here.
class HoldingSteps : public game::TutorialStepsBase {
public:
    HoldingSteps() {
        RegisterTutorialSteps({[] { return game::TutorialStepResult::OnEvent(game::GameEvents::FirstCollectCard); }});
    }
    std::string TokenPrefix() const override { return "holding"; }
};

// Starts each test with the camera over building 6 and building 1 still unbought, then keeps the
// camera position that buying building 1 should lead to. Tests judge a glide by whether the camera
// ends at that goal.
class CameraGlideTest : public gamescreens::GameScreensFixture {
protected:
    void SetUp() override {
        Load(true);
        camera = GameCamera::Instance();
        ASSERT_NE(camera, nullptr);
        police = buildings->GetBuilding(1);
        ASSERT_EQ(police->State(), game::BuildingState::NotBuilt);
        // Looking at the far side of the city.
        far = buildings->GetBuilding(6)->View()->PositionWithAssetOffset();
        camera->Focus(far, false, false);
        // Camera positions are compared, not building positions, so the building's place is
        // converted to where the camera stands when looking at it.
        goal = camera->ToCamPos(police->View()->PositionWithAssetOffset());
        // A distance above 1 against the 0.01 allowed by Near keeps "stayed" and "arrived" from
        // being mistaken for each other.
        ASSERT_GT(glm::length(camera->Position() - goal), 1.0f);
        focused = 0;
        // Subscribed only after the camera was placed, so the count starts with what the test
        // itself causes.
        camera->CamFocused.Subscribe([this] { ++focused; });
    }
    void Buy() {
        // Sets the money to exactly the price, so the purchase does not depend on what the loaded
        // game holds.
        SetSoft(police->ParamValue(gamescreens::T::BuildingPrice));
        police->Build();
        // A failure here leaves only this helper; the calling test still runs on.
        ASSERT_EQ(police->State(), game::BuildingState::WaitingForMarauders);
    }
    // A finger dragging across the middle of the screen, held down.
    void StartDrag() {
        const glm::vec2 middle(540.0f, 960.0f);
        engine::Input::TouchDown(FINGER, middle);
        Frames(1);
        // Ten moves of 20, one per frame, carry the finger 200 to the right. It stays down until
        // EndDrag.
        for (int i = 1; i <= 10; ++i) {
            engine::Input::TouchMove(FINGER, middle + glm::vec2(20.0f * static_cast<float>(i), 0.0f));
            Frames(1);
        }
    }
    void EndDrag() {
        engine::Input::TouchUp(FINGER);
        Frames(1);
    }
    // Compares by distance, since a moving camera need not land on bit-equal coordinates.
    bool Near(const glm::vec3& a, const glm::vec3& b) const { return glm::length(a - b) < 0.01f; }

    GameCamera* camera = nullptr;
    game::BuildingModel* police = nullptr;
    glm::vec3 far{0.0f}, goal{0.0f};
    int focused = 0;
};

TEST_F(CameraGlideTest, ABuildingJustBoughtDrawsTheCameraThereWithoutTakingDragsAway) {
    Buy();
    EXPECT_TRUE(camera->IsGliding());
    Frames(2);
    EXPECT_FALSE(framework::Models::Get<game::SceneInteractionModel>()->Flags.Has(game::InteractionFlags::IgnoreSceneDrag))
        << "the player may take the camera back at any moment";
    Frames(60);
    EXPECT_FALSE(camera->IsFocusing());
    EXPECT_TRUE(Near(camera->Position(), goal));
    EXPECT_EQ(focused, 0) << "nobody waits for a glide";
}

// Who else moves the camera when the building is bought.
enum class Mover { Tutorial, FocusUnderWay, Drag };

class CameraGlideYieldsTest : public CameraGlideTest, public testing::WithParamInterface<Mover> {};

TEST_P(CameraGlideYieldsTest, TheGlideYieldsToWhoeverMovesTheCamera) {
    const Mover mover = GetParam();
    // Only one unit from the start, so a focus there ends well away from the bought building's
    // goal.
    const glm::vec3 elsewhere = far + glm::vec3(1, 0, 0);
    if (mover == Mover::Tutorial)
        framework::Models::Get<game::TutorialModel>()->StartTutorial(std::make_unique<HoldingSteps>(),
                                                                     game::TutorialType::ClaimReward);
    if (mover == Mover::FocusUnderWay) camera->Focus(elsewhere, true, false);
    if (mover == Mover::Drag) StartDrag();
    // Read after the mover has started, because a drag has already shifted the camera by then.
    const glm::vec3 before = camera->Position();
    Buy();
    EXPECT_FALSE(camera->IsGliding());
    EXPECT_TRUE(Near(camera->Position(), before));
    // The finger is lifted only after the purchase, so the drag is still held when the glide would
    // begin.
    if (mover == Mover::Drag) EndDrag();
    Frames(60);
    EXPECT_FALSE(Near(camera->Position(), goal)) << "the camera stays with whoever moves it";
    if (mover == Mover::FocusUnderWay) {
        EXPECT_TRUE(Near(camera->Position(), camera->ToCamPos(elsewhere))) << "the focus reaches its own goal";
        // The one event belongs to the focus; a glide raises none.
        EXPECT_EQ(focused, 1);
    }
}

// Names each case after its mover, so a failure shows which one it was; GoogleTest needs these
// names to be unique.
INSTANTIATE_TEST_SUITE_P(Movers, CameraGlideYieldsTest, testing::Values(Mover::Tutorial, Mover::FocusUnderWay, Mover::Drag),
                         [](const testing::TestParamInfo<Mover>& info) {
                             switch (info.param) {
                             case Mover::Tutorial: return std::string("Tutorial");
                             case Mover::FocusUnderWay: return std::string("FocusUnderWay");
                             case Mover::Drag: return std::string("Drag");
                             }
                             // Reached only by a value outside the listed cases; the function must
                             // still return a string.
                             return std::string();
                         });

TEST_F(CameraGlideTest, ADragDuringTheGlideStopsIt) {
    Buy();
    Frames(3);
    // The glide has to be still running after three frames, or the drag would have nothing to
    // stop.
    ASSERT_TRUE(camera->IsGliding());
    StartDrag();
    EXPECT_FALSE(camera->IsGliding());
    // Taken while the finger is still down: neither the release nor the 60 frames after it may
    // move the camera from here.
    const glm::vec3 left = camera->Position();
    EndDrag();
    Frames(60);
    EXPECT_TRUE(Near(camera->Position(), left));
    EXPECT_FALSE(Near(camera->Position(), goal));
}

}  // namespace
