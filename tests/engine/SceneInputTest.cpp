/*
 * Tests ray casts against box colliders, the camera's mapping between screen and world,
 * frame-based input and the search by tag. The physics tests place boxes on layers and cast rays
 * at them, and the camera test uses the same casts to check the rays the camera makes. The input
 * tests inject touches and mouse events, which become visible only once a frame has run, so they
 * alternate between injecting, running a frame and reading. Each fixture builds on FreshState, and
 * the tests create the scene objects they need themselves.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "support/TestSupport.h"

namespace {

using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::Ray;

class PhysicsTest : public testing_support::FreshState {
protected:
    // The collider is centred on its object, so a box of size 2 at z 5 spans z from 4 to 6.
    BoxCollider* Box(const char* name, glm::vec3 pos, glm::vec3 size, int layer) {
        GameObject* o = GameObject::Create(name);
        o->transform().localPosition = pos;
        o->SetLayer(layer);
        return o->AddComponent<BoxCollider>(glm::vec3(0.0f), size);
    }
};

TEST_F(PhysicsTest, NearestHitInTheMaskWins) {
    Box("far", {0, 0, 10}, {2, 2, 2}, 8);
    Box("near", {0, 0, 5}, {2, 2, 2}, 9);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};

    auto any = Physics::Raycast(ray);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->gameObject()->name(), "near");
    // Distance is measured to the face the ray enters, at z 4, and not to the box's centre.
    EXPECT_FLOAT_EQ(any->distance, 4.0f);
    EXPECT_FLOAT_EQ(any->point.z, 4.0f);

    // The mask has one bit per layer. 1 << 8 leaves out "near" on layer 9, so the ray goes on to
    // "far".
    auto masked = Physics::Raycast(ray, INFINITY, 1 << 8);
    ASSERT_TRUE(masked);
    EXPECT_EQ(masked->gameObject()->name(), "far");

    // The front face of "far" is at z 9, past the limit of 8.
    EXPECT_FALSE(Physics::Raycast(ray, 8.0f, 1 << 8)) << "beyond the distance limit";
    EXPECT_FALSE(Physics::Raycast(ray, INFINITY, 1 << 10));

    // Every hit, nearest first, with the same mask and distance rules.
    Box("middle", {0, 0, 7}, {2, 2, 2}, 8);
    std::vector<std::string> names;
    for (const auto& hit : Physics::RaycastAll(ray)) names.push_back(hit.gameObject()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"near", "middle", "far"}));
    // Within 8 units on layer 8 only "middle" counts, entered at z 6, since "far" starts at 9.
    EXPECT_EQ(Physics::RaycastAll(ray, 8.0f, 1 << 8).size(), 1u);
    EXPECT_TRUE(Physics::RaycastAll(ray, INFINITY, 1 << 10).empty());
}

TEST_F(PhysicsTest, InactiveDisabledAndBehindAreMissed) {
    auto* a = Box("a", {0, 0, 5}, {2, 2, 2}, 0);
    // Stays active and enabled throughout, so each miss below also shows that a ray does not reach
    // backwards.
    auto* b = Box("b", {0, 0, -5}, {2, 2, 2}, 0);
    (void)b;
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    a->gameObject().SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray)) << "the box behind the origin is not hit";
    a->gameObject().SetActive(true);
    a->enabled = false;
    EXPECT_FALSE(Physics::Raycast(ray));

    // A child under an inactive parent is inactive too.
    a->enabled = true;
    GameObject* parent = GameObject::Create("parent");
    // The object's own switch is on again here, so only the parent can make the ray miss.
    a->gameObject().transform().SetParent(&parent->transform());
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast(ray));
}

TEST_F(PhysicsTest, TurnedScaledBoxAndRayFromInside) {
    auto* box = Box("turned", {0, 0, 10}, {1, 1, 1}, 0);
    box->gameObject().transform().localScale = {4, 4, 4};
    box->gameObject().transform().SetLocalEulerAngles({0, 45, 0});
    auto hit = Physics::Raycast(Ray{{0, 0, 0}, {0, 0, 1}});
    ASSERT_TRUE(hit);
    // A 4-unit cube turned 45 degrees shows its edge: half the diagonal, 2√2, before its centre.
    EXPECT_NEAR(hit->distance, 10.0f - 2.0f * std::sqrt(2.0f), 1e-4f);

    // This ray starts at the cube's centre, which counts as a hit at once and not at the far wall.
    auto inside = Physics::Raycast(Ray{{0, 0, 10}, {1, 0, 0}});
    ASSERT_TRUE(inside);
    EXPECT_FLOAT_EQ(inside->distance, 0.0f);
}

class CameraTest : public testing_support::FreshState {};

TEST_F(CameraTest, SlantedCameraCentresTheGroundPointAndMapsBack) {
    engine::Camera::SetScreenSize(1000, 2000);
    GameObject* ground = GameObject::Create("ground");
    ground->SetLayer(9);
    // The slab is 0.1 thick and centred at y -0.05, which puts its top face exactly at y 0.
    ground->AddComponent<BoxCollider>(glm::vec3(0, -0.05f, 0), glm::vec3(1000, 0.1f, 1000));
    GameObject* camObject = GameObject::Create("camera");
    auto* cam = camObject->AddComponent<engine::Camera>();
    cam->orthographicSize = 2.0f;
    // From (7, 2, 5), looking along (-1, -1, -1), the view drops 2 units to the ground while
    // moving 2 along x and z, and so meets it at (5, 0, 3).
    camObject->transform().localPosition = {5 + 2, 2, 3 + 2};
    camObject->transform().localRotation = engine::Camera::LookRotation({-1, -1, -1});
    ASSERT_EQ(engine::Camera::Main(), cam);

    // (500, 1000) is the middle of the 1000 by 2000 screen.
    auto hit = Physics::Raycast(cam->ScreenPointToRay({500, 1000}), INFINITY, 1 << 9);
    ASSERT_TRUE(hit);
    EXPECT_NEAR(hit->point.x, 5.0f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 3.0f, 1e-4f);

    for (glm::vec3 world : {glm::vec3(5, 0, 3), glm::vec3(6.5f, 0, 2.0f), glm::vec3(4, 1, 4)}) {
        const glm::vec3 screen = cam->WorldToScreenPoint(world);
        const Ray ray = cam->ScreenPointToRay({screen.x, screen.y});
        // The screen point's z is the depth from the camera's plane, while the ray starts DEPTH
        // behind that plane, so both are added to get back to the world point.
        const glm::vec3 back = ray.GetPoint(screen.z + engine::Camera::DEPTH);
        EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-4f);
    }
    // The top edge of the screen is orthographicSize above the centre, the right edge size × aspect aside.
    const glm::vec3 top = cam->ScreenPointToRay({500, 2000}).origin - cam->ScreenPointToRay({500, 1000}).origin;
    const glm::vec3 right = cam->ScreenPointToRay({1000, 1000}).origin - cam->ScreenPointToRay({500, 1000}).origin;
    EXPECT_NEAR(glm::length(top), 2.0f, 1e-4f);
    EXPECT_NEAR(glm::length(right), 1.0f, 1e-4f);
    EXPECT_NEAR(right.y, 0.0f, 1e-5f) << "screen x runs level";
    // What a zoomed-out view draws behind the camera's plane is met by the ray through it too.
    GameObject* behind = GameObject::Create("behind");
    behind->SetLayer(10);
    // Three units from the camera against its view direction, hence the negative depth expected
    // below.
    const glm::vec3 back = camObject->transform().localPosition + glm::normalize(glm::vec3(1, 1, 1)) * 3.0f;
    behind->AddComponent<BoxCollider>(back, glm::vec3(0.2f));
    const glm::vec3 onScreen = cam->WorldToScreenPoint(back);
    ASSERT_LT(onScreen.z, 0.0f);
    EXPECT_TRUE(Physics::Raycast(cam->ScreenPointToRay({onScreen.x, onScreen.y}), INFINITY, 1 << 10));

    // It is the only camera in the scene, so switching it off leaves no main one.
    camObject->SetActive(false);
    EXPECT_EQ(engine::Camera::Main(), nullptr);
}

class InputTest : public testing_support::FreshState {
protected:
    // Injected input is taken over when a frame runs, so the tests call this before reading any
    // state.
    static void Frame() { engine::HeadlessBackend::RunFrame(); }
};

TEST_F(InputTest, TouchPhasesFollowTheFrames) {
    using engine::Input;
    using engine::TouchPhase;
    Input::TouchDown(3, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0) << "injected input waits for the next frame";
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 3);
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::TouchMove(3, {15, 20});
    Input::TouchMove(3, {18, 24});
    Frame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From (10, 20) through (15, 20) to (18, 24): the steps (5, 0) and (3, 4) add up to (8, 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(8, 4)) << "moves within a frame add up";
    EXPECT_EQ(Input::GetTouch(0).position, glm::vec2(18, 24));
    Input::TouchDown(7, {100, 100});
    Input::TouchMove(99, {1, 1});  // unknown finger: ignored
    Frame();
    ASSERT_EQ(Input::touchCount(), 2);
    // Finger 3 did not move in this frame, so its delta is back to zero and not left at (8, 4).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, glm::vec2(0, 0));
    Input::TouchUp(3);
    Frame();
    ASSERT_EQ(Input::touchCount(), 2) << "an ended touch is still seen in its last frame";
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Frame();
    ASSERT_EQ(Input::touchCount(), 1);
    // Finger 7 has moved from index 1 to index 0. An index may change between frames, so a touch
    // is followed by its fingerId.
    EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
}

TEST_F(InputTest, MouseEdgesAndWheelLastOneFrame) {
    using engine::Input;
    Input::MouseMove({40, 50});
    Input::MouseButton(0, true);
    Input::Scroll(1.5f);
    Input::Scroll(0.5f);
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // The two scrolls of 1.5 and 0.5 are summed for the frame, and the next frame starts again
    // from zero.
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 2.0f);
    EXPECT_EQ(Input::mousePosition(), glm::vec2(40, 50));
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0));
    // The button is still held, but its down edge belongs to the first frame only.
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mouseScrollDelta(), 0.0f);
    Input::MouseButton(0, false);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 0) << "the mouse is not a touch";
}

TEST_F(InputTest, AClickWithinOneFrameHoldsTheButtonForThatFrame) {
    using engine::Input;
    // Press and release between two frames, as a fast click arrives from the device.
    Input::MouseMove({40, 50});
    Input::MouseButton(0, true);
    // With both edges applied in one frame, polling code would find the button up and miss the
    // click. The release is therefore held back a frame, and the move after it waits too, to keep
    // the order.
    Input::MouseButton(0, false);
    Input::MouseMove({60, 70});
    Frame();
    EXPECT_TRUE(Input::GetMouseButton(0)) << "polling code sees the press";
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(40, 50)) << "the press happened where it was made";
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(60, 70)) << "what came after the release follows it";
    Frame();
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Two quick clicks in one gap are two presses over the next frames, in order.
    Input::MouseButton(0, true);
    Input::MouseButton(0, false);
    Input::MouseButton(0, true);
    Input::MouseButton(0, false);
    int presses = 0;
    // Two clicks are four edges, so six frames are enough even at one edge per frame.
    for (int i = 0; i < 6; ++i) {
        Frame();
        if (Input::GetMouseButtonDown(0)) ++presses;
    }
    EXPECT_EQ(presses, 2);
    EXPECT_FALSE(Input::GetMouseButton(0));
    // A release of a button held since an earlier frame is not delayed.
    Input::MouseButton(0, true);
    // The press is seen in this frame, so the release that follows has nothing to wait for.
    Frame();
    Input::MouseButton(0, false);
    Frame();
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, TagsAreFoundOnActiveObjectsInSceneOrder) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b", &a->transform());
    GameObject* c = GameObject::Create("c");
    GameObject* d = GameObject::Create("d");
    for (GameObject* o : {a, b, c, d}) o->SetTag("Window");
    // Five objects carry the tag in the end, but this one is inactive and is left out, which makes
    // four.
    d->SetActive(false);
    GameObject* copy = GameObject::Instantiate(*c);
    auto found = engine::Scene::FindGameObjectsWithTag("Window");
    // Stops the test on a wrong size, before the indexing below could run past the end.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], a);
    EXPECT_EQ(found[1], b);
    EXPECT_EQ(found[2], c);
    EXPECT_EQ(found[3], copy) << "copies keep the tag";
}

}  // namespace
