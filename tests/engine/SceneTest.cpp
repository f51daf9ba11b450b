/*
 * Exercises the object tree, component lookup, the frame loop and date arithmetic against answers
 * worked out separately in the tests. The small components at the top are probes: they count or
 * log the callbacks they get, or carry a pointer or an extra base class that copying and lookup
 * must handle. The scene tests build trees through GameObject, change them, step the engine with
 * HeadlessBackend::RunFrame and then read the probes. Objects and components are held as borrowed
 * pointers into the trees that own them, so a probe is read before its object is destroyed. The
 * date tests need no scene and share only the clock.
 */
#include <cmath>

#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/Clock.h"
#include "engine/DateTime.h"
#include "engine/Scene.h"
#include "engine/headless/HeadlessBackend.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;

struct Base : engine::Cloneable<Base> {
    int value = 0;
};
// Adds nothing of its own, so an exact lookup for Base and a lookup that accepts subclasses can
// differ only by the class itself.
struct Derived : engine::Cloneable<Derived, Base> {};
// A component that is also something else, placed after its component part.
struct Tagged {
    virtual ~Tagged() = default;
    int tag = 5;
};
// Tagged comes second among the bases, so a Tagged pointer into this object has another address
// than the component pointer. A lookup that forgets the adjustment shows up here.
struct TaggedDerived : engine::Cloneable<TaggedDerived, Derived>, Tagged {};

// Points into its own tree; a copy must point into the copy.
struct Linker : engine::Cloneable<Linker> {
    // Borrowed, not owned. A plain member copy leaves it naming the original's object until
    // RemapReferences has run on the copy.
    GameObject* target = nullptr;
    int awakes = 0;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(target); }

protected:
    void Awake() override { ++awakes; }
};

struct Counter : engine::Behaviour {
    // Written by hand because Counter derives straight from Behaviour instead of going through
    // Cloneable. It relies on the copy constructor below.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Counter>(*this); }
    // Declaring the copy constructor suppresses the implicit default one, which
    // AddComponent<Counter>() needs.
    Counter() = default;
    // Copies the Behaviour part only. The three counts fall back to their initializers, so a copy
    // made from a script that has run 12 times still starts at 0.
    Counter(const Counter& o) : engine::Behaviour(o) {}
    int starts = 0, updates = 0, lates = 0;

protected:
    // Frame callbacks are asked for here, on the instance that is waking, so a copy signs up for
    // itself.
    void Awake() override { ReceiveFrameCallbacks(true); }
    void Start() override { ++starts; }
    void Update() override { ++updates; }
    void LateUpdate() override { ++lates; }
};

// Writes what it was called for into a shared log, so the frame's order can be checked.
struct Logger : engine::Behaviour {
    // The implicit copy takes the log pointer along, so a cloned Logger writes into the same
    // vector as its original.
    std::unique_ptr<engine::Component> Clone() const override { return std::make_unique<Logger>(*this); }
    Logger(std::vector<std::string>* log, std::string name, bool update, bool late)
        : log(log), name(std::move(name)), update(update), late(late) {}
    // Not owned: the vector must outlive the last frame in which the script runs.
    std::vector<std::string>* log;
    std::string name;
    bool update, late;

protected:
    void Awake() override { ReceiveFrameCallbacks(true); }
    void Start() override { log->push_back(name + ".Start"); }
    void Update() override {
        // With the flag off, the call goes to the base version, which is what a script without an
        // Update of its own would run. One class can thus play all four combinations of callbacks.
        if (!update) return engine::Behaviour::Update();
        log->push_back(name + ".Update");
    }
    void LateUpdate() override {
        if (!late) return engine::Behaviour::LateUpdate();
        log->push_back(name + ".Late");
    }
};

// The flag as the plain rule gives it: active only when every object up the chain is.
bool ActiveByWalk(const GameObject* o) {
    // Starts at the object itself and ends above the root, where Parent() is null. It uses only
    // the objects' own flags, never the kept one, so it can serve as an independent check of
    // activeInHierarchy.
    for (; o; o = o->Parent())
        if (!o->activeSelf()) return false;
    return true;
}

class SceneTest : public testing_support::FreshState {};

