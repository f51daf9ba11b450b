/*
 * Checks the prefab catalogue and the pool that draws on it. SetUp hands Prefabs a function that
 * builds the templates, then initialises the pool; Spawn stores idle copies, Pop takes one out or
 * makes a new one, and PushToPool puts it back. The kind number travels with each copy and so
 * tells which template or source it came from. The asset is static and is dropped again after each
 * test.
 */
#include <gtest/gtest.h>

#include <functional>

#include "framework/tools/Pool.h"
#include "framework/tools/Prefabs.h"
#include "support/TestSupport.h"

namespace {

using engine::GameObject;
using framework::Pool;
using framework::Prefabs;

struct Tile : engine::Cloneable<Tile, framework::BaseBehaviour>, framework::IPoolable {
    int kind = 0;
    int pushed = 0;
    void OnPushedBackToPool() override { ++pushed; }
};
// Is a Tile by inheritance, yet the catalogue files it under its own class only.
struct SpecialTile : engine::Cloneable<SpecialTile, Tile> {};
// No template in the asset carries this class, which makes it the case for failed lookups.
struct Untemplated : engine::Cloneable<Untemplated, framework::BaseBehaviour> {};

std::unique_ptr<GameObject> Make(const std::string& name, int kind, bool special = false) {
    auto object = std::make_unique<GameObject>(name);
    Tile* t = special ? object->AddComponent<SpecialTile>() : object->AddComponent<Tile>();
    t->kind = kind;
    return object;
}

class PoolTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        Prefabs::SetAsset([] {
            std::vector<std::unique_ptr<GameObject>> list;
            // The list is filled by push_back because unique_ptr cannot be copied out of a braced
            // list.
            list.push_back(Make("first", 1));
            // An empty slot on purpose: it must be logged and reported by IsValid, but not show up
            // among the loaded prefabs.
            list.push_back(nullptr);
            list.push_back(Make("special", 9, true));
            list.push_back(Make("second", 2));
            return list;
        });
        Pool::Init();
    }
    void TearDown() override { Prefabs::SetAsset(nullptr); }
};

TEST_F(PoolTest, CatalogueGroupsByExactClassAndDropsEmptySlots) {
    // Without a predicate the first template in list order is taken, here kind 1.
    EXPECT_EQ(Prefabs::LoadPrefab<Tile>()->kind, 1);
    // Two, not three: the SpecialTile with kind 9 is not counted as a Tile.
    ASSERT_EQ(Prefabs::LoadAllPrefabs<Tile>().size(), 2u);
    EXPECT_EQ(Prefabs::LoadAllPrefabs<Tile>()[1]->kind, 2);
    EXPECT_EQ(Prefabs::LoadPrefab<SpecialTile>()->kind, 9);
    EXPECT_EQ(Prefabs::LoadPrefab<Tile>([](Tile* t) { return t->kind == 2; })->kind, 2);
    EXPECT_TRUE(log.Contains("Prefabs asset has null entries", engine::LogLevel::Error));
    std::vector<std::string> errors;
    EXPECT_FALSE(Prefabs::IsValid(errors));
    EXPECT_EQ(errors, std::vector<std::string>{"Missing prefab!"});
}

TEST_F(PoolTest, CopiesKeepTheTemplateNameUnlessGivenOne) {
    GameObject* root = GameObject::Create("root");
    EXPECT_EQ(Prefabs::CopyPrefab<Tile>(&root->transform())->gameObject().name(), "first");
    EXPECT_EQ(Prefabs::CopyPrefab<Tile>(&root->transform(), "named")->gameObject().name(), "named");
    EXPECT_EQ(Prefabs::CopyPrefab<Untemplated>(&root->transform()), nullptr);
}

TEST_F(PoolTest, PopFromAnEmptyEntryWithSourceCopiesAndPushKeepsOne) {
    Tile source;
    GameObject* holder = GameObject::Create("source");
    Tile* src = holder->AddComponent<Tile>();
    src->kind = 5;
    // A count of 0 creates the entry and remembers src as its source without making an idle copy.
    // The Pop below then has to copy src, giving kind 5 where the catalogue would give 1.
    Pool::Spawn<Tile>(src, 0);
    GameObject* root = GameObject::Create("root");
    Tile* popped = Pool::Pop<Tile>(&root->transform());
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->kind, 5);
    // Items lists idle copies only; a popped one is out of the pool's list until it is pushed
    // back.
    EXPECT_TRUE(Pool::GetPoolEntry<Tile>(false)->Items().empty());
    Pool::PushToPool(popped);
    EXPECT_EQ(Pool::GetPoolEntry<Tile>(false)->Items().size(), 1u);
    EXPECT_EQ(popped->pushed, 1);
    EXPECT_FALSE(popped->gameObject().activeSelf());
    EXPECT_EQ(popped->transform().parent(), Pool::GetPoolEntry<Tile>(false)->Holder());
}

