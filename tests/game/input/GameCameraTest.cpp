/*
 * Checks the camera's limits, zoom, focus and follow movements by calling GameCamera directly and
 * advancing time by hand. The fixture's camera stands at (2, 2, 2) and looks along (-1, -1, -1),
 * so its view centres on the ground point 2 less in x and in z; most expected positions rest on
 * that offset. Animated movement advances in ValueTweens::Update, while following also needs
 * UpdateMe to start each short movement. A separate fixture loads the game to check the limits
 * taken from the city file.
 */
#include <cmath>
#include <algorithm>
#include <functional>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/ValueTween.h"
#include "framework/model/Models.h"
#include "game/input/GameCamera.h"
#include "game/input/SceneInteractionModel.h"
#include "support/TestSupport.h"

namespace {

using engine::ValueTweens;
using game::GameCamera;
using game::InteractionFlags;

class GameCameraTest : public testing_support::FreshState {
protected:
    // Starts at size 2, inside the 0.7 to 3.0 zoom range, and counts each CamFocused event so that
    // tests can tell a finished focus from a cancelled one.
    GameCameraTest() {
        engine::GameObject* o = engine::GameObject::Create("Camera");
        o->transform().localPosition = {2, 2, 2};
        o->transform().localRotation = engine::Camera::LookRotation({-1, -1, -1});
        cam = o->AddComponent<GameCamera>();
        cam->SetSize(2.0f);
        interaction = framework::Models::Add<game::SceneInteractionModel>();
        cam->CamFocused.Subscribe([this] { ++focused; });
    }
    // Steps the tweens at 60 frames a second. UpdateMe is not called here, so a follow starts no
    // new movement during Run.
    static void Run(float seconds) {
        for (float t = 0; t < seconds; t += 1.0f / 60.0f) ValueTweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
    }
    bool DragBlocked() const { return interaction->Flags.Has(InteractionFlags::IgnoreSceneDrag); }