TEST_F(SceneTest, KeptActiveFlagsAndTheFrameFollowTheParentsThroughRandomChanges) {
    // The constant seed lets a reported step number be reached again on the next run.
    std::mt19937 rng(7);
    // Borrowed pointers. No step destroys an object, so entries stay valid for the whole test, and
    // the list is never empty when any() divides by its size.
    std::vector<GameObject*> objects{GameObject::Create("root")};
    // Trees outside the scene, owned here until one is adopted. Their objects are not in the list
    // above, so no other step picks them in the meantime.
    std::vector<std::unique_ptr<GameObject>> detached;
    const auto any = [&] { return objects[rng() % objects.size()]; };
    for (int step = 0; step < 3000; ++step) {
        switch (rng() % 6) {
        case 0:
            // Three remainders out of four give the new object a parent; remainder 0 makes it
            // another root.
            objects.push_back(GameObject::Create("o", rng() % 4 ? &any()->transform() : nullptr));
            if (rng() % 2) objects.back()->AddComponent<Counter>();
            break;
        case 1:
        case 2: any()->SetActive(rng() % 2); break;
        // The parent is drawn blindly and may lie beneath the object being moved. SetParent
        // refuses such a move, which keeps the upward walk finite.
        case 3: any()->transform().SetParent(rng() % 5 ? &any()->transform() : nullptr); break;
        case 4: {
            GameObject* copy = GameObject::Instantiate(*any(), rng() % 2 ? &any()->transform() : nullptr);
            objects.push_back(copy);
            // The copy brings its whole subtree, but just the copy and its direct children join
            // the list that later steps draw from.
            for (const auto& child : copy->Children()) objects.push_back(child.get());
            break;
        }
        case 5:
            // The pool fills to eight. From then on this case alternates: at 8 it adopts one, at 7
            // it clones one again.
            if (detached.size() < 8) {
                detached.push_back(GameObject::CloneDetached(*any()));
            } else {
                GameObject* adopted = any()->AdoptChild(std::move(detached.back()));
                // The move has left a null pointer at the back. It must go before the check below,
                // which dereferences the entries of this vector.
                detached.pop_back();
                objects.push_back(adopted);
                for (const auto& child : adopted->Children()) objects.push_back(child.get());
            }
            break;
        }
        // Compared after each step and not once at the end, so the reported step is the one that
        // broke the flag.
        for (GameObject* o : objects) ASSERT_EQ(o->activeInHierarchy(), ActiveByWalk(o)) << "step " << step;
        for (const auto& d : detached) ASSERT_EQ(d->activeInHierarchy(), ActiveByWalk(d.get())) << "step " << step;
        // Frames run at steps 0, 100, 200 and so on up to 2900, thirty in all, between stretches
        // of random changes.
        if (step % 100 != 0) continue;
        // The frame runs exactly the scripts of active objects.
        std::vector<std::pair<Counter*, int>> before;
        // The scripts have different pasts, so there is no common expected total. The count before
        // the frame is kept for each and only the growth is compared.
        for (GameObject* o : objects)
            if (auto* c = o->GetComponent<Counter>()) before.emplace_back(c, c->updates);
        engine::HeadlessBackend::RunFrame();
        // The growth must be exactly 1 for an active script, which also catches one that is run
        // twice in a frame, and 0 for an inactive one.
        for (const auto& [c, updates] : before)
            ASSERT_EQ(c->updates, updates + (ActiveByWalk(&c->gameObject()) ? 1 : 0)) << "step " << step;
    }
}

TEST_F(SceneTest, ScriptsWithoutAnUpdateOrLateUpdateOfTheirOwnKeepTheOrderOfTheOthers) {
    std::vector<std::string> log;
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Logger>(&log, "a", true, false);
    root->AddComponent<Logger>(&log, "b", false, true);
    root->AddComponent<Logger>(&log, "c", false, false);
    root->AddComponent<Logger>(&log, "d", true, true);
    for (int frame = 0; frame < 3; ++frame) engine::HeadlessBackend::RunFrame();
    // Start is no pass of its own: it comes right before the same script's Update, so a is done
    // before b starts. The late calls follow once the update pass is over. The script c shows up
    // by its Start alone.
    const std::vector<std::string> first{"a.Start", "a.Update", "b.Start", "c.Start", "d.Start", "d.Update",
                                         "b.Late", "d.Late"};
    const std::vector<std::string> later{"a.Update", "d.Update", "b.Late", "d.Late"};
    std::vector<std::string> expected = first;
    // Appended once for the second frame and once for the third: 8 entries plus twice 4 makes 16.
    expected.insert(expected.end(), later.begin(), later.end());
    expected.insert(expected.end(), later.begin(), later.end());
    EXPECT_EQ(log, expected);
    // A script that opts in again after dropping out is started no more.
    root->SetActive(false);
    engine::HeadlessBackend::RunFrame();
    root->SetActive(true);
    // Emptied just before the last frame, so the comparison covers that frame alone. Any Start in
    // it would be a second one.
    log.clear();
    engine::HeadlessBackend::RunFrame();
    EXPECT_EQ(log, later);
}

