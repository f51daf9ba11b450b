/*
 * Steps tweens, the animator, particles and materials by hand with chosen time steps, so the
 * expected values can be worked out on paper. Tweens live in a list shared by the whole program
 * and report through callbacks, which the tests record in local variables. The animator and the
 * particle system are attached to an object and moved on through Advance without running a frame.
 * The material test follows one shader value from a shared material through one renderer's
 * override into a copy of that renderer.
 */
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/Material.h"
#include "engine/Particles.h"
#include "engine/Scene.h"
#include "engine/ValueTween.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::ValueTweens;

class ValueTweenTest : public testing_support::FreshState {};

TEST_F(ValueTweenTest, DelayEaseEndAndCompletion) {
    std::vector<float> values;
    int completed = 0;
    engine::ValueTweenSettings s;
    s.from = 10.0f;
    s.to = 20.0f;
    s.duration = 1.0f;
    s.delay = 0.5f;
    s.ease = engine::Ease::OutCubic;
    s.onUpdate = [&](float v) { values.push_back(v); };
    s.onComplete = [&] { ++completed; };
    const auto id = ValueTweens::Start(s);
    ValueTweens::Update(0.25f, 0.25f);
    EXPECT_TRUE(values.empty()) << "nothing during the delay";
    ValueTweens::Update(0.75f, 0.75f);  // half way
    ASSERT_EQ(values.size(), 1u);
    // The total is now 1.0 s, of which 0.5 s was delay, so the tween is at 0.5 of its length. The
    // ease gives 1 - 0.5^3 = 0.875, hence 18.75.
    EXPECT_NEAR(values[0], 10.0f + 10.0f * (1.0f - 0.125f), 1e-5f);
    ValueTweens::Update(5.0f, 5.0f);
    EXPECT_FLOAT_EQ(values.back(), 20.0f) << "the last step lands exactly on the target";
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(ValueTweens::IsActive(id));
    ValueTweens::Update(1.0f, 1.0f);
    // The finished tween has left the list: further steps bring neither another value nor a second
    // completion.
    EXPECT_EQ(values.size(), 2u);
    EXPECT_EQ(completed, 1);
}

TEST_F(ValueTweenTest, KillScaledTimeAndStartsInsideCallbacks) {
    int updates = 0, completed = 0, inner = 0;
    engine::ValueTweenSettings s;
    s.duration = 1.0f;
    s.onUpdate = [&](float) { ++updates; };
    s.onComplete = [&] { ++completed; };
    const auto killed = ValueTweens::Start(s);
    ValueTweens::Kill(killed);
    ValueTweens::Update(2.0f, 2.0f);
    // Killing is not completing: neither callback runs, although the step was long enough to
    // finish.
    EXPECT_EQ(updates + completed, 0);

    engine::ValueTweenSettings unscaled;
    unscaled.duration = 1.0f;
    unscaled.unscaled = true;
    unscaled.onComplete = [&] {
        ++completed;
        engine::ValueTweenSettings next;
        next.onUpdate = [&](float) { ++inner; };
        // Starts a tween while the list is being stepped. The new one must wait for the next call
        // and must not disturb the walk.
        ValueTweens::Start(next);
    };
    ValueTweens::Start(unscaled);
    ValueTweens::Update(0.0f, 1.0f);  // paused game time, real time runs
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(inner, 0) << "a tween started in a callback moves from the next step";
    // With its default settings the inner tween is over at its first step, even one of zero
    // length, so nothing stays active.
    ValueTweens::Update(0.0f, 0.0f);
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(ValueTweens::ActiveCount(), 0u);
}

class AnimatorTest : public testing_support::FreshState {};

