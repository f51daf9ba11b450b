// The small view pieces around buildings: part animations, 3D digits and one-shot effects.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/Material.h"
#include "engine/Particles.h"
#include "engine/Time.h"
#include "engine/ValueTween.h"
#include "engine/headless/HeadlessBackend.h"
#include "game/views/AnimsContainer.h"
#include "game/views/GameVfx.h"
#include "game/views/Numbers.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using game::AnimsContainer;
using game::BuildingAnim;

// The frame step and the tween step use this same value, so game frames and tweens advance
// together and an elapsed time is a whole number of frames.
constexpr float DT = engine::HeadlessBackend::FIXED_STEP;

// Builds one building of three parts in a fixed order, Body, Sign and Antenna, plus a fourth child
// marked to be left alone. The tests reach the parts by index, so parts[0] is the body throughout.
class BuildingAnimsTest : public testing_support::FreshState {
protected:
    BuildingAnimsTest() {
        root = GameObject::Create("Building");
        anims = root->AddComponent<AnimsContainer>();
        // With a straight line for the curve, a part's expected scale is its progress times its
        // resting scale, which keeps the numbers below easy to work out.
        anims->_appearanceCurve = [](float p) { return p; };
        for (const char* name : {"Body", "Sign", "Antenna"}) {
            GameObject* part = GameObject::Create(name, &root->transform());
            // The resting scale is 2 and the resting height 1, so a part put back to its own
            // values can be told from one reset to defaults.
            part->transform().localScale = glm::vec3(2.0f);
            part->transform().localPosition = {0, 1, 0};
            parts.push_back(&part->transform());
        }
        GameObject::Create("Shadow", &root->transform())->AddComponent<game::DontAnimate>();
    }
    // Rounds to whole frames, so Seconds(DT) runs exactly one. The tweens are stepped by hand
    // after each frame.
    static void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(std::lround(s / DT)); i < n; ++i) {
            engine::HeadlessBackend::RunFrame(DT);
            engine::ValueTweens::Update(engine::Time::DeltaTime(), DT);
        }
    }

    GameObject* root = nullptr;
    AnimsContainer* anims = nullptr;
    std::vector<engine::Transform*> parts;
};

TEST_F(BuildingAnimsTest, PartsAppearOneAfterAnotherAndMarkedOnesStayStill) {
    anims->Play(BuildingAnim::Appearance);
    ASSERT_EQ(anims->Anims().size(), 3u) << "the marked child is no part";
    for (auto* p : parts) EXPECT_EQ(p->localScale, glm::vec3(0.0f)) << "the first value at once";
    Seconds(0.25f);
    // An entrance takes 0.5 s and each part starts 0.1 s after the one before. After 0.25 s the
    // progress is 0.25/0.5 = 0.5, then 0.15/0.5 = 0.3, then 0.05/0.5 = 0.1.
    EXPECT_NEAR(parts[0]->localScale.x, 2.0f * 0.5f, 0.05f);
    EXPECT_NEAR(parts[1]->localScale.x, 2.0f * 0.3f, 0.05f) << "0.1 s later";
    EXPECT_NEAR(parts[2]->localScale.x, 2.0f * 0.1f, 0.05f);
    Seconds(0.5f);
    // The last part starts at 0.2 s and ends at 0.7 s, so at 0.75 s all rest on their exact scale.
    for (auto* p : parts) EXPECT_EQ(p->localScale, glm::vec3(2.0f));
}