TEST_F(SceneTest, ActiveInHierarchyFollowsParents) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    root->SetActive(false);
    // The child's own flag is left alone by the parent's change. That is why the child comes back
    // with the root without being set again.
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());
    root->SetActive(true);
    EXPECT_TRUE(child->activeInHierarchy());
}

// Walks keep their answer while the version stands: every change of what the trees hold must raise it,
// and a change of activity alone must not.
TEST_F(SceneTest, TreeVersionRisesWithEveryChangeOfWhatTheTreesHold) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    GameObject* other = GameObject::Create("other");
    // Filled by the attach step and used by the remove step, which therefore has to come after it.
    engine::Component* part = nullptr;
    // The order matters. Reparenting puts child under other, so the adopted clone of other carries
    // a child too, and destroying other takes child with it. That step stands last because both
    // pointers are dead afterwards.
    const std::vector<std::pair<std::string, std::function<void()>>> changes = {
        {"create", [&] { GameObject::Create("new", &root->transform()); }},
        {"attach", [&] { part = child->AddComponent<Derived>(); }},
        {"remove", [&] { child->RemoveComponent(part); }},
        {"reparent", [&] { child->transform().SetParent(&other->transform()); }},
        {"copy", [&] { GameObject::Instantiate(*child, &root->transform()); }},
        {"adopt", [&] { root->AdoptChild(GameObject::CloneDetached(*other)); }},
        {"destroy", [&] { GameObject::DestroyImmediate(other); }},
    };
    for (const auto& [name, change] : changes) {
        const auto before = GameObject::TreeVersion();
        change();
        // Only a rise is asked for, not a rise by one, since a single call may change several
        // objects.
        EXPECT_GT(GameObject::TreeVersion(), before) << name;
    }
    const auto before = GameObject::TreeVersion();
    // By now root has children from the create, copy and adopt steps, so the switch reaches down a
    // real tree and still must not touch the version.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(GameObject::TreeVersion(), before);
}

TEST_F(SceneTest, ComponentsByExactClassOrBaseAndInactiveOnlyWhenAsked) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    auto* derived = child->AddComponent<Derived>();
    EXPECT_EQ(child->GetComponent<Base>(), derived);
    // The child does hold something that is a Base, but its class is Derived, so the exact lookup
    // finds nothing.
    EXPECT_EQ(child->GetComponentExact<Base>(), nullptr);
    EXPECT_EQ(child->GetComponentExact<Derived>(), derived);
    child->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Base>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Base>(true), derived);
    EXPECT_EQ(root->GetComponentsInChildren<Base>(true).size(), 1u);
}

