// Destruction effects on small hand-built stages: what each kind shows before its stage, while it runs,
// once it ran, when skipped and when reset.
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/Material.h"
#include "engine/Particles.h"
#include "engine/Physics.h"
#include "engine/Time.h"
#include "engine/ValueTween.h"
#include "engine/headless/HeadlessBackend.h"
#include "framework/tools/Random.h"
#include "game/views/Destruction.h"
#include "game/views/MaterialComponents.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using engine::MeshRenderer;
using engine::Shader;
using game::DestructionContainer;

constexpr float STEP = engine::HeadlessBackend::FIXED_STEP;

// Builds small stages by hand and moves time on by whole frames. A test sets the effect's fields
// and adds its pieces first, then calls Init on the container, and only then Activate, Skip or
// Reset.
class DestructionTest : public testing_support::FreshState {
public:
    // Known starting values for the properties that Look prints and the tests read back. _Rim at
    // 0, for one, lets the window test tell an animation that has not begun from one under way.
    DestructionTest() {
        material->SetFloat(Id("_Opacity"), 1.0f);
        material->SetColor(Id("_Color"), engine::Color(1.0f));
        material->SetFloat(Id("_RimPower"), 2.0f);
        material->SetFloat(Id("_Rim"), 0.0f);
        material->SetFloat(Id("_Glow"), 0.0f);
    }
    static int Id(const char* name) { return Shader::PropertyToID(name); }
    // Frames as the game runs them: scripts (and the effects' delayed calls), then the tweens.
    static void Seconds(float seconds) {
        // Rounded to the nearest frame, so that a quotient a hair under a whole number does not
        // lose one: with a step of 0.02 s, 0.3 s is 15 frames even if the division gives 14.9999.
        const int frames = static_cast<int>(std::lround(seconds / STEP));
        for (int i = 0; i < frames; ++i) {
            engine::HeadlessBackend::RunFrame(STEP);
            engine::ValueTweens::Update(engine::Time::DeltaTime(), STEP);
        }
    }
    // A stage with one effect object under it.
    template <class T>
    T* Effect(GameObject*& stage) {
        // The stage goes back through the reference, so a test can hang further effects under it.
        // Init is left to the caller, because the effect has neither its pieces nor its settings
        // yet.
        stage = GameObject::Create("Stage");
        stage->AddComponent<DestructionContainer>();
        return GameObject::Create("Effect", &stage->transform())->AddComponent<T>();
    }
    MeshRenderer* Box(const char* name, GameObject& parent, glm::vec3 position) {
        GameObject* o = GameObject::Create(name, &parent.transform());
        // Set after parenting and in world space, so the tests can compare it with
        // transform().position() directly.
        o->transform().SetPosition(position);
        o->AddComponent<engine::MeshFilter>(engine::Mesh::Box(glm::vec3(0.2f)));
        return o->AddComponent<MeshRenderer>(material);
    }
    // The stage must carry a DestructionContainer, as those made by Effect do; the pointer is not
    // checked before it is dereferenced.
    static DestructionContainer& Container(GameObject* stage) { return *stage->GetComponent<DestructionContainer>(); }

    // One material for every Box of a test. It is ready for use in the constructor above, since
    // member initialisers run before the constructor's body.
    std::shared_ptr<engine::Material> material = std::make_shared<engine::Material>("Facade");
};

// Thousandths as a whole number: 0.3 becomes "300" and 0.0004 becomes "0". Float noise from a
// run's last frame then does not make two looks differ, and a tiny negative value prints as "0"
// too, never as "-0".
std::string Rounded(float v) {
    std::ostringstream s;
    s << std::lround(v * 1000.0f);
    return s.str();
}