TEST_F(PoolTest, PopTakesTheLastIdleCopyAndResetsItsPlacement) {
    Pool::Spawn<Tile>(2);
    auto& items = Pool::GetPoolEntry<Tile>(false)->Items();
    ASSERT_EQ(items.size(), 2u);
    Tile* last = static_cast<Tile*>(items.back());
    // Placement left over from earlier use, set so that the reset in Pop can be seen.
    last->transform().localPosition = {4, 4, 4};
    last->transform().localScale = {2, 2, 2};
    GameObject* root = GameObject::Create("root");
    Tile* popped = Pool::Pop<Tile>(&root->transform(), true);
    EXPECT_EQ(popped, last);
    EXPECT_EQ(popped->transform().localPosition, glm::vec3(0));
    EXPECT_EQ(popped->transform().localScale, glm::vec3(1));
    EXPECT_TRUE(popped->gameObject().activeInHierarchy());
    // Given a tile in place of a transform, Pop puts the next copy beside it, under the same
    // parent.
    EXPECT_EQ(Pool::Pop<Tile>(popped)->transform().parent(), &root->transform());
}

TEST_F(PoolTest, APredicateNoIdleCopyMeetsCopiesFromTheCatalogue) {
    Pool::Spawn<Tile>(2);  // two copies of kind 1
    GameObject* root = GameObject::Create("root");
    Tile* popped = Pool::Pop<Tile>(&root->transform(), true, [](Tile* t) { return t->kind == 2; });
    ASSERT_NE(popped, nullptr);
    EXPECT_EQ(popped->kind, 2);
    // Both kind 1 copies failed the predicate and must stay idle; the kind 2 tile was made from
    // the catalogue's second template.
    EXPECT_EQ(Pool::GetPoolEntry<Tile>(false)->Items().size(), 2u);
}

TEST_F(PoolTest, PopActivatesOnlyWhenAsked) {
    GameObject* root = GameObject::Create("root");
    GameObject* holder = GameObject::Create("source");
    Tile* src = holder->AddComponent<Tile>();
    // Order matters. The first way pops the one copy it spawns, so the catalogue way finds nothing
    // idle. The source way comes last because Spawn with src leaves a source in the entry, which
    // later pops would copy instead of the catalogue.
    const std::pair<const char*, std::function<Tile*(bool)>> ways[] = {
        {"idle copy", [&](bool on) { Pool::Spawn<Tile>(1); return Pool::Pop<Tile>(&root->transform(), on); }},
        {"catalogue copy", [&](bool on) { return Pool::Pop<Tile>(&root->transform(), on); }},
        {"predicate copy",
         [&](bool on) { return Pool::Pop<Tile>(&root->transform(), on, [](Tile* t) { return t->kind == 2; }); }},
        {"source copy", [&](bool on) { Pool::Spawn<Tile>(src, 0); return Pool::Pop<Tile>(&root->transform(), on); }},
    };
    for (const auto& [way, pop] : ways)
        for (bool activate : {false, true}) {
            // Popped tiles are not pushed back, so a copy from one round cannot serve as the idle
            // copy of the next.
            Tile* popped = pop(activate);
            ASSERT_NE(popped, nullptr) << way;
            EXPECT_EQ(popped->gameObject().activeSelf(), activate) << way;
        }
}

TEST_F(PoolTest, MissingTemplatesAndNullPushesAreLogged) {
    Pool::Spawn<Untemplated>(3);
    EXPECT_TRUE(log.Contains("There is no prefab of type Untemplated", engine::LogLevel::Error));
    // The type is spelled out because it cannot be deduced from nullptr.
    Pool::PushToPool<Tile>(nullptr);
    EXPECT_TRUE(log.Contains("Trying to push null obj", engine::LogLevel::Error));
}

}  // namespace