// Lookups remember per class whether and where it holds the asked type: the answers must stay those of
// dynamic_cast whichever class is met first and however often it is asked again.
TEST_F(SceneTest, ComponentLookupsMatchDynamicCastForEveryClassAndOrder) {
    GameObject* a = GameObject::Create("a");
    GameObject* b = GameObject::Create("b");
    auto* linker = a->AddComponent<Linker>();
    auto* tagged = a->AddComponent<TaggedDerived>();
    auto* base = b->AddComponent<Base>();
    auto* derived = b->AddComponent<Derived>();
    // The second round repeats questions the first has already settled, so a remembered answer is
    // compared as well as a fresh one.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(a->GetComponent<Tagged>(), static_cast<Tagged*>(tagged));
        // The tag part lies at an offset inside the component. Returning the component's address
        // unchanged would fail here, and reading tag through it would give other memory.
        EXPECT_NE(static_cast<void*>(a->GetComponent<Tagged>()), static_cast<void*>(tagged));
        EXPECT_EQ(a->GetComponent<Tagged>()->tag, 5);
        EXPECT_EQ(b->GetComponent<Tagged>(), nullptr);
        EXPECT_EQ(a->GetComponent<Base>(), static_cast<Base*>(tagged));
        EXPECT_EQ(a->GetComponent<const Derived>(), static_cast<const Derived*>(tagged));
        EXPECT_EQ(b->GetComponent<Derived>(), derived);
        EXPECT_EQ(b->GetComponent<Linker>(), nullptr);
        EXPECT_EQ(a->GetComponent<Linker>(), linker);
        // Both components of this object match. The one attached first wins, which is the linker.
        EXPECT_EQ(a->GetComponent<engine::Component>(), static_cast<engine::Component*>(linker));
        std::vector<Base*> bases;
        b->GetComponents(bases);
        // Several matches come back in the order in which they were attached.
        EXPECT_EQ(bases, (std::vector<Base*>{base, derived}));
    }
}

TEST_F(SceneTest, ReparentingKeepsWorldPositionWhenAskedAndChildOrder) {
    GameObject* a = GameObject::Create("a");
    a->transform().localPosition = {10, 0, 0};
    GameObject* b = GameObject::Create("b");
    b->transform().localPosition = {3, 4, 5};
    // The second argument asks to keep the world position. The parent stands at x = 10, so the
    // local x becomes 3 - 10 = -7 while y and z stay.
    b->transform().SetParent(&a->transform(), true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->transform().position(), glm::vec3(3, 4, 5), 1e-5f)));
    EXPECT_TRUE(glm::all(glm::epsilonEqual(b->transform().localPosition, glm::vec3(-7, 4, 5), 1e-5f)));
    GameObject* c = GameObject::Create("c", &a->transform());
    // The newcomer was added behind b; this moves it to index 0 without losing b from the lookup
    // by name.
    c->transform().SetAsFirstSibling();
    EXPECT_EQ(a->transform().GetChild(0), &c->transform());
    EXPECT_EQ(a->transform().Find("b"), &b->transform());
    // Never under its own descendant.
    a->transform().SetParent(&c->transform());
    EXPECT_EQ(a->Parent(), nullptr);
}

TEST_F(SceneTest, DeepCopyCopiesComponentsAndRemapsReferencesIntoTheCopy) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child", &root->transform());
    child->AddComponent<Derived>()->value = 7;
    auto* linker = root->AddComponent<Linker>();
    // The target lies inside the tree that is copied, so the copy has a counterpart for it to be
    // remapped to.
    linker->target = child;
    GameObject* copy = GameObject::Instantiate(*root);
    auto* copiedLinker = copy->GetComponent<Linker>();
    ASSERT_NE(copiedLinker, nullptr);
    EXPECT_NE(copiedLinker->target, child);
    EXPECT_EQ(copiedLinker->target, &copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(copiedLinker->target->GetComponent<Derived>()->value, 7);
    EXPECT_EQ(copiedLinker->awakes, 2);  // copied from an awoken original, then awoken itself
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrame) {
    GameObject* root = GameObject::Create("doomed");
    GameObject::Destroy(root);
    EXPECT_NE(engine::Scene::Find("doomed"), nullptr);
    engine::HeadlessBackend::RunFrame();
    EXPECT_EQ(engine::Scene::Find("doomed"), nullptr);
}

TEST_F(SceneTest, ScriptsStartOnceAndRunOnlyWhileActive) {
    GameObject* root = GameObject::Create("root");
    auto* counter = root->AddComponent<Counter>();
    engine::HeadlessBackend::RunFrame();
    root->SetActive(false);
    engine::HeadlessBackend::RunFrame();
    root->SetActive(true);
    engine::HeadlessBackend::RunFrame();
    // Three frames ran and the object was inactive in the middle one: two updates, two late
    // updates, and no second start on coming back.
    EXPECT_EQ(counter->starts, 1);
    EXPECT_EQ(counter->updates, 2);
    EXPECT_EQ(counter->lates, 2);
    // The counter is freed along with its object, so its counts have to be read above this line.
    GameObject::DestroyImmediate(root);
    engine::HeadlessBackend::RunFrame();  // the destroyed script is no longer walked
}

