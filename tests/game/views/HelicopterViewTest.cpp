// The helicopter in the loaded city: its route, a flight from start to finish, hiding, and taps on it.
#include <algorithm>
#include <memory>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/SceneArt.h"
#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/dev/InputCommands.h"
#include "game/input/GameCamera.h"
#include "game/input/SceneInteractionModel.h"
#include "game/roads/CityScene.h"
#include "game/views/BuildingView.h"
#include "game/views/CityArt.h"
#include "game/views/HelicopterView.h"
#include "framework/ui/GameUI.h"
#include "game/ui/StoreWindows.h"
#include "support/TestSupport.h"

namespace {

using game::HelicopterView;

// Stands for the helicopter's model: the view only needs something to bind.
class StandInHelicopter : public framework::BaseModel {};

// The fixture loads a whole city for each test. view and interaction are plain pointers to objects
// the running game supplies, so the fixture never deletes them.
class HelicopterViewTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes GoogleTest skip the test body, so the tests can use view
        // without checking it for null.
        runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
        ASSERT_TRUE(testing_support::LoadWithoutIntro(*runner));
        ASSERT_NE(game::CityScene::Instance(), nullptr);
        view = game::CityScene::Instance()->GetHelicopter();
        ASSERT_NE(view, nullptr);
        interaction = framework::Models::Get<game::SceneInteractionModel>();
    }
    // Steps until the flight ends; the number of steps.
    int FlyToTheEnd(float dt = 0.02f) {
        // The call on which Fly returns false is not counted. The cap keeps a flight that never
        // ends from hanging the test run.
        int steps = 0;
        while (view->Fly(dt) && steps < 100000) ++steps;
        return steps;
    }
    // Cosine of the angle between the nose and the way to the given point, seen from above: 1 is
    // straight at it, -1 straight away. Height is dropped from both vectors. The point must not
    // lie directly above or below the helicopter, since a zero vector cannot be normalized.
    static float Heading(const HelicopterView& v, const glm::vec3& to) {
        glm::vec3 d = to - v.transform().position();
        d.y = 0;
        glm::vec3 f = v.transform().forward();
        f.y = 0;
        return glm::dot(glm::normalize(d), glm::normalize(f));
    }

    // Members are destroyed in reverse order, so the runner goes before the directory it was
    // given.
    testing_support::TempDir data;
    std::unique_ptr<game::ScenarioRunner> runner;
    HelicopterView* view = nullptr;
    game::SceneInteractionModel* interaction = nullptr;
};

TEST_F(HelicopterViewTest, WaitsHiddenOnTheCityRoute) {
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_FALSE(view->IsMoving());
    const auto& route = game::CityScene::Instance()->GetHelicopterRoute();
    EXPECT_EQ(view->_startPositions, route.StartPositions);
    EXPECT_EQ(view->_finishPositions, route.FinishPositions);
    EXPECT_FLOAT_EQ(view->_speed, route.Speed);
    game::CityArt::Register();
    EXPECT_NE(engine::SceneArt::MeshFor(*view), nullptr) << "a drawing backend has a look for it";
}

