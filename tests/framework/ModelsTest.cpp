/*
 * Checks the static model registry, the components a model carries, and the tie between a model
 * and its pooled view. The test models append a line to one shared call list from their overrides,
 * so the order in which the registry initialises and walks them can be compared as plain strings.
 * Later expectations in a test build on the registrations made before them, and each test counts
 * on starting with an empty registry. The view test also needs a prefab asset and an initialised
 * pool before it spawns.
 */
#include <gtest/gtest.h>

#include "framework/model/Models.h"
#include "framework/view/ModelWithView.h"
#include "support/TestSupport.h"

namespace {

using framework::BaseComponent;
using framework::BaseModel;
using framework::Models;

struct Log {
    static std::vector<std::string>& Calls() {
        static std::vector<std::string> calls;
        return calls;
    }
};

struct ModelA : BaseModel {
    int inits = 0;
    BaseModel* Init() override {
        ++inits;
        // Has is sampled inside Init, so the text records which came first: "registered=0" means
        // the model could not yet be found under its key while it initialised.
        Log::Calls().push_back("init A, registered=" + std::to_string(Models::Has<ModelA>()));
        return this;
    }
    BaseModel* Start() override {
        Log::Calls().push_back("start A");
        return BaseModel::Start();
    }
    void Update(float) override { Log::Calls().push_back("update A"); }
};
struct ModelB : BaseModel {
    void Update(float) override { Log::Calls().push_back("update B"); }
};
// Inherits Update and therefore also logs "update B"; the call list alone cannot tell it from a
// ModelB.
struct ModelC : ModelB {};

struct Ticker : BaseComponent {
    using BaseComponent::BaseComponent;
    int updates = 0;
    // Runs inside Update, after the count, so a test can change the component list in the middle
    // of a walk. Left empty, it does nothing.
    std::function<void()> onUpdate;
    void Update(float) override {
        ++updates;
        if (onUpdate) onUpdate();
    }
};
// Adds no behaviour; a distinct class is enough to give it a component slot of its own beside
// Ticker.
struct OtherTicker : Ticker {
    using Ticker::Ticker;
};

class ModelsTest : public testing_support::FreshState {
protected:
    // The list is a function-local static that outlives a test, so lines from the previous one
    // would otherwise spoil the comparisons.
    void SetUp() override { Log::Calls().clear(); }
};

TEST_F(ModelsTest, AddInitsBeforeRegisteringAndRefusesASecondKey) {
    auto* a = Models::Add<ModelA>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(Log::Calls(), (std::vector<std::string>{"init A, registered=0"}));
    auto second = std::make_unique<ModelA>();
    ModelA* secondRaw = second.get();
    EXPECT_EQ(Models::Add<ModelA>(std::move(second), false, true), nullptr);
    EXPECT_TRUE(log.Contains("Model of type ModelA is already added to Models", engine::LogLevel::Error));
    EXPECT_EQ(Models::Get<ModelA>(), a);
    (void)secondRaw;
    EXPECT_EQ(Log::Calls().size(), 1u);  // the refused model was not initialised
}

TEST_F(ModelsTest, GetMatchesDerivedClassesWhileHasUsesTheExactKey) {
    Models::Add<ModelA>();
    auto* c = Models::Add<ModelC>();
    EXPECT_FALSE(Models::Has<ModelB>());
    EXPECT_EQ(Models::Get<ModelB>(), c);
    // Both models derive from BaseModel; the earlier registration, ModelA, wins.
    EXPECT_EQ(Models::Get<BaseModel>(), Models::Get<ModelA>());
}

TEST_F(ModelsTest, KeyIsTheNamedTypeAndRemoveReturnsTheArgument) {
    auto* c = Models::Add<ModelB>(std::make_unique<ModelC>());
    EXPECT_TRUE(Models::Has<ModelB>());
    EXPECT_FALSE(Models::Has<ModelC>());
    ModelB other;
    // The entry is found by key alone: other was never registered, yet the ModelC stored under
    // ModelB goes, and the argument comes back.
    EXPECT_EQ(Models::Remove<ModelB>(&other), &other);
    EXPECT_FALSE(Models::Has<ModelB>());
    EXPECT_EQ(Models::Remove<ModelB>(c), nullptr);
}

TEST_F(ModelsTest, WalksInRegistrationOrderAndReplacementsKeepTheirPlace) {
    Models::Add<ModelA>();
    Models::Add<ModelB>();
    Models::Add<ModelC>();
    Models::Remove<ModelB>(nullptr);
    Models::Add<ModelB>();  // takes the removed model's place
    // The second flag is the one that asks for Init. With false the new ModelA stays silent, which
    // is why the expected list holds a single init line.
    Models::Add<ModelA>(true, false);  // overwrite keeps the slot
    Models::Update(0.1f);
    EXPECT_EQ(Log::Calls(),
              (std::vector<std::string>{"init A, registered=0", "update A", "update B", "update B"}));
    // typeid needs the object itself, not a pointer, to report the dynamic class, and the class is
    // what shows that slot 1 holds the new ModelB and not the ModelC.
    const auto& second = *Models::All()[1];
    EXPECT_EQ(typeid(second), typeid(ModelB));
}

TEST_F(ModelsTest, AddIfNotExistsReturnsTheRegisteredModel) {
    auto* a = Models::Add<ModelA>();
    EXPECT_EQ(Models::AddIfNotExists<ModelA>(), a);
    EXPECT_EQ(a->inits, 1);
}

TEST_F(ModelsTest, ComponentsByExactClassAddedDuringTheWalkRunInIt) {
    ModelA model;
    auto* first = model.AddComponent(std::make_unique<Ticker>(&model));
    OtherTicker* late = nullptr;
    first->onUpdate = [&] {
        // The check on late keeps this to one addition, however often the first ticker is updated.
        if (!late) late = model.AddComponent(std::make_unique<OtherTicker>(&model));
    };
    model.UpdateComponents(0.1f);
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->updates, 1);
    EXPECT_EQ(model.Get<Ticker>(), first);
    EXPECT_EQ(model.Get<OtherTicker>(), late);