TEST_F(BuildingAnimsTest, TheBodyBubblesAndShakesWhileTheOthersSway) {
    anims->PlayBubbleAndPropsShake();
    Seconds(0.25f);  // the middle of the sine: widest and flattest
    const glm::vec3 s = parts[0]->localScale;
    EXPECT_GT(s.x, 2.0f);
    EXPECT_LT(s.y, 2.0f);
    // What the body gains in width it loses in height, by the same amount.
    EXPECT_NEAR(s.x - 2.0f, 2.0f - s.y, 1e-4f);
    EXPECT_EQ(parts[0]->localRotation, glm::quat(1, 0, 0, 0)) << "the body does not sway";
    float swayed = 0.0f;
    // The sway swings both ways and passes through zero, so the largest tilt over all the frames
    // is kept instead of one sample.
    for (int i = 0; i < 36; ++i) {
        Seconds(DT);
        swayed = std::max(swayed, std::abs(parts[2]->localRotation.z));
    }
    EXPECT_GT(swayed, 0.01f) << "the antenna swayed about z";
    EXPECT_NEAR(parts[0]->localScale.x, 2.0f, 1e-3f);
    // The absolute value is taken because w near 1 and w near -1 both mean no rotation.
    EXPECT_GT(std::abs(parts[1]->localRotation.w), 0.99999f) << "back upright after the sway";

    anims->Play(BuildingAnim::Shake);
    int moves = 0;
    glm::vec3 last = parts[0]->localPosition;
    for (int i = 0; i < 12; ++i) {
        Seconds(DT);
        if (parts[0]->localPosition != last) {
            ++moves;
            EXPECT_EQ(engine::Time::FrameCount() % anims->_shakeRate, 0) << "moves only on every third frame";
            EXPECT_EQ(parts[0]->localPosition.y, 1.0f) << "height kept";
        }
        last = parts[0]->localPosition;
    }
    // At a rate of three, twelve frames in a row hold four frames on which the part may move.
    EXPECT_GE(moves, 2);
    Seconds(0.5f);
    EXPECT_EQ(parts[0]->localPosition, glm::vec3(0, 1, 0)) << "put back at the end";
}

TEST_F(BuildingAnimsTest, ANewAnimationPutsThePartBackFirst) {
    anims->Play(BuildingAnim::Bubble);
    Seconds(0.2f);
    // The bubble must be caught midway, or the next scale check would pass without anything being
    // put back.
    ASSERT_NE(parts[0]->localScale, glm::vec3(2.0f));
    anims->Play(BuildingAnim::Shake);
    EXPECT_EQ(parts[0]->localScale, glm::vec3(2.0f));
    anims->Play(BuildingAnim::None);
    Seconds(1.0f);
    EXPECT_FALSE(anims->IsPlaying());
}

TEST_F(BuildingAnimsTest, DigitsAreLaidOutFromTheLastCharacter) {
    GameObject* text = GameObject::Create("Price");
    auto* numbers = text->AddComponent<game::Numbers>();
    GameObject* alphabet = GameObject::Create("alphabets", &text->transform());
    for (const char* name : {"1", "2", "slash", "period"}) {
        GameObject* glyph = GameObject::Create(name, &alphabet->transform());
        // The period is narrow.
        const float width = std::string(name) == "period" ? 0.25f : 1.0f;
        glyph->AddComponent<engine::MeshFilter>(engine::Mesh::Box({width, 1, 0.1f}));
        // The templates are hidden, so the active check further down proves that the laid out
        // glyphs were switched on.
        glyph->SetActive(false);
    }
    numbers->SetText("12/1.x");
    const auto& glyphs = numbers->Glyphs();
    ASSERT_EQ(glyphs.size(), 5u) << "an unknown character is skipped";
    const char* expected[] = {"period", "1", "slash", "2", "1"};
    // Each glyph starts where the widths before it end: the period takes 0.25, so the next stands
    // at 0.25, and the full-width ones follow at steps of 1.
    const float x[] = {0.0f, 0.25f, 1.25f, 2.25f, 3.25f};
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i]->name(), expected[i]);
        EXPECT_TRUE(glyphs[i]->activeSelf());
        EXPECT_NEAR(glyphs[i]->transform().localPosition.x, x[i], 1e-5f);
        EXPECT_EQ(glyphs[i]->transform().localPosition.y, 1.0f);
        EXPECT_NEAR(glyphs[i]->transform().forward().z, -1.0f, 1e-5f) << "turned half a turn";
    }
    numbers->SetText("2");
    EXPECT_EQ(numbers->Glyphs().size(), 1u) << "the old glyphs are gone";
    // The alphabet and the single new glyph. No frame runs in between, so the five old glyphs must
    // leave the parent at once.
    EXPECT_EQ(text->transform().childCount(), 2u);
    numbers->ClearText();
    // Clearing keeps the alphabet, which the next text needs.
    EXPECT_EQ(text->transform().childCount(), 1u);
}

TEST_F(BuildingAnimsTest, AnEffectPlaysItsParticles) {
    GameObject* o = GameObject::Create("Tap");
    auto* vfx = o->AddComponent<game::GameVfx>();
    vfx->Play();  // nothing to play yet: no fault
    vfx->_particle = o->AddComponent<engine::ParticleSystem>();
    vfx->Play();
    EXPECT_TRUE(vfx->_particle->isPlaying());
    // A count of one shows that the earlier call without particles left nothing to be played
    // later.
    EXPECT_EQ(vfx->_particle->PlayCount(), 1);
}

}  // namespace