    GameCamera* cam = nullptr;
    game::SceneInteractionModel* interaction = nullptr;
    int focused = 0;
};

TEST_F(GameCameraTest, RegistersItselfAndConvertsSizesAndPoints) {
    EXPECT_EQ(GameCamera::Instance(), cam);
    ASSERT_NE(GameCamera::EngineCam(), nullptr);
    EXPECT_EQ(GameCamera::EngineCam(), cam->gameObject().GetComponent<engine::Camera>());
    // Relative sizes map 0 to 0.7 and 1 to 3.0, so 0.5 gives 0.7 + 2.3 * 0.5 = 1.85.
    EXPECT_FLOAT_EQ(cam->RelativeToSize(0.5f), 1.85f);
    EXPECT_FLOAT_EQ(cam->SizeToRelative(3.0f), 1.0f);
    cam->SetRelativeOrthographicSize(1.5f);
    EXPECT_FLOAT_EQ(cam->Size(), 0.7f + 2.3f * 1.5f) << "the relative size is not clamped";

    cam->transform().localPosition = {7, 2, 5};
    // ToWorldPos takes the offset of 2 off x and z and puts the point on the ground: (7, 2, 5)
    // becomes (5, 0, 3). ToCamPos adds the offset and ignores the height of the point it is given.
    EXPECT_EQ(cam->ToWorldPos(), glm::vec3(5, 0, 3));
    EXPECT_EQ(cam->ToCamPos({1, 9, 1}), glm::vec3(3, 2, 3)) << "the camera keeps its height";
    // SetBounds takes limits on the ground and stores limits for the camera, so x from -5 to 5
    // becomes -3 to 7. The fields then compare directly with the camera's position.
    cam->SetBounds({-5, 0, -5}, {5, 0, 5});
    EXPECT_EQ(cam->_boundsMin, glm::vec3(-3, 0, -3));
    EXPECT_EQ(cam->_boundsMax, glm::vec3(7, 0, 7));

    engine::GameObject::DestroyImmediate(&cam->gameObject());
    EXPECT_EQ(GameCamera::Instance(), nullptr);
    EXPECT_EQ(GameCamera::EngineCam(), nullptr);
}

// The float overload changes the size by 0.05 per unit: -4 takes 3.0 to 2.8. The bool overload
// makes one step of 0.05, true for larger and false for smaller, and the second false is held at
// 0.7.
TEST_F(GameCameraTest, PinchAndStepZoomStayWithinTheLimits) {
    cam->ChangeZoom(1000.0f);
    EXPECT_FLOAT_EQ(cam->Size(), 3.0f);
    cam->ChangeZoom(-4.0f);
    EXPECT_FLOAT_EQ(cam->Size(), 2.8f);
    cam->ChangeZoom(-1000.0f);
    EXPECT_FLOAT_EQ(cam->Size(), 0.7f);
    cam->ChangeZoom(true);
    EXPECT_FLOAT_EQ(cam->Size(), 0.75f);
    cam->ChangeZoom(false);
    cam->ChangeZoom(false);
    EXPECT_FLOAT_EQ(cam->Size(), 0.7f);
}

TEST_F(GameCameraTest, BoundsOfZeroLeaveTheirSideOpen) {
    // Written straight to the fields, so these are camera limits without the shift that SetBounds
    // adds.
    cam->_boundsMin = {-5, 0, 0};
    cam->_boundsMax = {5, 0, 10};
    cam->transform().localPosition = {0, 2, 0};
    // From (0, 2, 0), x would reach -20 and is held at -5, y rises to 5, and z goes to -20 because
    // its lower limit of 0 counts as none.
    cam->Move({-20, 3, -20});
    EXPECT_EQ(cam->Position(), glm::vec3(-5, 5, -20)) << "no lower z bound, y never bounded";
    cam->Move({40, 0, 60});
    EXPECT_EQ(cam->Position(), glm::vec3(5, 5, 10));
    cam->_boundsMin = cam->_boundsMax = glm::vec3(0.0f);
    cam->Move({100, 0, -100});
    EXPECT_EQ(cam->Position(), glm::vec3(105, 5, -90));
}

TEST_F(GameCameraTest, SetBoundsLeavesASideGivenAsZeroOpen) {
    // A zero has to be stored as zero. Shifted by the offset it would become 2, a real limit, and
    // the side would no longer be open. The other values do shift: -5 to -3 and 10 to 12.
    cam->SetBounds({-5, 0, 0}, {0, 0, 10});
    EXPECT_EQ(cam->_boundsMin, glm::vec3(-3, 0, 0));
    EXPECT_EQ(cam->_boundsMax, glm::vec3(0, 0, 12));
    cam->Move({50, 0, -50});
    EXPECT_EQ(cam->Position(), glm::vec3(52, 2, -48));
}

class GameCameraCityTest : public testing_support::FreshState {};

TEST_F(GameCameraCityTest, TheCityFileBoundsTheLoadedCamera) {
    testing_support::TempDir data;
    game::ScenarioRunner runner(testing_support::TestOptions(data));
    ASSERT_TRUE(runner.RunUntilLoaded());
    GameCamera* cam = GameCamera::Instance();
    ASSERT_NE(cam, nullptr);
    // assets/city.json: min (-4.6, 0, -4.8), max (4.8, 0, 5.4), shifted by the camera's offset of 2.
    EXPECT_NEAR(cam->_boundsMin.x, -2.6f, 1e-5f);
    EXPECT_NEAR(cam->_boundsMin.z, -2.8f, 1e-5f);
    EXPECT_NEAR(cam->_boundsMax.x, 6.8f, 1e-5f);
    EXPECT_NEAR(cam->_boundsMax.z, 7.4f, 1e-5f);
    // Dragged far towards a corner, the screen's edges stop near the city's edges instead of showing the lawn
    // beyond: the middle of the side edge towards that corner looks past the corner, at most a unit and a half
    // along the screen's horizontal (the outer lots and trees stand there).
    auto groundAt = [](glm::vec2 screen) {
        // Follows the screen point's ray down to height 0, which it meets at the distance
        // -origin.y / direction.y.
        const engine::Ray ray = GameCamera::EngineCam()->ScreenPointToRay(screen);
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    };
    const float w = static_cast<float>(engine::Camera::ScreenWidth()), h = static_cast<float>(engine::Camera::ScreenHeight());
    // The screen's horizontal runs diagonally on the ground.
    const glm::vec3 out = glm::vec3(-1.0f, 0.0f, 1.0f) / std::sqrt(2.0f);
    const glm::vec3 corner = glm::vec3(-4.6f, 0.0f, 5.4f) + out * 1.5f;
    // How far out the side edge towards the corner reaches: past the city's corner, not past the margin.
    auto reach = [&] { return std::max(glm::dot(groundAt({0.0f, h * 0.5f}), out), glm::dot(groundAt({w, h * 0.5f}), out)); };
    for (float size : {0.9f, 1.3f}) {
        cam->SetSize(size);
        cam->Move({-100, 0, 100});
        // Projected on the diagonal, the city's corner lies at (4.6 + 5.4) / sqrt(2), about 7.07,
        // and the margin ends at about 8.57. The reach must fall between the two at either size,
        // so the stop depends on how much the view shows.
        EXPECT_GE(reach(), glm::dot(glm::vec3(-4.6f, 0.0f, 5.4f), out)) << size;
        EXPECT_LE(reach(), glm::dot(corner, out) + 2e-3f) << size;
        // The stored limits hold as well, whatever the view would allow.
        EXPECT_GE(cam->Position().x, -2.6f - 1e-5f);
        EXPECT_LE(cam->Position().z, 7.4f + 1e-5f);
    }
    // Zooming out by the wheel at the corner pulls the view in with it.
    cam->SetSize(0.7f);
    cam->Move({-100, 0, 100});
    // No Move follows the zoom, so the last check passes only if WheelZoom itself corrects the
    // position.
    cam->WheelZoom(-20.0f);
    EXPECT_FLOAT_EQ(cam->Size(), 3.0f);
    EXPECT_LE(reach(), glm::dot(corner, out) + 2e-3f);
}

TEST_F(GameCameraTest, AnimatedFocusBlocksDragsAndOnlyTheLastRaisesFocused) {
    cam->Focus(glm::vec3(10, 0, 0), true, false);
    EXPECT_TRUE(DragBlocked());
    // Less than the whole movement, so the camera must be somewhere between x = 2 and its goal of
    // x = 12.
    Run(0.25f);
    EXPECT_GT(cam->Position().x, 2.0f);
    EXPECT_LT(cam->Position().x, 12.0f);
    // Replaces the running focus. The camera ends at (2, 2, 12), with x back at 2, and the
    // replaced focus raises no event of its own.
    cam->Focus(glm::vec3(0, 0, 10), true, false);
    Run(0.6f);
    EXPECT_EQ(focused, 1);
    EXPECT_FALSE(DragBlocked());
    EXPECT_NEAR(glm::length(cam->Position() - glm::vec3(2, 2, 12)), 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(cam->Size(), 2.0f) << "no zoom asked";

    cam->Focus(glm::vec3(5, 0, 5), false, true);
    EXPECT_EQ(cam->Position(), glm::vec3(7, 2, 7));
    Run(1.0f);
    EXPECT_EQ(focused, 1) << "an instant focus raises nothing";
    EXPECT_FLOAT_EQ(cam->Size(), 2.0f) << "and does not zoom";
}

TEST_F(GameCameraTest, CancelledFocusGivesDragsBack) {
    cam->Focus(glm::vec3(10, 0, 0), true, false);
    Run(0.1f);
    cam->Focus(glm::vec3(1, 0, 1), false, false);
    EXPECT_FALSE(DragBlocked()) << "an instant focus replacing a moving one must not leave drags off";
    cam->Focus(glm::vec3(10, 0, 0), true, false);
    // A move by hand ends the focus at once. The second of running afterwards shows that neither
    // cancelled focus raises its event late.
    cam->Move({1, 0, 0});
    EXPECT_FALSE(DragBlocked());
    EXPECT_FALSE(cam->IsFocusing());
    Run(1.0f);
    EXPECT_EQ(focused, 0);
    // A flag someone else set stays set while no focus runs.
    interaction->Flags.Set(InteractionFlags::IgnoreSceneDrag);
    cam->Interrupt();
    EXPECT_TRUE(DragBlocked());
}

// A focus aims for size 1.3 and the overview for 3.0, but one zoom covers at most 1.3. So a focus
// from 3.0 stops at 1.7 and an overview from 1.3 stops at 2.6, while a start closer to the goal,
// such as 2.0 or 2.9, reaches it.
TEST_F(GameCameraTest, FocusZoomAndOverviewZoomMoveAtMostTheZoomLength) {
    struct Row {
        float start;
        bool overview;
        float end;
    };
    const Row rows[] = {
        {2.0f, false, 1.3f}, {3.0f, false, 1.7f}, {1.0f, false, 1.3f},
        {1.3f, true, 2.6f},  {1.7f, true, 3.0f},  {2.9f, true, 3.0f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.start << (row.overview ? " overview" : " focus"));
        cam->SetSize(row.start);
        if (row.overview)
            cam->FocusToMap(0.0f);
        else
            cam->Focus(glm::vec3(0.0f), true, true);
        Run(1.0f);
        EXPECT_NEAR(cam->Size(), row.end, 1e-5f);
        EXPECT_FALSE(cam->IsZooming());
    }
    cam->SetSize(1.0f);
    cam->Focus(glm::vec3(0.0f), true, true);
    ValueTweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
    EXPECT_FLOAT_EQ(cam->Size(), 1.3f) << "from below the target the first step jumps there";
    EXPECT_FALSE(cam->IsZooming());
}

TEST_F(GameCameraTest, FollowsATransformWithShortMovements) {
    engine::GameObject* target = engine::GameObject::Create("target");
    target->transform().localPosition = {6, 0, 6};
    cam->FocusToTransform(&target->transform());
    // Each frame starts a fresh movement from where the camera is: it closes in on the camera position
    // that centres the target, at the camera's own height.
    for (int i = 0; i < 150; ++i) {
        // The tween step carries out the movement that the previous UpdateMe began; UpdateMe then
        // begins the next one from the new position.
        ValueTweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
        cam->UpdateMe(1.0f / 60.0f);
    }
    EXPECT_NEAR(glm::length(cam->Position() - glm::vec3(8, 2, 8)), 0.0f, 0.05f);
    EXPECT_NEAR(glm::length(cam->ToWorldPos() - glm::vec3(6, 0, 6)), 0.0f, 0.05f);
    cam->ClearTransformFocus();
    // The target moves after the follow has ended. The camera must stay near (8, 2, 8), even once
    // a leftover movement has had a second to finish.
    target->transform().localPosition = {0, 0, 0};
    cam->UpdateMe(0.1f);
    Run(1.0f);
    EXPECT_NEAR(glm::length(cam->Position() - glm::vec3(8, 2, 8)), 0.0f, 0.05f);
    // A focus after the follow centres its point again.
    cam->Focus(glm::vec3(1, 0, 1), false, false);
    // Projects the point through the real camera, which checks the offset of 2 against the view
    // itself: the focused point must land within half a pixel of the screen's centre.
    const glm::vec3 centre = GameCamera::EngineCam()->WorldToScreenPoint({1, 0, 1});
    EXPECT_NEAR(centre.x, engine::Camera::ScreenWidth() * 0.5f, 0.5f);
    EXPECT_NEAR(centre.y, engine::Camera::ScreenHeight() * 0.5f, 0.5f);
    cam->SetPos({1, 2, 3}, false);
    EXPECT_EQ(cam->Position(), glm::vec3(1, 2, 3));

    // The follow ends and at once something else places the camera: its last short movement stops.
    struct Row {
        const char* what;
        std::function<void()> place;
        glm::vec3 end;
    };
    const Row rows[] = {
        {"focus", [this] { cam->Focus(glm::vec3(-3, 0, -3), false, false); }, {-1, 2, -1}},
        {"set", [this] { cam->SetPos({-1, 2, 0}, false); }, {-1, 2, 0}},
        {"drag", [this] { cam->Move({-9, 0, -9}); }, {-10, 2, -10}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        cam->SetPos({-1, 2, -1}, false);
        target->transform().localPosition = {6, 0, 6};
        cam->FocusToTransform(&target->transform());
        ValueTweens::Update(1.0f / 60.0f, 1.0f / 60.0f);
        // Begins a short movement that no tween step has advanced yet, so the camera still stands
        // at (-1, 2, -1) when the row places it. That is why the drag by -9 ends at -10.
        cam->UpdateMe(1.0f / 60.0f);
        cam->ClearTransformFocus();
        row.place();
        const glm::vec3 placed = cam->Position();
        // Gives the leftover movement time to act. If placing the camera had not stopped it, the
        // position would drift away from the one just noted.
        Run(0.5f);
        EXPECT_NEAR(glm::length(cam->Position() - placed), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(placed - row.end), 0.0f, 1e-5f);
    }
}

}  // namespace