// What a stage shows: visibility everywhere; for shown objects their place, size and material values.
std::string Look(const GameObject& o, bool positions = true) {
    // Builds the text by recursion, each object followed by its children in brackets, so two
    // stages compare equal only with the same names, nesting and child order.
    std::ostringstream s;
    s << o.name() << (o.activeSelf() ? "+" : "-");
    // A hidden object gives only its name and its own flag. A piece that a run moved before hiding
    // it thus equals one that a skip hid where it stood.
    if (o.activeInHierarchy()) {
        if (positions) {
            const glm::vec3 p = o.transform().position();
            s << " p" << Rounded(p.x) << "," << Rounded(p.y) << "," << Rounded(p.z);
        }
        const glm::vec3 k = o.transform().localScale;
        s << " s" << Rounded(k.x) << "," << Rounded(k.y) << "," << Rounded(k.z);
        if (const auto* r = o.GetComponent<MeshRenderer>()) {
            for (const char* name : {"_Opacity", "_RimPower", "_Rim", "_Glow"})
                s << " " << name << Rounded(r->GetEffectiveFloat(Shader::PropertyToID(name)));
            // Only the red channel is compared, so a change in green or blue alone would go
            // unnoticed.
            s << " _Color" << Rounded(r->GetEffectiveColor(Shader::PropertyToID("_Color")).r);
        }
        if (const auto* p = o.GetComponent<engine::ParticleSystem>()) s << " playing" << p->isPlaying();
        if (const auto* b = o.GetComponent<engine::Rigidbody>()) s << " kinematic" << b->isKinematic;
        if (const auto* a = o.GetComponent<engine::Animator>()) s << " animator" << a->enabled << Rounded(a->speed);
        if (const auto* r = o.GetComponent<game::DestructionRotator>()) s << " speed" << Rounded(r->Speed());
    }
    s << " [";
    for (const auto& c : o.Children()) s << Look(*c, positions) << "; ";
    return s.str() + "]";
}

// One effect kind, built the same way twice: once to activate and let run, once to skip.
struct KindCase {
    std::string name;
    // Called twice in one test, so it has to make new objects on each call and return the stage,
    // not the effect.
    std::function<GameObject*(DestructionTest&)> build;
    // Seconds to run after Activate before the look counts as final. It must outlast the effect's
    // delays and animation, or the run is caught halfway and cannot equal the skip.
    float settle;
    // Off where places are not to be compared, as for shards that physics moves;
    // ShardsFlyApartThenVanishAndASkipShowsNone checks their return to the start instead.
    bool positions = true;
};

// The parameter is an index into Cases(), so the order and number of the cases matter to the range
// the suite is instantiated with.
class DestructionKinds : public DestructionTest, public ::testing::WithParamInterface<int> {
public:
    std::vector<KindCase> Cases();
};

