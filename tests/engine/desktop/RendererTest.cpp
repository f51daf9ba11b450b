// The drawing backend in a real GL context under SDL's offscreen driver: what lands where in the frame.
#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"

#include <SDL.h>
#include <cstdlib>

#include "engine/Camera.h"
#include "engine/LocalAdvertisingService.h"
#include "engine/Material.h"
#include "engine/Physics.h"
#include "engine/SceneArt.h"
#include "engine/desktop/DesktopBackend.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Widgets.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::desktop::DesktopBackend;

// A component the tests give a look of their own.
class Crate : public engine::Cloneable<Crate> {};
class Cover : public engine::Cloneable<Cover> {};

struct Rgb {
    int r, g, b;
};

class DesktopTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        engine::desktop::WindowOptions w;
        w.width = 200;
        w.height = 400;
        w.hidden = true;
        std::string error;
        if (!backend.Open(w, error)) GTEST_SKIP() << "no window can be opened here: " << error;
    }

    engine::SpritePixels Frame() {
        backend.Render();
        engine::SpritePixels p;
        EXPECT_TRUE(backend.ReadPixels(p));
        return p;
    }
    // A pixel at a screen point of the interface's space (bottom-left origin).
    static Rgb At(const engine::SpritePixels& p, glm::vec2 screen, glm::vec2 size) {
        const int x = std::clamp(static_cast<int>(screen.x / size.x * static_cast<float>(p.width)), 0, p.width - 1);
        const int y = std::clamp(static_cast<int>((1.0f - screen.y / size.y) * static_cast<float>(p.height)), 0, p.height - 1);
        const auto* px = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
        return {px[0], px[1], px[2]};
    }
    static bool Near(Rgb a, Rgb b, int tolerance = 12) {
        return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
    }
    engine::Image* Plate(const std::string& name, glm::vec2 center, glm::vec2 size, engine::Color color,
                         engine::Transform* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
        rt->anchoredPosition = center;
        rt->sizeDelta = size;
        auto* image = o->AddComponent<engine::Image>();
        image->color = color;
        return image;
    }
    // A camera at a slant over the origin, as the city's.
    engine::Camera* SlantCamera() {
        GameObject* o = GameObject::Create("Camera");
        o->transform().SetPosition({3.0f, 3.0f, 3.0f});
        o->transform().SetRotation(engine::Camera::LookRotation(glm::vec3(-1.0f, -1.0f, -1.0f)));
        auto* cam = o->AddComponent<engine::Camera>();
        cam->orthographicSize = 2.0f;
        return cam;
    }

    DesktopBackend backend;
};

TEST_F(DesktopTest, PlatesLandWhereTheirRectanglesAreWithRowsReadFromTheTop) {
    const glm::vec2 screen = backend.ScreenSize();
    engine::SceneArt::RegisterPanel("TestRed", engine::PanelStyle{{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 0}, 10.0f, 0.0f});
    Plate("Top", {screen.x * 0.25f, screen.y * 0.85f}, {300.0f, 300.0f}, engine::Colors::White)->sprite = "TestRed";
    const auto p = Frame();
    EXPECT_TRUE(Near(At(p, {screen.x * 0.25f, screen.y * 0.85f}, screen), {255, 0, 0}));
    // Nothing but the sky in the bottom half: no camera, no scene.
    const auto sky = engine::desktop::Renderer::CLEAR_COLOR;
    EXPECT_TRUE(Near(At(p, {screen.x * 0.25f, screen.y * 0.15f}, screen),
                     {static_cast<int>(sky.r * 255), static_cast<int>(sky.g * 255), static_cast<int>(sky.b * 255)}));
}