    // Unlike Models::Add, a refusal here does not return null, so a caller has to compare with Get
    // to notice it.
    auto* refused = model.AddComponent(std::make_unique<Ticker>(&model));
    EXPECT_NE(refused, nullptr);
    EXPECT_NE(refused, first);
    EXPECT_TRUE(log.Contains("ModelA already has component of type Ticker", engine::LogLevel::Error));
    EXPECT_EQ(model.Components().size(), 2u);
    // Ownership passes to the caller, which keeps first valid for the comparison below.
    auto removed = model.RemoveComponent<Ticker>();
    EXPECT_EQ(removed.get(), first);
    EXPECT_EQ(model.Components().size(), 1u);
}

// Naming struct ViewedModel inside the template argument also declares it. View and model refer to
// each other, so one has to be named before it is defined.
struct TestView : engine::Cloneable<TestView, framework::ViewWithModel<struct ViewedModel>> {
    int inits = 0, starts = 0;
    void Init() override { ++inits; }
    void StartMe() override { ++starts; }
};
struct ViewedModel : framework::ModelWithView<TestView> {};

TEST_F(ModelsTest, ViewsBindOnSpawnAndUnbindOnDestroy) {
    framework::Prefabs::SetAsset([] {
        std::vector<std::unique_ptr<engine::GameObject>> list;
        auto object = std::make_unique<engine::GameObject>("TestView");
        object->AddComponent<TestView>();
        list.push_back(std::move(object));
        return list;
    });
    framework::Pool::Init();
    ViewedModel model;
    model.DestroyView();  // no view: nothing, and the pool has no entry for it
    EXPECT_EQ(framework::Pool::GetPoolEntry<TestView>(false), nullptr);

    engine::GameObject* root = engine::GameObject::Create("root");
    model.SpawnView(&root->transform());
    TestView* view = model.View();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Model(), &model);
    EXPECT_EQ(view->inits, 1);
    model.SetPosition({1, 2, 3});
    EXPECT_EQ(view->transform().localPosition, glm::vec3(1, 2, 3));
    model.Start();
    EXPECT_EQ(view->starts, 1);
    model.DestroyView();
    // The view can still be read after DestroyView because it went back to the pool, switched off,
    // instead of being deleted.
    EXPECT_EQ(view->Model(), nullptr);
    EXPECT_FALSE(view->gameObject().activeSelf());
    EXPECT_EQ(framework::Pool::GetPoolEntry<TestView>(false)->Items().size(), 1u);
    // The asset is static state and this fixture has no TearDown to drop it, so the test does so
    // itself.
    framework::Prefabs::SetAsset(nullptr);
}

}  // namespace