TEST_F(HelicopterViewTest, FliesFromAStartToAFinishWhateverItFacedBefore) {
    // Left facing away from every finish of the route: the old heading must not end the flight.
    view->_startPositions = {{-7, 2.5f, -7}};
    // With one start and one finish there is nothing to choose from, so the exact positions can be
    // checked.
    view->_finishPositions = {{7, 2.5f, 7}};
    view->transform().SetLocalEulerAngles({0, 225, 0});  // forward towards -x, -z
    view->Spawn();
    EXPECT_TRUE(view->gameObject().activeSelf());
    EXPECT_EQ(view->transform().position(), glm::vec3(-7, 2.5f, -7));
    EXPECT_NEAR(Heading(*view, view->FinishPosition()), 1.0f, 1e-4f);
    EXPECT_EQ(view->_animator->TriggerCount(HelicopterView::PULSE_TRIGGER), 1);
    ASSERT_TRUE(view->IsMoving());

    // The way is sqrt(14² + 14²), about 19.8 units. At a speed of 2, for example, a step covers
    // 0.04 units and the flight takes about 495 steps. The tolerance of two steps covers the
    // rounding at the end.
    const float distance = glm::length(glm::vec3(14, 0, 14));
    const int steps = FlyToTheEnd(0.02f);
    EXPECT_NEAR(static_cast<float>(steps), distance / (view->_speed * 0.02f), 2.0f);
    // The flight may stop short of the finish or beyond it, but by less than one step.
    EXPECT_LT(glm::length(view->transform().position() - glm::vec3(7, 2.5f, 7)), view->_speed * 0.02f);
    EXPECT_FALSE(view->IsMoving());

    view->Hide();
    EXPECT_FALSE(view->gameObject().activeSelf());
    // Hide sets the finish back to zero. Zero is also a valid finish, as the test with a finish at
    // the origin shows, so it cannot be read as "no flight".
    EXPECT_EQ(view->FinishPosition(), glm::vec3(0.0f));
    EXPECT_EQ(view->_animator->TriggerCount(HelicopterView::IDLE_TRIGGER), 1);
}

// Spawn with a camera may move both ends of the flight to suit the view. What has to survive from
// the route is its direction and its height.
TEST_F(HelicopterViewTest, EveryFlightCrossesWhatTheCameraShowsFromOffTheScreenToOffTheScreen) {
    struct Look {
        glm::vec3 centre;  // the ground point the camera centres
        float size;
        int width, height;
    };
    const Look looks[] = {
        {{0, 0, 0}, 2.0f, 1080, 1920},     {{3, 0, -2}, 2.0f, 1080, 1920}, {{-4, 0, 4}, 0.7f, 1080, 1920},
        {{1, 0, 3}, 3.0f, 1080, 1920},     {{0, 0, 0}, 2.0f, 412, 915},    {{-2, 0, -3}, 1.3f, 1440, 1920},
    };
    auto* camera = game::GameCamera::Instance();
    const engine::Camera& cam = *game::GameCamera::EngineCam();
    // A copy of the full route to loop over, while the view's own lists are cut down to one pair
    // per flight.
    const auto route = game::CityScene::Instance()->GetHelicopterRoute();
    const float dt = 0.02f;
    for (const Look& look : looks)
        for (const glm::vec3& start : route.StartPositions)
            for (const glm::vec3& finish : route.FinishPositions) {
                SCOPED_TRACE(testing::Message() << "centre " << look.centre.x << "," << look.centre.z << " size "
                                                << look.size << " screen " << look.width << "x" << look.height
                                                << " from " << start.x << "," << start.z << " to " << finish.x << ","
                                                << finish.z);
                // The camera must be in its final place before Spawn(cam). The checks below
                // project through the same camera, so moving it later would measure another view
                // than the one the flight was laid out for.
                engine::Camera::SetScreenSize(look.width, look.height);
                camera->SetSize(look.size);
                camera->Focus(look.centre, false, false);
                view->_startPositions = {start};
                view->_finishPositions = {finish};
                view->Spawn(cam);
                ASSERT_TRUE(view->IsMoving());
                // Flying slower than _speed is allowed, because a close camera leaves only a short
                // way across the screen and the time in view has a minimum.
                EXPECT_LE(view->FlightSpeed(), view->_speed);
                EXPECT_FLOAT_EQ(view->transform().position().y, start.y);
                // Its heading is the route's.
                const glm::vec3 way = glm::normalize(glm::vec3(finish.x - start.x, 0, finish.z - start.z));
                EXPECT_NEAR(glm::dot(glm::normalize(view->FinishPosition() - view->StartPosition()), way), 1.0f, 1e-4f);
                // Pixels the body reaches from its centre on this screen.
                const float reach = HelicopterView::BODY_RADIUS / look.size * static_cast<float>(look.height) * 0.5f;
                // Pixels by which a point lies past the screen edge it oversteps most; negative
                // while it is on the screen. On 1080x1920 the point (1200, 500) gives max(-1200,
                // 120, -500, -1420) = 120, and the middle gives -540.
                auto outside = [&](const glm::vec3& p) {
                    const glm::vec3 s = cam.WorldToScreenPoint(p);
                    return std::max({-s.x, s.x - static_cast<float>(look.width), -s.y, s.y - static_cast<float>(look.height)});
                };
                // The centre must be a body's reach past the edge, so that no part of the
                // helicopter pops into view. At size 2 and height 1920 one world unit is 1920 / 2
                // * 0.5 = 480 pixels. The factor 0.99 absorbs rounding.
                EXPECT_GE(outside(view->StartPosition()), reach * 0.99f) << "it enters from off the screen";
                EXPECT_GE(outside(view->FinishPosition()), reach * 0.99f) << "it leaves off the screen";
                float seen = 0.0f, nearestToCentre = 1e9f;
                int steps = 0;
                // The body runs before the first Fly, so the start is sampled too. The position
                // after the last Fly is not sampled here and is checked after the loop.
                do {
                    const glm::vec3 s = cam.WorldToScreenPoint(view->transform().position());
                    if (outside(view->transform().position()) < 0) seen += dt;
                    nearestToCentre = std::min(nearestToCentre, glm::length(glm::vec2(s) - glm::vec2(look.width, look.height) * 0.5f));
                } while (view->Fly(dt) && ++steps < 100000);
                // Entering and leaving can each fall between two samples, hence the allowance of
                // two steps.
                EXPECT_GE(seen, HelicopterView::MIN_SECONDS_IN_VIEW - 2 * dt) << "on the screen long enough to tap";
                // The samples rarely hit the exact middle. The bound is two steps in pixels: at
                // speed 1 and size 2 on a height of 1920 a step is 0.02 * 480 = 9.6 pixels and the
                // bound 19.2.
                EXPECT_LT(nearestToCentre, view->FlightSpeed() * dt / look.size * static_cast<float>(look.height))
                    << "through the middle of the screen";
                EXPECT_GE(outside(view->transform().position()), 0.0f) << "the flight ends off the screen";
            }
    // The screen size is set through a static call and does not belong to this view or camera, so
    // the usual size is put back.
    engine::Camera::SetScreenSize(1080, 1920);
}