std::vector<KindCase> DestructionKinds::Cases() {
    // Ten cases, at indices 0 to 9. One added here runs only once the upper bound of the Range
    // that instantiates the suite is raised too.
    std::vector<KindCase> cases;
    cases.push_back({"static object flying in", [](DestructionTest& t) {
                         GameObject* stage = nullptr;
                         auto* e = t.Effect<game::DestructionStaticObject>(stage);
                         e->_move = e->_scale = e->_scaleToDefault = e->_opacity = true;
                         e->_duration = 0.3f;
                         // Pieces start 0.1 s apart, so the third sets off 0.2 s after the first,
                         // and the one second of settling has to cover that as well.
                         e->_delayOffsetMove = 0.1f;
                         for (int i = 0; i < 3; ++i) t.Box("piece", e->gameObject(), {float(i), 0.5f, 1.0f});
                         return stage;
                     }, 1.0f});
    cases.push_back({"static object falling off", [](DestructionTest& t) {
                         GameObject* stage = nullptr;
                         auto* e = t.Effect<game::DestructionStaticObject>(stage);
                         // With _inverse the pieces are there before the stage and gone after it,
                         // the reverse of the case above.
                         e->_inverse = e->_move = e->_opacity = true;
                         e->_duration = 0.3f;
                         for (int i = 0; i < 2; ++i) t.Box("piece", e->gameObject(), {float(i), 1.0f, 0.0f});
                         return stage;
                     }, 1.0f});
    cases.push_back({"simple objects", [](DestructionTest& t) {
                         GameObject* stage = nullptr;
                         auto* e = t.Effect<game::DestructionSimpleObject>(stage);
                         e->_objects = {GameObject::Create("sign", &e->transform()), GameObject::Create("rubble", &e->transform())};
                         return stage;
                     }, 0.1f});
    cases.push_back({"sprites", [](DestructionTest& t) {
                         GameObject* stage = nullptr;
                         auto* e = t.Effect<game::DestructionSprite>(stage);
                         GameObject::Create("crack", &e->transform())->AddComponent<engine::SpriteRenderer>();
                         return stage;
                     }, 0.1f});
    cases.push_back({"particles", [](DestructionTest& t) {
                         GameObject* stage = nullptr;
                         auto* e = t.Effect<game::DestructionVFX>(stage);
                         auto* smoke = GameObject::Create("smoke", &e->transform())->AddComponent<engine::ParticleSystem>();
                         // 0.3 s of emission and 0.3 s of lifetime are over by 0.6 s, within the
                         // one second of settling. The system can then be idle when Look prints
                         // its playing flag, as it is after a skip, which plays nothing.
                         smoke->duration = 0.3f;
                         smoke->startLifetime = 0.3f;
                         e->_particles = {smoke};
                         e->_baseObject = GameObject::Create("chimney", &e->transform());
                         return stage;
                     }, 1.0f});
    cases.push_back({"rotator", [](DestructionTest& t) {
                         GameObject* stage = nullptr;
                         auto* e = t.Effect<game::DestructionRotator>(stage);
                         // Look prints the rotator's speed but no rotation. The sign goes on
                         // turning after the run, so its angle depends on the time passed and
                         // could not match a skip.
                         e->_object = &GameObject::Create("sign", &e->transform())->transform();
                         e->_fromSpeed = 0.0f;
                         e->_toSpeed = 2.0f;
                         e->_duration = 0.3f;
                         return stage;
                     }, 1.0f});
    cases.push_back({"windows", [](DestructionTest& t) {
                         GameObject* stage = nullptr;
                         auto* e = t.Effect<game::DestructionWindow>(stage);
                         t.Box("glass", e->gameObject(), {0, 1, 0});
                         e->_lightTint = {0.25f, 0.25f, 0.25f, 1.0f};
                         e->_contrast = 0.5f;
                         e->_intensity = 0.75f;
                         e->_duration = 0.3f;
                         return stage;
                     }, 1.0f});
    cases.push_back({"material values", [](DestructionTest& t) {
                         GameObject* stage = nullptr;
                         auto* e = t.Effect<game::DestructionMaterialInstanceFloat>(stage);
                         e->_renderers = {t.Box("wall", e->gameObject(), {0, 0, 0})};
                         // Both properties are driven over the same range; Look prints both, so
                         // each has to come out the same from a run and a skip.
                         e->_floatProps = {"_Glow", "_Rim"};
                         e->_from = 0.1f;
                         e->_to = 0.9f;
                         e->_duration = 0.3f;
                         return stage;
                     }, 1.0f});
    cases.push_back({"planks", [](DestructionTest& t) {
                         GameObject* stage = nullptr;
                         auto* e = t.Effect<game::DestructionPlanks>(stage);
                         // Heights out of order on purpose, as the effect sorts its planks from
                         // the bottom up. They start half a duration apart, here at 0, 0.1 and 0.2
                         // s.
                         for (float y : {0.6f, 0.2f, 0.4f}) t.Box("plank", e->gameObject(), {0, y, 0.5f});
                         e->_duration = 0.2f;
                         return stage;
                     }, 1.0f});
    cases.push_back({"shards", [](DestructionTest& t) {
                         GameObject* stage = nullptr;
                         auto* e = t.Effect<game::DestructionShards>(stage);
                         e->_baseObject = &t.Box("wall", e->gameObject(), {0, 0.5f, 0})->gameObject();
                         for (int i = 0; i < 2; ++i) {
                             MeshRenderer* shard = t.Box("shard", e->gameObject(), {0.2f * float(i), 0.5f, 0.3f});
                             // The bodies are handed to the effect in a list, while the wall is
                             // its base object: the wall stands before the stage, and the shards
                             // take its place during it.
                             e->_rigidBodies.push_back(shard->gameObject().AddComponent<engine::Rigidbody>());
                         }
                         e->_opacity = true;
                         e->_duration = 0.5f;
                         return stage;
                     }, 1.0f, false});
    return cases;
}

