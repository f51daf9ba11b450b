/*
 * Checks that values written for one renderer stay with it, and that tweens, pulses, bounds and
 * window lights produce the expected numbers. Renderers share one material, and each override
 * lives in a renderer's property block, so reading the effective value shows the override or else
 * the shared value. Tweens advance through Step, which moves time without running a frame. The
 * components do their work in a headless frame, so their fields and the scene must be set up
 * before RunFrame.
 */
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/Material.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ValueTween.h"
#include "engine/headless/HeadlessBackend.h"
#include "framework/tools/Random.h"
#include "game/views/BoundsUtils.h"
#include "game/views/MaterialComponents.h"
#include "game/views/MaterialInstanceTween.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Shader;
using engine::ValueTweens;
using game::MaterialInstanceTween;

class MaterialInstanceTest : public testing_support::FreshState {
protected:
    std::shared_ptr<engine::Material> shared = std::make_shared<engine::Material>("shared");
    // The object is created in the scene and owns the renderer; the returned pointer is valid only
    // until that object is destroyed.
    MeshRenderer* Renderer(const char* name, engine::Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<MeshRenderer>(shared);
    }
    static void Step(float dt) { ValueTweens::Update(dt, dt); }
};

TEST_F(MaterialInstanceTest, AnimatingOneRendererLeavesItsNeighbourAlone) {
    const int alpha = Shader::PropertyToID("_Alpha");
    shared->SetFloat(alpha, 1.0f);
    auto* a = Renderer("a");
    auto* b = Renderer("b");
    MaterialInstanceTween tween(a, "_Alpha");
    // The numbers are start, end, duration and delay: half a second into 1 to 0 gives 0.5.
    tween.FloatTween("_Alpha", 1.0f, 0.0f, 1.0f, 0.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a->GetEffectiveFloat(alpha), 0.5f);
    EXPECT_FLOAT_EQ(b->GetEffectiveFloat(alpha), 1.0f);
    // The neighbour has no block of its own, so its 1.0 is read from the shared material.
    EXPECT_FALSE(b->HasPropertyBlock());
    EXPECT_FLOAT_EQ(shared->GetFloat(alpha), 1.0f);
    Step(0.5f);
    EXPECT_FLOAT_EQ(a->GetEffectiveFloat(alpha), 0.0f);
}

TEST_F(MaterialInstanceTest, InstantSetShowsTheStartDuringTheDelay) {
    auto* r = Renderer("r");
    const int rim = Shader::PropertyToID("_Rim");
    MaterialInstanceTween plain(r, "_Rim");
    plain.FloatTween("_Rim", 0.8f, 0.2f, 1.0f, 1.0f, engine::Ease::Linear, false);
    // Neither the renderer nor the shared material has set _Rim, so it reads as 0.
    EXPECT_FLOAT_EQ(plain.GetFloat(rim), 0.0f) << "without instant set nothing changes yet";

    MaterialInstanceTween tween(r, "_Rim");
    tween.FloatTween("_Rim", 0.8f, 0.2f, 1.0f, 1.0f, engine::Ease::Linear, true);
    EXPECT_FLOAT_EQ(tween.GetFloat(rim), 0.8f);
    Step(0.9f);
    EXPECT_FLOAT_EQ(tween.GetFloat(rim), 0.8f);
    // 0.9 + 0.6 = 1.5 seconds, less 1 second of delay, leaves half the duration: 0.8 - 0.6 * 0.5 =
    // 0.5.
    Step(0.6f);  // both tweens half way after their delay
    EXPECT_NEAR(tween.GetFloat(rim), 0.5f, 1e-5f);
}