TEST_F(HelicopterViewTest, AFinishAtTheOriginIsStillAFlight) {
    view->_startPositions = {{6, 0, 0}};
    view->_finishPositions = {{0, 0, 0}};
    view->Spawn();
    EXPECT_EQ(view->FinishPosition(), glm::vec3(0.0f));
    EXPECT_TRUE(view->IsMoving());
    // Six units take 300 / _speed steps of 0.02, so this bound holds for speeds below 3. A zero
    // finish mistaken for "no flight" would give no steps at all.
    EXPECT_GT(FlyToTheEnd(), 100);
    EXPECT_LT(glm::length(view->transform().position()), 0.1f);
}

TEST_F(HelicopterViewTest, WithoutARouteItNamesTheFaultAndStaysDown) {
    // The starts stay filled: one empty list is enough to refuse the flight.
    view->_finishPositions.clear();
    view->Spawn();
    EXPECT_TRUE(log.Contains("HelicopterView has no start or finish positions", engine::LogLevel::Error));
    EXPECT_FALSE(view->IsMoving());
    EXPECT_FALSE(view->gameObject().activeSelf());
    // Fly without a flight returns false, which also ends any loop that waits on it.
    EXPECT_FALSE(view->Fly(0.02f));
}

TEST_F(HelicopterViewTest, ATapOnTheFlyingHelicopterOpensItsOfferInsteadOfASprint) {
    StandInHelicopter model;
    view->SetModel(&model);
    // SetModel on the view also reaches the interaction model, which must hold the same object and
    // not another one.
    EXPECT_EQ(interaction->Helicopter(), &model);
    int pressed = 0;
    interaction->HelicopterPressedEvent.Subscribe([&] { ++pressed; });

    view->_startPositions = {{0.5f, 1.0f, 0.5f}};
    view->_finishPositions = {{-3, 1.0f, -3}};
    view->Spawn();
    // The pixel is worked out once and used for both taps, so only the helicopter's presence
    // differs between them.
    const glm::vec3 at = game::GameCamera::EngineCam()->WorldToScreenPoint(view->transform().position());
    game::TapAt(*runner, {at.x, at.y});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(interaction->HelicopterTaps(), 1);
    // The helicopter consumes the tap; it must not count as a speed-up of the city as well.
    EXPECT_EQ(interaction->SpeedUpRequests(), 0);
    // The tap opened the helicopter's window, which covers the city: closed for the next tap.
    if (auto* w = framework::GameUI::Find<game::HelicopterWindow>(); w && w->IsOpened()) w->Close();

    view->Hide();
    game::TapAt(*runner, {at.x, at.y});
    EXPECT_EQ(pressed, 1) << "a hidden helicopter takes no taps";
    EXPECT_EQ(interaction->SpeedUpRequests(), 1);
}