TEST_F(DesktopTest, AButtonHeldDownIsDrawnSmallerWithItsContentAndComesBackOnRelease) {
    const glm::vec2 screen = backend.ScreenSize();
    const glm::vec2 c = screen * 0.5f;
    engine::Image* plate = Plate("Button", c, {400.0f, 400.0f}, {0, 1, 0, 1});
    auto* button = plate->gameObject().AddComponent<engine::Button>();
    // A child plate at the button's right edge moves in with it.
    Plate("Edge", {390.0f, 200.0f}, {20.0f, 20.0f}, {0, 0, 1, 1}, &plate->transform());
    const glm::vec2 nearEdge = c + glm::vec2(190.0f, 0.0f), pulledIn = c + glm::vec2(170.0f, 0.0f);
    const glm::vec2 corner = c + glm::vec2(190.0f, 190.0f);
    struct Case {
        bool interactable, held;
        bool squeezed;
    };
    for (const Case& k : {Case{true, false, false}, Case{true, true, true}, Case{false, true, false}}) {
        button->interactable = k.interactable;
        if (k.held) engine::EventSystem::PointerDown(c);
        const auto p = Frame();
        EXPECT_EQ(Near(At(p, corner, screen), {0, 255, 0}), !k.squeezed) << k.interactable << k.held;
        EXPECT_EQ(Near(At(p, nearEdge, screen), {0, 0, 255}), !k.squeezed) << k.interactable << k.held;
        EXPECT_EQ(Near(At(p, pulledIn, screen), {0, 0, 255}), k.squeezed) << k.interactable << k.held;
        if (k.held) engine::EventSystem::PointerUp(c);
    }
    EXPECT_TRUE(Near(At(Frame(), corner, screen), {0, 255, 0})) << "released, the button is whole again";
}

TEST_F(DesktopTest, GroupAlphaAndInactiveObjectsHideWholeSubtrees) {
    const glm::vec2 screen = backend.ScreenSize();
    const glm::vec2 c = screen * 0.5f;
    engine::Image* parent = Plate("Parent", c, {400.0f, 400.0f}, {0, 1, 0, 1});
    Plate("Child", {200.0f, 200.0f}, {100.0f, 100.0f}, {0, 0, 1, 1}, &parent->transform());
    EXPECT_TRUE(Near(At(Frame(), c, screen), {0, 0, 255}));
    auto* group = parent->gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = 0.0f;
    EXPECT_FALSE(Near(At(Frame(), c, screen), {0, 0, 255}));
    EXPECT_FALSE(Near(At(Frame(), c, screen), {0, 255, 0}));
    group->alpha = 1.0f;
    parent->gameObject().SetActive(false);
    EXPECT_FALSE(Near(At(Frame(), c, screen), {0, 0, 255}));
}

TEST_F(DesktopTest, FloatingTreesFollowTheirSceneObjectAndLieBelowTheScreensInterface) {
    const glm::vec2 screen = backend.ScreenSize();
    engine::Camera* cam = SlantCamera();
    GameObject* post = GameObject::Create("Post");
    post->transform().SetPosition({0.5f, 0.0f, -0.5f});
    GameObject* widgets = GameObject::Create("Widgets", &post->transform());
    widgets->AddComponent<engine::WorldCanvas>();
    widgets->AddComponent<engine::RectTransform>()->sizeDelta = {0.0f, 0.0f};
    // The picture sits on a child, as a widget inside its floating tree does.
    GameObject* price = GameObject::Create("Price", &widgets->transform());
    price->AddComponent<engine::RectTransform>()->sizeDelta = {120.0f, 120.0f};
    price->AddComponent<engine::Image>()->color = {0, 1, 0, 1};
    const glm::vec2 anchor(cam->WorldToScreenPoint(post->transform().position()));
    EXPECT_TRUE(Near(At(Frame(), anchor, screen), {0, 255, 0}));

    // A screen plate over the same point covers it, whatever the scene order.
    Plate("Cover", anchor, {60.0f, 60.0f}, {0, 0, 1, 1});
    EXPECT_TRUE(Near(At(Frame(), anchor, screen), {0, 0, 255}));

    // The camera moves: the widget stays on its post.
    cam->transform().SetPosition(cam->transform().position() + glm::vec3(1.0f, 0.0f, 0.0f));
    const glm::vec2 moved(cam->WorldToScreenPoint(post->transform().position()));
    ASSERT_GT(glm::length(moved - anchor), 100.0f);
    EXPECT_TRUE(Near(At(Frame(), moved, screen), {0, 255, 0}));
}