TEST_F(MaterialInstanceTest, FromCurrentValueAllPropertiesColoursAndOtherOverridesKept) {
    auto* r = Renderer("r");
    const int a = Shader::PropertyToID("_A"), b = Shader::PropertyToID("_B"), c = Shader::PropertyToID("_Color");
    MaterialInstanceTween both(r, std::vector<std::string>{"_A", "_B"});
    // Without a name the value goes to both properties given to the constructor.
    both.SetFloat(0.4f);
    EXPECT_FLOAT_EQ(both.GetFloat(a), 0.4f);
    EXPECT_FLOAT_EQ(both.GetFloat(b), 0.4f);

    // With three numbers the start is left out and the current value is used: 0.4 + (1 - 0.4) *
    // 0.5 = 0.7 after half a second.
    both.FloatTween("_A", 1.0f, 1.0f, 0.0f);  // from the current 0.4
    // _Color was not named in the constructor; a tween can still address it by name.
    both.ColorTween("_Color", engine::Color(1, 0, 0, 1), engine::Color(0, 0, 1, 0), 1.0f, 0.0f);
    Step(0.5f);
    EXPECT_NEAR(both.GetFloat(a), 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(both.GetFloat(b), 0.4f) << "writing one property keeps the others";
    EXPECT_EQ(both.GetColor(c), engine::Color(0.5f, 0, 0.5f, 0.5f));

    // The earlier tween of _A is only half done at this point. The newer one has to win, so _A
    // ends at 2 and not at 1.
    both.FloatTween(0.0f, 2.0f, 1.0f, 0.0f);
    Step(1.0f);
    EXPECT_FLOAT_EQ(both.GetFloat(a), 2.0f);
    EXPECT_FLOAT_EQ(both.GetFloat(b), 2.0f);
}

TEST_F(MaterialInstanceTest, AnimationOutlivingItsRendererStopsQuietly) {
    auto* r = Renderer("doomed");
    // The tween object is a temporary and is gone after this statement, so the running animation
    // cannot depend on it.
    MaterialInstanceTween(r, "_Alpha").FloatTween("_Alpha", 0.0f, 1.0f, 1.0f, 0.0f);
    GameObject::DestroyImmediate(&r->gameObject());
    Step(0.5f);  // must not write into the destroyed renderer
    Step(1.0f);
    EXPECT_EQ(ValueTweens::ActiveCount(), 0u);
}

TEST_F(MaterialInstanceTest, PulseRunsBetweenItsRangeWithPeriodPi) {
    GameObject* root = GameObject::Create("lamp");
    auto* r1 = Renderer("bulb1", &root->transform());
    auto* r2 = Renderer("bulb2", &root->transform());
    auto* pulse = root->AddComponent<game::MaterialInstancePulse>();
    pulse->_speed = 2.0f;
    pulse->_range = {0.2f, 1.0f};
    // Both start outside the range, so the first sample replaces them.
    float lo = 10.0f, hi = -10.0f;
    for (int i = 0; i < 400; ++i) {
        // 400 samples cover one period from 0 to pi, close enough together to come within 0.001 of
        // both ends of the range.
        const double t = i * std::numbers::pi / 400.0;
        lo = std::min(lo, pulse->ValueAt(t));
        hi = std::max(hi, pulse->ValueAt(t));
        EXPECT_NEAR(pulse->ValueAt(t), pulse->ValueAt(t + std::numbers::pi), 1e-4f);
    }
    EXPECT_NEAR(lo, 0.2f, 1e-3f);
    EXPECT_NEAR(hi, 1.0f, 1e-3f);

    engine::HeadlessBackend::RunFrame(0.5f);
    const int id = Shader::PropertyToID("_Pulse");
    // One setter for each child renderer; the root has none itself.
    ASSERT_EQ(pulse->Setters().size(), 2u);
    EXPECT_FLOAT_EQ(r1->GetEffectiveFloat(id), pulse->ValueAt(0.5));
    EXPECT_FLOAT_EQ(r2->GetEffectiveFloat(id), pulse->ValueAt(0.5));

    GameObject::Create("empty")->AddComponent<game::MaterialInstancePulse>();
    engine::HeadlessBackend::RunFrame();
    // The spelling is part of the logged text and has to match it.
    EXPECT_TRUE(log.Contains("No MeshRenderes found", engine::LogLevel::Warning));
}

TEST_F(MaterialInstanceTest, BoundsOfMeshesChildrenAndEmptyObjects) {
    GameObject* house = GameObject::Create("house");
    house->transform().localPosition = {10, 0, 0};
    GameObject* wall = GameObject::Create("wall", &house->transform());
    wall->AddComponent<engine::MeshFilter>(engine::Mesh::Box({2, 4, 2}));
    wall->transform().localScale = {2, 1, 1};
    GameObject* marker = GameObject::Create("marker", &house->transform());
    marker->transform().localPosition = {0, 0, 5};

    const game::Bounds b = game::BoundsUtils::GetMeshBounds(*house);
    // The box is 2 wide, doubled by the scale, so around x = 10 it spans 8 to 12. Height 4 gives
    // -2 to 2 and depth 2 gives -1 to 1; the marker at z = 5 then stretches the far side to 5.
    EXPECT_EQ(b.min, glm::vec3(8, -2, -1));
    EXPECT_EQ(b.max, glm::vec3(12, 2, 5)) << "the empty child counts as its position";

    const game::Bounds lone = game::BoundsUtils::GetMeshBounds(*marker);
    EXPECT_EQ(lone.min, lone.max);
    const game::Bounds none = game::BoundsUtils::GetMeshBounds(std::vector<const GameObject*>{});
    // Empty bounds are inverted, minimum above maximum, which tells them from the zero-sized
    // bounds of a single point.
    EXPECT_GT(none.min.x, none.max.x) << "no objects: the empty bounds";

    auto* rect = wall->AddComponent<game::MaterialRect>();
    (void)rect;
    // The renderer may be added after MaterialRect, as long as it is there before the frame runs.
    wall->AddComponent<MeshRenderer>(shared);
    engine::HeadlessBackend::RunFrame();
    auto* wr = wall->GetComponent<MeshRenderer>();
    EXPECT_EQ(wr->GetEffectiveColor(Shader::PropertyToID("_PosMin")), glm::vec4(8, -2, -1, 0));
    // The far z is 1 and not 5: only the wall's own bounds count, without its sibling marker.
    EXPECT_EQ(wr->GetEffectiveColor(Shader::PropertyToID("_PosMax")), glm::vec4(12, 2, 1, 0));
}

TEST_F(MaterialInstanceTest, WindowsLightAboutTheThresholdShareAndStopAtAnObjectWithoutRenderer) {
    // A fixed seed gives the same lights on each run.
    framework::Random::InitState(7);
    for (int i = 0; i < 1000; ++i) GameObject::Create("window")->AddComponent<MeshRenderer>(shared);
    for (auto& root : engine::Scene::Roots()) root->SetTag("Window");
    GameObject::Create("plain")->SetTag("Window");  // no renderer: the walk stops here
    auto* late = GameObject::Create("late")->AddComponent<MeshRenderer>(shared);
    late->gameObject().SetTag("Window");
    auto* windows = GameObject::Create("windows")->AddComponent<game::MaterialWindows>();
    windows->_tag = "Window";
    windows->_threshold = 0.3f;
    engine::HeadlessBackend::RunFrame();

    const int idx = Shader::PropertyToID("_Idx");
    int lit = 0, set = 0;
    for (auto& root : engine::Scene::Roots())
        if (auto* r = root->GetComponent<MeshRenderer>(); r && r != late) {
            // _Idx is 1 for a lit window and 0 for a dark one, so the sum counts the lit ones.
            lit += r->GetEffectiveInt(idx);
            set += r->HasPropertyBlock() ? 1 : 0;
        }
    // Dark windows get a property block too, so this counts the windows the walk reached.
    EXPECT_EQ(set, 1000);
    // 1000 * 0.3 = 300 expected; the standard deviation is sqrt(1000 * 0.3 * 0.7), about 14.5, so
    // 45 is roughly three of them.
    EXPECT_NEAR(lit, 300, 45);
    EXPECT_FALSE(late->HasPropertyBlock());
}

}  // namespace