TEST_P(DestructionKinds, SkipShowsAtOnceWhatARunEndsWithAndResetGoesBack) {
    const KindCase c = Cases()[static_cast<std::size_t>(GetParam())];
    SCOPED_TRACE(c.name);

    // This stage stays in the scene to the end of the test: it is run first, compared with the
    // skipped one, and reset last.
    GameObject* run = c.build(*this);
    Container(run).Init();
    // Taken after Init, since Init is what puts the pieces into their state before the stage, such
    // as hiding those that are yet to fly in.
    const std::string before = Look(*run, c.positions);
    Container(run).Activate();
    Seconds(c.settle);
    const std::string ran = Look(*run, c.positions);
    EXPECT_NE(ran, before) << "the stage changes the look";

    GameObject* skipped = c.build(*this);
    Container(skipped).Init();
    // The first stage still shows its final look and shares the material with this one. The check
    // can therefore also catch a run that wrote its values into the shared material instead of the
    // single renderers.
    EXPECT_EQ(Look(*skipped, c.positions), before);
    Container(skipped).Skip();
    EXPECT_EQ(Look(*skipped, c.positions), ran) << "no frame passed";
    // A call still waiting here would change the look on a later frame, after the comparison above
    // has passed.
    for (auto* e : Container(skipped).DestructionSet()) EXPECT_EQ(e->PendingCalls(), 0u) << "nothing left to do later";

    Container(run).Reset();
    // Some frames go by before the look is taken, so a delayed call or tween left over from the
    // run would show itself by disturbing the reset stage.
    Seconds(0.2f);
    EXPECT_EQ(Look(*run, c.positions), before);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

// The clip kind is checked on its own below: a run ends where its duration stops the clip, a skip on its last frame.
INSTANTIATE_TEST_SUITE_P(EveryKind, DestructionKinds, ::testing::Range(0, 10));

TEST_F(DestructionTest, ShortDelaysRunAtOnceLongerOnesLaterAndWindowsWaitTwice) {
    GameObject* stage = nullptr;
    auto* now = Effect<game::DestructionSimpleObject>(stage);
    now->_objects = {GameObject::Create("sign", &now->transform())};
    now->_delay = 0.005f;
    auto* window = GameObject::Create("Windows", &stage->transform())->AddComponent<game::DestructionWindow>();
    MeshRenderer* glass = Box("glass", window->gameObject(), {0, 1, 0});
    // The delay counts twice: the run comes at 0.5 s and its animation starts at 1.0 s, so with a
    // duration of 0.5 s it ends at 1.5 s.
    window->_delay = 0.5f;
    window->_duration = 0.5f;
    window->_intensity = 1.0f;
    Container(stage).Init();
    Container(stage).Activate();
    EXPECT_TRUE(now->_objects[0]->activeSelf()) << "below 0.01 s the run is immediate";
    EXPECT_EQ(window->PendingCalls(), 1u);

    Seconds(0.45f);
    EXPECT_EQ(window->PendingCalls(), 1u);
    Seconds(0.1f);
    EXPECT_EQ(window->PendingCalls(), 0u) << "run 0.5 s after activation";
    const int rim = Id("_Rim");
    Seconds(0.4f);  // 0.95 s
    EXPECT_FLOAT_EQ(glass->GetEffectiveFloat(rim), 0.0f) << "its own animation waits the delay again";
    // Halfway through the animation. The wide bounds of 0.1 and 0.9 ask only that it is under way,
    // not that it follows a certain curve.
    Seconds(0.3f);  // 1.25 s
    EXPECT_GT(glass->GetEffectiveFloat(rim), 0.1f);
    EXPECT_LT(glass->GetEffectiveFloat(rim), 0.9f);
    // 1.75 s in all, past the end at 1.5 s, so _Rim must have arrived at _intensity.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(glass->GetEffectiveFloat(rim), 1.0f);
}

TEST_F(DestructionTest, ADelayedRunWaitsWhileItsEffectIsDisabled) {
    GameObject* stage = nullptr;
    auto* e = Effect<game::DestructionSimpleObject>(stage);
    e->_objects = {GameObject::Create("sign", &e->transform())};
    e->_delay = 0.5f;
    Container(stage).Init();
    Container(stage).Activate();
    // Disabled only after Activate, when the run is already waiting. The second that follows is
    // twice the delay, so the sign would be showing if the call had gone ahead.
    e->enabled = false;
    Seconds(1.0f);
    EXPECT_FALSE(e->_objects[0]->activeSelf());
}

TEST_F(DestructionTest, StaticObjectsFlyInOneAfterAnother) {
    GameObject* stage = nullptr;
    auto* e = Effect<game::DestructionStaticObject>(stage);
    e->_move = true;
    e->_duration = 1.0f;
    // With a duration of 1 s the pieces move from 0 to 1.0 s, 0.2 to 1.2 s and 0.4 to 1.4 s; the
    // times checked below follow from these.
    e->_delayOffsetMove = 0.2f;
    e->_operatePoint = {0, 2, 0};
    std::vector<MeshRenderer*> pieces;
    for (int i = 0; i < 3; ++i) pieces.push_back(Box("piece", e->gameObject(), {float(i + 1), 0, 0}));
    Container(stage).Init();
    // The operate point in world space, where the pieces wait for their turn. It is read after
    // Init and compared exactly, since a piece that has not started has not been moved off it.
    const glm::vec3 from = e->OperatePointWorld();
    auto at = [](MeshRenderer* r) { return r->transform().position(); };
    Container(stage).Activate();
    for (auto* p : pieces) EXPECT_TRUE(p->gameObject().activeSelf()) << "shown at once";

    Seconds(0.35f);
    EXPECT_NE(at(pieces[0]), from);
    EXPECT_EQ(at(pieces[2]), from) << "the third starts 0.4 s after the first";
    // 0.5 s in all, 0.1 s after the third piece set off.
    Seconds(0.15f);
    EXPECT_NE(at(pieces[2]), from);
    Seconds(0.85f);  // 1.35 s
    EXPECT_NEAR(glm::length(at(pieces[0]) - glm::vec3(1, 0, 0)), 0.0f, 1e-4f);
    // At 1.35 s the third piece still has 0.05 s to go, while the first has been in place since
    // 1.0 s.
    EXPECT_GT(glm::length(at(pieces[2]) - glm::vec3(3, 0, 0)), 1e-3f);
    Seconds(0.1f);  // 1.45 s
    EXPECT_NEAR(glm::length(at(pieces[2]) - glm::vec3(3, 0, 0)), 0.0f, 1e-4f);
}

TEST_F(DestructionTest, AVanishingObjectHidesAfterItsLongestPart) {
    GameObject* stage = nullptr;
    auto* e = Effect<game::DestructionStaticObject>(stage);
    e->_inverse = e->_opacity = e->_move = e->_scale = true;
    e->_duration = 1.0f;
    // The factors stretch the one-second duration for each part: opacity takes 1 s, movement 2 s
    // and scale 0.5 s. The piece may hide only after the longest, so it is checked at 1.9 s and
    // again at 2.1 s.
    e->_durationMultOpacity = 1.0f;
    e->_durationMultMove = 2.0f;
    e->_durationMultScale = 0.5f;
    MeshRenderer* piece = Box("piece", e->gameObject(), {1, 1, 1});
    Container(stage).Init();
    EXPECT_TRUE(piece->gameObject().activeSelf()) << "shown before its stage";
    Container(stage).Activate();
    Seconds(1.9f);
    EXPECT_TRUE(piece->gameObject().activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(piece->gameObject().activeSelf());
}

TEST_F(DestructionTest, SkippingKeepsAnAuthoredScaleThatNoRunWouldChange) {
    GameObject* stage = nullptr;
    auto* e = Effect<game::DestructionStaticObject>(stage);
    e->_move = true;  // flies in, does not scale
    MeshRenderer* piece = Box("piece", e->gameObject(), {1, 0, 0});
    // Set before Init, so this is the scale the effect finds on the piece. A skip that put every
    // piece at a scale of 1 would fail below.
    piece->transform().localScale = glm::vec3(0.5f);
    Container(stage).Init();
    Container(stage).Skip();
    EXPECT_EQ(piece->transform().localScale, glm::vec3(0.5f));
    EXPECT_EQ(piece->transform().position(), glm::vec3(1, 0, 0));
}

TEST_F(DestructionTest, PlanksComeBottomFirstHalfADurationApart) {
    GameObject* stage = nullptr;
    auto* e = Effect<game::DestructionPlanks>(stage);
    // Half a duration apart means starts at 0, 0.5 and 1.0 s, and the last plank is in place at
    // 2.0 s.
    e->_duration = 1.0f;
    e->_operatePoint = {0, 3, 0};
    for (float y : {0.8f, 0.2f, 0.5f}) Box("plank", e->gameObject(), {0, y, 1});
    Container(stage).Init();
    // Read after Init, which leaves the list sorted by height. The boxes were added at 0.8, 0.2
    // and 0.5, so from here on index 0 is the plank at 0.2 and index 2 the one at 0.8.
    const auto& planks = e->Renderers();
    ASSERT_EQ(planks.size(), 3u);
    for (std::size_t i = 0; i + 1 < planks.size(); ++i)
        EXPECT_LT(planks[i]->transform().position().y, planks[i + 1]->transform().position().y);
    for (auto* p : planks) EXPECT_FALSE(p->gameObject().activeSelf());

    const glm::vec3 from = e->OperatePointWorld();
    Container(stage).Activate();
    // Between the first start and the second: one plank is on its way while the next still sits
    // exactly on the operate point.
    Seconds(0.25f);
    EXPECT_NE(planks[0]->transform().position(), from);
    EXPECT_EQ(planks[1]->transform().position(), from);
    Seconds(0.5f);
    EXPECT_NE(planks[1]->transform().position(), from);
    EXPECT_EQ(planks[2]->transform().position(), from);
    // 2.25 s in all, a quarter of a second after the top plank's arrival.
    Seconds(1.5f);
    EXPECT_NEAR(planks[2]->transform().position().y, 0.8f, 1e-4f);
    EXPECT_FLOAT_EQ(planks[2]->GetEffectiveFloat(Id("_Opacity")), 1.0f);
}

TEST_F(DestructionTest, ShardsFlyApartThenVanishAndASkipShowsNone) {
    GameObject* stage = nullptr;
    auto* e = Effect<game::DestructionShards>(stage);
    e->_baseObject = &Box("wall", e->gameObject(), {0, 0.5f, 0})->gameObject();
    std::vector<engine::Rigidbody*> shards;
    for (int i = 0; i < 3; ++i)
        shards.push_back(Box("shard", e->gameObject(), {0.3f * float(i - 1), 0.5f, 0.4f})->gameObject().AddComponent<engine::Rigidbody>());
    e->_rigidBodies = shards;
    e->_duration = 0.5f;
    Container(stage).Init();
    // Before the stage the whole wall shows and its shards are hidden; Activate swaps them at
    // once, without waiting for a frame.
    EXPECT_TRUE(e->_baseObject->activeSelf());
    for (auto* s : shards) EXPECT_FALSE(s->gameObject().activeSelf());

    const glm::vec3 start = shards[0]->transform().position();
    Container(stage).Activate();
    EXPECT_FALSE(e->_baseObject->activeSelf());
    // Inside the 0.5 s duration, so the shards are still visible and, no longer kinematic, are
    // left to physics.
    Seconds(0.2f);
    for (auto* s : shards) {
        EXPECT_TRUE(s->gameObject().activeSelf());
        EXPECT_FALSE(s->isKinematic);
    }
    EXPECT_GT(glm::length(shards[0]->transform().position() - start), 1e-3f) << "pushed away from the operate point";
    // 0.6 s in all, past the duration, when the shards have to be gone again.
    Seconds(0.4f);
    for (auto* s : shards) EXPECT_FALSE(s->gameObject().activeSelf());

    Container(stage).Reset();
    EXPECT_TRUE(e->_baseObject->activeSelf());
    // Reset must take the bodies back from physics as well as move them back, or they would drift
    // off again. Place and rotation are compared exactly; glm::quat takes w first, so (1, 0, 0, 0)
    // is no rotation.
    EXPECT_TRUE(shards[0]->isKinematic);
    EXPECT_EQ(shards[0]->transform().position(), start);
    EXPECT_EQ(shards[0]->transform().rotation(), glm::quat(1, 0, 0, 0));

    // Skipping a stage that has already run and been reset: the wall goes and no shard appears,
    // not even for a moment.
    Container(stage).Skip();
    EXPECT_FALSE(e->_baseObject->activeSelf());
    for (auto* s : shards) EXPECT_FALSE(s->gameObject().activeSelf());
}

TEST_F(DestructionTest, ParticlesPlayOnARunOnlyAndTheClipShowsItsEnds) {
    GameObject* stage = nullptr;
    auto* vfx = Effect<game::DestructionVFX>(stage);
    auto* smoke = GameObject::Create("smoke", &vfx->transform())->AddComponent<engine::ParticleSystem>();
    vfx->_particles = {smoke};
    auto* clip = GameObject::Create("Clip", &stage->transform())->AddComponent<game::DestructionRunAnim>();
    auto* animator = GameObject::Create("door", &clip->transform())->AddComponent<engine::Animator>();
    animator->AddState("Break", 1.0f);
    clip->_animator = animator;
    // Half the length of the one-second clip, so a run stops partway through it, while a skip goes
    // to its end.
    clip->_duration = 0.5f;
    Container(stage).Init();
    EXPECT_FALSE(animator->enabled);
    // No clip name was set; it comes from the one state the animator has.
    EXPECT_EQ(clip->Clip(), "Break");

    Container(stage).Skip();
    EXPECT_EQ(smoke->PlayCount(), 0) << "a skip plays no smoke";
    EXPECT_TRUE(animator->enabled);
    EXPECT_EQ(animator->CurrentState(), "Break");
    EXPECT_GT(animator->NormalizedTime(), 0.99f) << "the clip's last frame";
    // A skip leaves the animator on just long enough to show the last frame, so this waits a
    // little longer than that 0.1 s.
    Seconds(0.15f);
    EXPECT_FALSE(animator->enabled) << "off again after 0.1 s";

    Container(stage).Reset();
    // The skip had left the clip at its end. Reset rewinds it, so the run below starts from the
    // beginning.
    EXPECT_LT(animator->NormalizedTime(), 0.01f);
    Container(stage).Activate();
    EXPECT_EQ(smoke->PlayCount(), 1);
    EXPECT_FLOAT_EQ(animator->speed, 1.0f);
    // 0.3 s into a one-second clip puts the normalised time near 0.3; the bound of 0.2 leaves room
    // for a frame or so of lag.
    Seconds(0.3f);
    EXPECT_GT(animator->NormalizedTime(), 0.2f) << "the clip plays";
    // 0.6 s in all, past the 0.5 s duration: the clip is halted by a speed of 0 and the animator
    // switched off.
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(animator->speed, 0.0f);
    EXPECT_FALSE(animator->enabled);
}

TEST_F(DestructionTest, MissingPartsAreNamedAndTheEffectStaysInert) {
    GameObject* stage = nullptr;
    // Each effect here lacks the pieces, animator or object it works on. The whole cycle is then
    // called on them, and it has to get through with messages instead of a crash.
    Effect<game::DestructionStaticObject>(stage);
    GameObject::Create("Clip", &stage->transform())->AddComponent<game::DestructionRunAnim>();
    GameObject::Create("Rotator", &stage->transform())->AddComponent<game::DestructionRotator>();
    GameObject::Create("Sprites", &stage->transform())->AddComponent<game::DestructionSprite>();
    Container(stage).Init();
    Container(stage).Activate();
    Container(stage).Skip();
    Container(stage).Reset();
    Seconds(0.5f);
    EXPECT_TRUE(log.Contains("Renderers list empty", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("No Animator", engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("No object", engine::LogLevel::Error));
}

TEST_F(DestructionTest, TheStageCounterTicksOncePerStageAndNotOnSkips) {
    auto* o = GameObject::Create("Counter");
    auto* counter = o->AddComponent<game::DestructionStaticNumbers>();
    // One object for each level from 0 to the maximum, so a maximum of 2 needs three of them, and
    // the level serves as the index.
    for (int i = 0; i <= 2; ++i) counter->_numbers.push_back(GameObject::Create(std::to_string(i), &o->transform()));
    counter->SetMaxLevel(2);
    counter->Init();
    // One character for each number, its name if shown and a dot if hidden, so ".1." says that
    // level 1 shows and nothing else does.
    auto shown = [&] {
        std::string s;
        for (auto* n : counter->_numbers) s += n->activeSelf() ? n->name() : ".";
        return s;
    };
    EXPECT_EQ(shown(), "0..");
    counter->Skip();
    EXPECT_EQ(shown(), "0..");
    counter->Activate();
    EXPECT_EQ(shown(), ".1.");
    counter->Activate();
    counter->Activate();  // past the last stage: nothing
    EXPECT_EQ(shown(), "..2");
    EXPECT_EQ(counter->CurrentLevel(), 2);
}

}  // namespace

namespace {

TEST_F(DestructionTest, APreviewAssetWalksItsStagesAndBack) {
    GameObject* root = GameObject::Create("Preview");
    std::vector<GameObject*> signs;
    for (int k = 0; k < 2; ++k) {
        GameObject* stage = GameObject::Create("Stage", &root->transform());
        stage->AddComponent<DestructionContainer>();
        auto* e = GameObject::Create("Effect", &stage->transform())->AddComponent<game::DestructionSimpleObject>();
        signs.push_back(GameObject::Create("sign", &e->transform()));
        e->_objects = {signs.back()};
    }
    // Added after both stages are in place under the root, so that Init can find them; the maximum
    // level is the number of stages.
    auto* preview = root->AddComponent<game::DestructionAsset>();
    preview->Init();
    ASSERT_EQ(preview->MaxDestructionLevel(), 2);
    // One call more than there are stages: the third has to leave the level at 2.
    for (int i = 0; i < 3; ++i) preview->ActivateNext();
    EXPECT_EQ(preview->CurrentDestructionLevel(), 2);
    EXPECT_TRUE(signs[0]->activeSelf() && signs[1]->activeSelf());
    preview->ResetAll();
    EXPECT_EQ(preview->CurrentDestructionLevel(), 0);
    EXPECT_FALSE(signs[0]->activeSelf() || signs[1]->activeSelf());
    // Takes one stage only, so the second sign stays hidden until SkipAll goes through what
    // remains.
    preview->SkipNext();
    EXPECT_TRUE(signs[0]->activeSelf());
    EXPECT_FALSE(signs[1]->activeSelf());
    preview->SkipAll();
    EXPECT_EQ(preview->CurrentDestructionLevel(), 2);
    EXPECT_TRUE(signs[1]->activeSelf());
}

}  // namespace

namespace {

// What only shows draws from a source of its own: a wreck's look never moves the game's draws.
TEST_F(DestructionTest, FlyingShardsAndLitWindowsLeaveTheGamesRandomDrawsAlone) {
    // Each case does something that uses chance for its look alone: shards thrown apart, and
    // windows picked to be lit.
    const std::function<void(DestructionTest&)> cases[] = {
        [](DestructionTest& t) {
            GameObject* stage = nullptr;
            auto* e = t.Effect<game::DestructionShards>(stage);
            for (int i = 0; i < 3; ++i)
                e->_rigidBodies.push_back(t.Box("shard", e->gameObject(), {0.2f * float(i), 0.5f, 0.3f})
                                              ->gameObject()
                                              .AddComponent<engine::Rigidbody>());
            Container(stage).Init();
            Container(stage).Activate();
        },
        [](DestructionTest& t) {
            // The tagged window has to exist before the component looks for its tag, which may
            // happen on the single frame run below.
            t.Box("window", *GameObject::Create("Facade"), {0, 0, 0})->gameObject().SetTag("Lit");
            auto* windows = GameObject::Create("Windows")->AddComponent<game::MaterialWindows>();
            windows->_tag = "Lit";
            Seconds(STEP);
        },
    };
    for (const auto& run : cases) {
        framework::Random::InitState(11);
        const float next = framework::Random::value();
        // Seeding again makes the next draw equal to the one just stored, unless run takes a draw
        // in between. A single draw taken from the game's source would shift the sequence and fail
        // the comparison.
        framework::Random::InitState(11);
        run(*this);
        EXPECT_EQ(framework::Random::value(), next);
    }
}

}  // namespace

namespace {

// Effects take frames only while they need them: a sign set spinning keeps turning, skipped or run, and
// stops turning when reset.
TEST_F(DestructionTest, ASpinningSignKeepsTurningUntilItsStageIsReset) {
    GameObject* stage = nullptr;
    auto* e = Effect<game::DestructionRotator>(stage);
    engine::Transform& sign = GameObject::Create("sign", &e->transform())->transform();
    e->_object = &sign;
    e->_toSpeed = 0.5f;
    e->_duration = 0.2f;
    Container(stage).Init();
    Seconds(0.5f);
    EXPECT_EQ(sign.localRotation, glm::quat(1, 0, 0, 0)) << "still before its stage";
    // Skip first and run second, on the same stage, so the Reset at the end of the first pass has
    // to leave it fit to start again.
    for (bool skip : {true, false}) {
        if (skip)
            Container(stage).Skip();
        else
            Container(stage).Activate();
        // Longer than the 0.2 s duration, so the rotation compared next is what goes on after the
        // speed has been reached.
        Seconds(0.5f);
        const glm::quat turned = sign.localRotation;
        Seconds(0.5f);
        // For unit quaternions the dot product is the cosine of half the angle between them and is
        // 1 when nothing turned. A gap of 1e-4 is a turn of about 1.6 degrees; a whole number of
        // turns would pass for none or give -1.
        EXPECT_GT(std::abs(glm::dot(turned, sign.localRotation) - 1.0f), 1e-4f) << (skip ? "skipped" : "run");
        Container(stage).Reset();
        // A short wait before the rotation is stored, so only turning that goes on well after the
        // reset counts as a failure.
        Seconds(0.1f);
        const glm::quat still = sign.localRotation;
        Seconds(0.5f);
        EXPECT_EQ(sign.localRotation, still);
    }
}

}  // namespace