TEST_F(DesktopTest, SceneArtIsLitDrawnWhereTheCameraSeesItAndCastsAShadow) {
    const glm::vec2 screen = backend.ScreenSize();
    engine::Camera* cam = SlantCamera();
    engine::SceneArt::SetGroundColor(glm::vec4(0.6f, 0.8f, 0.5f, 1.0f));
    auto crate = std::make_shared<engine::ArtMesh>();
    crate->AddBox({0, 0, 0}, {0.6f, 0.6f, 0.6f}, {1.0f, 0.1f, 0.1f, 1.0f});
    engine::SceneArt::Register<Crate>([crate](const Crate&) -> engine::ArtMeshPtr { return crate; });
    GameObject* o = GameObject::Create("Crate");
    o->AddComponent<Crate>();
    const auto p = Frame();
    const Rgb top = At(p, glm::vec2(cam->WorldToScreenPoint({0.0f, 0.6f, 0.0f})), screen);
    EXPECT_GT(top.r, 150);
    EXPECT_LT(top.g, 60);
    // The ground far away, and the ground where the crate's shadow falls: towards +z, in sight.
    const Rgb ground = At(p, glm::vec2(cam->WorldToScreenPoint({1.5f, 0.0f, -1.5f})), screen);
    const Rgb shade = At(p, glm::vec2(cam->WorldToScreenPoint({-0.1f, 0.0f, 0.5f})), screen);
    EXPECT_GT(ground.g, 150);
    EXPECT_LT(shade.g, ground.g - 20) << "no shadow next to the crate";
    EXPECT_GT(shade.g, 40) << "a shadow darkens, it does not blacken";
}

// Faces turned away from the camera are culled: a one-sided plate shows only from its front. A mirrored
// object (a negative scale) turns its faces' winding round and must still show, drawn alone or batched.
TEST_F(DesktopTest, OnlyFacesTurnedToTheCameraAreDrawnAndMirroredArtStillShows) {
    const glm::vec2 screen = backend.ScreenSize();
    engine::Camera* cam = SlantCamera();
    engine::SceneArt::SetGroundColor(glm::vec4(0.6f, 0.8f, 0.5f, 1.0f));
    auto plates = std::make_shared<engine::ArtMesh>();
    // Upright plates at x -0.8 (front towards the camera, +z) and x 0.8 (front away from it).
    plates->AddQuad({-1.1f, 0.2f, 0.0f}, {-0.5f, 0.2f, 0.0f}, {-0.5f, 0.8f, 0.0f}, {-1.1f, 0.8f, 0.0f}, {1, 0.1f, 0.1f, 1});
    plates->AddQuad({0.5f, 0.2f, 0.0f}, {0.5f, 0.8f, 0.0f}, {1.1f, 0.8f, 0.0f}, {1.1f, 0.2f, 0.0f}, {1, 0.1f, 0.1f, 1});
    engine::SceneArt::Register<Cover>([plates](const Cover&) -> engine::ArtMeshPtr { return plates; });
    GameObject* shown = GameObject::Create("Plates");
    shown->AddComponent<Cover>();
    auto p = Frame();
    // Red shows where a plate is drawn; elsewhere the green ground.
    auto red = [](Rgb c) { return c.r > c.g + 40; };
    auto blue = [](Rgb c) { return c.b > c.r + 30 && c.b > c.g + 30; };
    EXPECT_TRUE(red(At(p, glm::vec2(cam->WorldToScreenPoint({-0.8f, 0.5f, 0.0f})), screen))) << "the front face is missing";
    EXPECT_FALSE(red(At(p, glm::vec2(cam->WorldToScreenPoint({0.8f, 0.5f, 0.0f})), screen))) << "the back face is drawn";

    struct Case {
        const char* name;
        int boxes;  // a crate of many boxes is drawn on its own; a small one joins the batch
        float scaleX;
    };
    const Case cases[] = {{"small", 1, 1.0f}, {"small mirrored", 1, -1.0f}, {"large", 120, 1.0f}, {"large mirrored", 120, -1.0f}};
    for (const auto& c : cases) {
        auto crate = std::make_shared<engine::ArtMesh>();
        // A closed blue crate with a red lid: turned inside out, its inner walls would show where the lid is.
        crate->AddBox({0, 0, 0}, {0.6f, 0.6f, 0.6f}, {0.1f, 0.2f, 1.0f, 1.0f}, true);
        crate->AddGroundQuad({-0.3f, -0.3f}, {0.3f, 0.3f}, 0.602f, {1.0f, 0.1f, 0.1f, 1.0f});
        // Hidden filler under the crate's top makes it large.
        for (int i = 1; i < c.boxes; ++i) crate->AddBox({0, 0.1f, 0}, {0.2f, 0.2f, 0.2f}, {0.1f, 0.2f, 1.0f, 1.0f});
        engine::SceneArt::Register<Crate>([crate](const Crate&) -> engine::ArtMeshPtr { return crate; });
        GameObject* o = GameObject::Create("Crate");
        o->AddComponent<Crate>();
        o->transform().localScale = {c.scaleX, 1.0f, 1.0f};
        p = Frame();
        // The lid and the two sides the camera sees.
        EXPECT_TRUE(red(At(p, glm::vec2(cam->WorldToScreenPoint({0.0f, 0.6f, 0.0f})), screen))) << c.name << ": the lid is missing";
        for (const glm::vec3 point : {glm::vec3(0.3f, 0.3f, 0.0f), glm::vec3(0.0f, 0.3f, 0.3f)})
            EXPECT_TRUE(blue(At(p, glm::vec2(cam->WorldToScreenPoint(point)), screen)))
                << c.name << ": a side of the crate is missing at " << point.x << " " << point.y << " " << point.z;
        GameObject::DestroyImmediate(o);
    }
}