TEST_F(AnimatorTest, ParametersStatesAndTriggers) {
    auto* anim = GameObject::Create("unit")->AddComponent<engine::Animator>();
    anim->AddState("Run", 1.0f);
    // The third argument names the state that follows once the 0.5 s are over. Run has none and
    // starts over instead.
    anim->AddState("Kick", 0.5f, "Run");
    anim->AddTriggerTransition("kick", "Kick");
    EXPECT_EQ(anim->CurrentState(), "Run") << "the first state is the entry";

    anim->SetBool("sprint", true);
    anim->SetFloat("speed", 2.5f);
    EXPECT_TRUE(anim->GetBool("sprint"));
    EXPECT_FALSE(anim->GetBool("unknown"));
    EXPECT_FLOAT_EQ(anim->GetFloat("speed"), 2.5f);

    anim->Advance(1.25f);
    EXPECT_EQ(anim->CurrentState(), "Run");
    // 1.25 s in a state 1 s long leaves 0.25 s in its second pass.
    EXPECT_NEAR(anim->CurrentStateTime(), 0.25f, 1e-5f) << "a state without next loops";

    anim->SetTrigger("kick");
    anim->speed = 2.0f;
    anim->Advance(0.1f);
    EXPECT_EQ(anim->CurrentState(), "Kick");
    EXPECT_FALSE(anim->GetTrigger("kick")) << "the transition uses the trigger up";
    // Speed 2 turns the 0.1 s step into 0.2 s, all of it spent in the new state: 0.2 / 0.5 = 0.4.
    EXPECT_NEAR(anim->NormalizedTime(), 0.4f, 1e-5f);
    anim->Advance(0.2f);  // 0.4 s more at double speed: past the kick's end
    EXPECT_EQ(anim->CurrentState(), "Run");
    // The kick stood at 0.2 s and gets 0.4 s more, 0.6 in all. It ends at 0.5 and the remaining
    // 0.1 s is carried into Run, not dropped.
    EXPECT_NEAR(anim->CurrentStateTime(), 0.1f, 1e-5f);
    // Counts how often the trigger was set, so it stays at 1 after the transition has cleared the
    // trigger.
    EXPECT_EQ(anim->TriggerCount("kick"), 1);

    anim->SetTrigger("jump");  // no transition: stays set for whoever asks
    anim->Advance(0.1f);
    EXPECT_TRUE(anim->GetTrigger("jump"));
    anim->Play("Fly");
    EXPECT_TRUE(log.Contains("Animator on unit has no state Fly", engine::LogLevel::Warning));
    EXPECT_EQ(anim->CurrentState(), "Run");
}

TEST_F(AnimatorTest, ParticlesPlayStopAndCount) {
    auto* fx = GameObject::Create("fx")->AddComponent<engine::ParticleSystem>();
    fx->burstCount = 5;
    fx->duration = 1.0f;
    fx->startLifetime = 1.5f;
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
    EXPECT_EQ(fx->particleCount(), 5);
    fx->Advance(1.0f);
    EXPECT_FALSE(fx->isPlaying()) << "a one-shot effect stops after its duration";
    // Duration limits emission, not life: the particles of the burst live 1.5 s and outlast it by
    // half a second.
    EXPECT_EQ(fx->particleCount(), 5);
    fx->Advance(0.5f);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->IsAlive());

    fx->loop = true;
    fx->emissionRate = 10.0f;
    fx->Play();
    fx->Advance(0.35f);
    // 10 per second for 0.35 s is 3.5, of which only whole particles appear, on top of the new
    // burst of 5.
    EXPECT_EQ(fx->particleCount(), 5 + 3);
    fx->Stop(true);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_EQ(fx->PlayCount(), 2);
}

class MaterialTest : public testing_support::FreshState {};

TEST_F(MaterialTest, OverridesBelongToOneRendererAndIdsAreStable) {
    const int alpha = engine::Shader::PropertyToID("_Alpha");
    EXPECT_EQ(engine::Shader::PropertyToID("_Alpha"), alpha);
    EXPECT_NE(engine::Shader::PropertyToID("_Rim"), alpha);
    EXPECT_EQ(engine::Shader::PropertyName(alpha), "_Alpha");

    auto shared = std::make_shared<engine::Material>("wall");
    shared->SetFloat(alpha, 1.0f);
    auto* a = GameObject::Create("a")->AddComponent<engine::MeshRenderer>(shared);
    auto* b = GameObject::Create("b")->AddComponent<engine::MeshRenderer>(shared);
    engine::MaterialPropertyBlock block;
    // The block is read first, then changed and handed back, so overrides already on the renderer
    // would be kept.
    a->GetPropertyBlock(block);
    block.SetFloat(alpha, 0.25f);
    a->SetPropertyBlock(block);
    EXPECT_FLOAT_EQ(a->GetEffectiveFloat(alpha), 0.25f);
    EXPECT_FLOAT_EQ(b->GetEffectiveFloat(alpha), 1.0f);
    EXPECT_FLOAT_EQ(shared->GetFloat(alpha), 1.0f);

    GameObject* copy = GameObject::Instantiate(a->gameObject());
    auto* c = copy->GetComponent<engine::MeshRenderer>();
    EXPECT_FLOAT_EQ(c->GetEffectiveFloat(alpha), 0.25f) << "a copy keeps the overrides";
    EXPECT_NE(c->Serial(), a->Serial());
    // Read while the copy lives, because c dangles after DestroyImmediate. The saved number is
    // what lets IsAlive be asked about a pointer that must no longer be followed.
    const auto serial = c->Serial();
    EXPECT_TRUE(engine::MeshRenderer::IsAlive(c, serial));
    GameObject::DestroyImmediate(copy);
    EXPECT_FALSE(engine::MeshRenderer::IsAlive(c, serial));
}

}  // namespace