TEST(DateTimeTest, InvariantTextRoundTripsAndRejectsNonsense) {
    const auto d = engine::DateTime::FromParts(2024, 2, 29, 23, 5, 9);
    EXPECT_EQ(d.ToString(), "02/29/2024 23:05:09");
    EXPECT_EQ(engine::DateTime::Parse(d.ToString()), d);
    // From 23:05:09 on the leap day, an hour more crosses midnight, the end of the month and
    // February's 29th day in one step.
    EXPECT_EQ(d.AddSeconds(3600).ToString(), "03/01/2024 00:05:09");
    // In turn: nothing at all, month 13, a day February lacks, hour 24, a word, and a good date
    // with text after it. Parse has to use up the whole text.
    for (const char* bad : {"", "13/01/2024 00:00:00", "02/30/2023 00:00:00", "02/01/2024 24:00:00", "yesterday",
                            "02/01/2024 10:00:00 extra"})
        EXPECT_FALSE(engine::DateTime::Parse(bad).has_value()) << bad;
    // The half second survives in the value even though the printed text stops at whole seconds.
    EXPECT_DOUBLE_EQ(d.AddSeconds(90.5).SecondsSince(d), 90.5);
}

TEST(DateTimeTest, ArithmeticStopsAtTheStoredRangeAndEveryResultReadsBack) {
    using engine::DateTime;
    const auto now = DateTime::FromParts(2026, 12, 25, 12, 0, 0);
    struct Case {
        const char* name;
        DateTime from;
        double seconds;
        DateTime expected;
    };
    // Results outside the range stop at its nearer end. 3e11 seconds are about 9,500 years, which
    // from 2026 passes year 9999; 7e10 are about 2,200 years, which going back passes year 1.
    // Not-a-number leaves the date as it was, and a start that is itself out of range is pulled in
    // even when 0 is added. Stepping back from the end works normally.
    const Case cases[] = {
        {"an hour", now, 3600, DateTime::FromParts(2026, 12, 25, 13, 0, 0)},
        {"ticks past 64 bits", now, 9e11, DateTime::MaxValue()},
        {"ticks past 64 bits back", now, -9e11, DateTime::MinValue()},
        {"past year 9999", now, 3e11, DateTime::MaxValue()},
        {"before year 1", now, -7e10, DateTime::MinValue()},
        {"far past the double range of ticks", now, 1e300, DateTime::MaxValue()},
        {"at the end", DateTime::MaxValue(), 1, DateTime::MaxValue()},
        {"at the start", DateTime::MinValue(), -1, DateTime::MinValue()},
        {"back from the end", DateTime::MaxValue(), -86'400, DateTime::MaxValue().AddDays(-1)},
        {"not a number", now, std::nan(""), now},
        {"out of range from the start", DateTime::FromTicks(-5), 0, DateTime::MinValue()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DateTime got = c.from.AddSeconds(c.seconds);
        EXPECT_EQ(got, c.expected);
        EXPECT_TRUE(got.InRange());
        const auto read = DateTime::Parse(got.ToString());
        ASSERT_TRUE(read.has_value()) << got.ToString();
        // Texts are compared, not values, because the text drops fractions of a second and a value
        // holding one would not read back equal.
        EXPECT_EQ(read->ToString(), got.ToString());
    }
    EXPECT_EQ(DateTime::MaxValue().ToString(), "12/31/9999 23:59:59");
    EXPECT_EQ(DateTime::MinValue().ToString(), "01/01/0001 00:00:00");
    // One tick beyond the last valid date: the clock has to limit what it is given too, not just
    // the arithmetic.
    engine::Clock::Set(DateTime::FromTicks(DateTime::MAX_TICKS + 1));
    EXPECT_EQ(engine::Clock::Now(), DateTime::MaxValue());
}

TEST_F(SceneTest, TheClockMovesWithTheFrameStep) {
    const auto start = engine::DateTime::FromParts(2026, 1, 1, 0, 0, 0);
    engine::Clock::Set(start);
    for (int i = 0; i < 60; ++i) engine::HeadlessBackend::RunFrame();
    // Sixty frames make one second. The tolerance takes up the rounding of sixty small steps.
    EXPECT_NEAR(engine::Clock::Now().SecondsSince(start), 1.0, 1e-4);
}

}  // namespace