TEST_F(DesktopTest, ArtOutsideTheViewIsLeftOutButArtReachingIntoItIsDrawn) {
    const glm::vec2 screen = backend.ScreenSize();
    engine::Camera* cam = SlantCamera();
    auto crate = std::make_shared<engine::ArtMesh>();
    crate->AddBox({0, 0, 0}, {1.0f, 1.0f, 1.0f}, {1.0f, 0.1f, 0.1f, 1.0f});
    engine::SceneArt::Register<Crate>([crate](const Crate&) -> engine::ArtMeshPtr { return crate; });
    // Along the screen's width from the middle: one far off, one whose middle is just past the edge.
    auto ground = [cam](glm::vec2 at) {
        const engine::Ray ray = cam->ScreenPointToRay(at);
        return ray.GetPoint(-ray.origin.y / ray.direction.y);
    };
    const glm::vec3 edge = ground({screen.x, screen.y * 0.5f});
    const glm::vec3 across = glm::normalize(edge - ground({0.0f, screen.y * 0.5f}));
    GameObject* far = GameObject::Create("Far");
    far->AddComponent<Crate>();
    far->transform().SetPosition(edge + across * 30.0f);
    GameObject* near = GameObject::Create("Near");
    near->AddComponent<Crate>();
    near->transform().SetPosition(edge + across * 0.3f);
    const auto p = Frame();
    EXPECT_EQ(backend.GetRenderer().LastFrame().sceneItems, 2);
    EXPECT_EQ(backend.GetRenderer().LastFrame().sceneOutOfView, 1);
    // The near crate's inner side shows at the right edge.
    const glm::vec2 inner(cam->WorldToScreenPoint(edge + across * (0.3f - 0.45f) + glm::vec3(0.0f, 0.5f, 0.0f)));
    ASSERT_LT(inner.x, screen.x);
    const Rgb seen = At(p, inner, screen);
    EXPECT_GT(seen.r, 120) << "the crate reaching into the view is not drawn";
}