TEST_F(HelicopterViewTest, ATapOnTheHelicopterOverATakenBuildingOpensItsOfferAndCollectsNothing) {
    StandInHelicopter model;
    view->SetModel(&model);
    int pressed = 0;
    interaction->HelicopterPressedEvent.Subscribe([&] { ++pressed; });
    // Building 1 taken with its income waiting: its invisible pickup area covers it.
    auto* buildings = framework::Models::Get<game::BuildingsContainer>();
    auto* game = framework::Models::Get<game::GameModel>();
    game::BuildingModel& b = *buildings->GetBuilding(1);
    // The steps depend on each other: money for the price, then Build, then marauders equal to the
    // building's strength to take it, then one income cycle. The extra half second carries the run
    // past the end of the cycle.
    game->GetParam(game::GameParamType::Soft)->Change(b.ParamValue(game::GameParamType::BuildingPrice));
    b.Build();
    b.AddMarauder(b.ParamValue(game::GameParamType::BuildingStrength));
    runner->RunSeconds(b.ParamValue(game::GameParamType::BuildingCycleDelay) + 0.5);
    ASSERT_EQ(b.State(), game::BuildingState::WaitingForMoneyPickup);
    game::GameCamera::Instance()->Focus(b.View()->PositionWithAssetOffset(), false, false);

    // Hovering right above the building's middle, on the camera's line of sight.
    const glm::vec3 middle = b.View()->transform().position() + glm::vec3(0, 0.6f, 0);
    // The same offset on all three axes moves the helicopter towards the camera without moving it
    // on the screen, so it covers the building's middle.
    view->_startPositions = {middle + glm::vec3(1.2f)};
    view->_finishPositions = {middle + glm::vec3(1.2f) + glm::vec3(-3, 0, -3)};
    view->Spawn();
    // Projected from the building, not from the helicopter, so the tap is sure to be aimed at
    // both.
    const glm::vec3 at = game::GameCamera::EngineCam()->WorldToScreenPoint(middle);
    // Read after the purchase and before the tap, so that a difference can only come from
    // collecting.
    const double soft = game->Soft();
    game::TapAt(*runner, {at.x, at.y});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(game->Soft(), soft);
    EXPECT_EQ(b.State(), game::BuildingState::WaitingForMoneyPickup);
    if (auto* w = framework::GameUI::Find<game::HelicopterWindow>(); w && w->IsOpened()) w->Close();

    view->Hide();
    // The counter-check: the same pixel now collects, which proves that the first tap was really
    // over the pickup area.
    game::TapAt(*runner, {at.x, at.y});
    EXPECT_GT(game->Soft(), soft) << "without the helicopter the tap collects";
}

}  // namespace
