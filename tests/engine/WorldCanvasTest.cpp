// Interface trees that float over a scene point: where they are, and that screen elements lie above them.
#include <gtest/gtest.h>

#include "engine/Camera.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;

// Builds an angled orthographic camera, a post in the scene, and a price button floating above the
// post. The clicks counter tells the tests whether a tap got through to that button.
class WorldCanvasTest : public testing_support::FreshState {
protected:
    WorldCanvasTest() {
        engine::Screen::SetSize(1080, 1920);
        // The interface and the camera each take a screen size. They have to agree, or projected
        // points and interface pixels would not match.
        engine::Camera::SetScreenSize(1080, 1920);
        GameObject* c = GameObject::Create("Camera");
        c->transform().SetPosition({2.0f, 2.0f, 2.0f});
        c->transform().SetRotation(engine::Camera::LookRotation({-1.0f, -1.0f, -1.0f}));
        camera = c->AddComponent<engine::Camera>();
        camera->orthographicSize = 2.0f;
        post = GameObject::Create("Post");
        post->transform().SetPosition({0.5f, 0.3f, -0.5f});
        GameObject* tree = GameObject::Create("Widgets", &post->transform());
        tree->AddComponent<engine::WorldCanvas>();
        // With no size of its own, the root puts its child's anchors all at one point. The price's
        // anchoredPosition is then a plain offset of 50 pixels above the projected post.
        tree->AddComponent<engine::RectTransform>()->sizeDelta = {0.0f, 0.0f};
        price = GameObject::Create("Price", &tree->transform());
        auto* rt = price->AddComponent<engine::RectTransform>();
        rt->sizeDelta = {200.0f, 80.0f};
        rt->anchoredPosition = {0.0f, 50.0f};
        price->AddComponent<engine::Image>();
        price->AddComponent<engine::Button>()->onClick->Subscribe([this] { ++clicks; });
    }
    // Projected anew on each call, so it stays right after a test moves or zooms the camera.
    glm::vec2 Anchor() const { return glm::vec2(camera->WorldToScreenPoint(post->transform().position())); }

    engine::Camera* camera = nullptr;
    GameObject* post = nullptr;
    GameObject* price = nullptr;
    int clicks = 0;
};

TEST_F(WorldCanvasTest, AFloatingTreeSitsAtItsObjectsScreenPointAndFollowsTheCamera) {
    auto* rt = price->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(glm::distance(rt->ScreenCenter(), Anchor() + glm::vec2(0.0f, 50.0f)), 0.0f, 0.01f);
    EXPECT_EQ(rt->Canvas(), post->Children().front()->GetComponent<engine::WorldCanvas>());
    // Pixels stay pixels: the size does not follow the zoom.
    camera->orthographicSize = 1.0f;
    // Halving orthographicSize doubles the zoom, yet the width must still be 200 pixels. Only the
    // anchor point is projected, not the rectangle's corners.
    EXPECT_NEAR(rt->LocalToScreen(rt->rect().max()).x - rt->LocalToScreen(rt->rect().min()).x, 200.0f, 0.01f);
    camera->transform().SetPosition(camera->transform().position() + glm::vec3(0.5f, 0.0f, 0.0f));
    EXPECT_NEAR(glm::distance(rt->ScreenCenter(), Anchor() + glm::vec2(0.0f, 50.0f)), 0.0f, 0.01f);
    // Tapping after the zoom and the move shows that hit testing uses the current camera, not the
    // place where the button was first laid out.
    engine::EventSystem::Tap(rt->ScreenCenter());
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldCanvasTest, ScreenElementsLieAboveFloatingOnesWhateverTheSceneOrder) {
    const glm::vec2 at = price->GetComponent<engine::RectTransform>()->ScreenCenter();
    // A screen plate made before the floating tree's object still covers it.
    GameObject* plate = GameObject::Create("Plate");
    // As first sibling the plate comes before the post in scene order, so its place on top can't
    // be due to that order.
    plate->transform().SetAsFirstSibling();
    auto* rt = plate->AddComponent<engine::RectTransform>();
    // Anchors at the screen's lower left corner make anchoredPosition a screen point, which
    // centres the plate on the price.
    rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
    rt->anchoredPosition = at;
    rt->sizeDelta = {50.0f, 50.0f};
    plate->AddComponent<engine::Image>();
    const auto hits = engine::EventSystem::RaycastAll(at);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], plate);
    EXPECT_EQ(hits[1], price);
    engine::EventSystem::Tap(at);
    // The plate has no Button, but it still takes the tap; the tap does not fall through to the
    // price below.
    EXPECT_EQ(clicks, 0);
}

TEST_F(WorldCanvasTest, WithoutACameraAFloatingTreeIsNowhere) {
    // The point has to be read while the camera exists, since the tree has no screen position
    // afterwards. Once the camera's object is destroyed, the camera member and Anchor() must not
    // be used.
    const glm::vec2 at = price->GetComponent<engine::RectTransform>()->ScreenCenter();
    GameObject::DestroyImmediate(&camera->gameObject());
    EXPECT_EQ(engine::EventSystem::RaycastTop(at), nullptr);
    EXPECT_FALSE(price->GetComponent<engine::RectTransform>()->ContainsScreenPoint(at));
}

}  // namespace