TEST_F(DesktopTest, PlainMeshRenderersShowTheirColourUnlessCoveredByTheirOwnersArt) {
    const glm::vec2 screen = backend.ScreenSize();
    engine::Camera* cam = SlantCamera();
    auto material = std::make_shared<engine::Material>("Test");
    material->SetColor(engine::Shader::PropertyToID("_Color"), {0.1f, 0.2f, 1.0f, 1.0f});
    GameObject* owner = GameObject::Create("Owner");
    GameObject* body = GameObject::Create("Body", &owner->transform());
    body->AddComponent<engine::MeshFilter>(engine::Mesh::Box({0.8f, 0.8f, 0.8f}, {0.0f, 0.4f, 0.0f}));
    body->AddComponent<engine::MeshRenderer>(material);
    const glm::vec2 top(cam->WorldToScreenPoint({0.0f, 0.8f, 0.0f}));
    Rgb seen = At(Frame(), top, screen);
    EXPECT_GT(seen.b, 150);
    EXPECT_LT(seen.r, 80);

    // An owner whose art covers it draws the whole look: the plain box goes.
    engine::SceneArt::Register<Cover>([](const Cover&) -> engine::ArtMeshPtr { return nullptr; }, true);
    owner->AddComponent<Cover>();
    seen = At(Frame(), top, screen);
    EXPECT_GT(seen.r, 100) << "the covered box still shows";
}

TEST_F(DesktopTest, TextsAreDrawnInTheirRectangle) {
    if (!backend.GetRenderer().Texts().IsOpen()) GTEST_SKIP() << "no font on this machine";
    const glm::vec2 screen = backend.ScreenSize();
    Plate("Back", screen * 0.5f, {800.0f, 300.0f}, {0, 0, 0, 1});
    GameObject* label = GameObject::Create("Label");
    auto* rt = label->AddComponent<engine::RectTransform>();
    rt->sizeDelta = {800.0f, 300.0f};
    auto* text = label->AddComponent<engine::Text>();
    text->text = "WWWWWW";
    text->fontSize = 160.0f;
    const auto p = Frame();
    int bright = 0;
    for (float x = screen.x * 0.5f - 300.0f; x < screen.x * 0.5f + 300.0f; x += 4.0f) {
        const Rgb c = At(p, {x, screen.y * 0.5f}, screen);
        if (c.r > 200 && c.g > 200 && c.b > 200) ++bright;
    }
    EXPECT_GT(bright, 10);
    // The real font measures: wider text is wider.
    EXPECT_GT(text->GetPreferredValues().x, engine::Text::HeadlessMeasure(text->Runs(), 160.0f, 0.0f).width * 0.5f);
}

TEST_F(DesktopTest, TheWindowMapsPointsToTheInterfaceSpaceFromTheBottomLeft) {
    const glm::vec2 screen = backend.ScreenSize();
    // A 1:2 window is taller than the reference: the width holds, the height grows.
    EXPECT_FLOAT_EQ(screen.x, static_cast<float>(engine::Screen::DEFAULT_WIDTH));
    EXPECT_NEAR(screen.y, screen.x * 2.0f, 1.0f);
    EXPECT_EQ(backend.ToScreen(0.0f, 0.0f), glm::vec2(0.0f, screen.y));
    EXPECT_EQ(backend.ToScreen(200.0f, 400.0f), glm::vec2(screen.x, 0.0f));
}

}  // namespace

namespace {

TEST_F(DesktopTest, TheLocalAdStandInCoversTheScreenWhileItsVideoPlays) {
    const glm::vec2 screen = backend.ScreenSize();
    engine::SceneArt::RegisterPanel("TestRedAll", engine::PanelStyle{{1, 0, 0, 1}, {1, 0, 0, 1}, {0, 0, 0, 0}, 0.0f, 0.0f});
    Plate("All", screen * 0.5f, screen, engine::Colors::White)->sprite = "TestRedAll";
    auto* ads = engine::LocalAdvertisingService::Active();
    ASSERT_NE(ads, nullptr);
    ads->Initialize();
    ads->LoadRewardedAd("unit");
    ads->Update(1.0f);
    ASSERT_TRUE(ads->IsRewardedAdReady("unit"));
    const glm::vec2 corner{screen.x * 0.1f, screen.y * 0.1f};
    EXPECT_TRUE(Near(At(Frame(), corner, screen), {255, 0, 0}));
    ads->ShowRewardedAd("unit");
    const Rgb covered = At(Frame(), corner, screen);
    EXPECT_LT(covered.r, 60) << covered.r;
    ads->Update(engine::LocalAdvertisingService::SHOW_SECONDS + 0.1f);
    EXPECT_FALSE(ads->IsShowing());
    EXPECT_TRUE(Near(At(Frame(), corner, screen), {255, 0, 0}));
}

}  // namespace
