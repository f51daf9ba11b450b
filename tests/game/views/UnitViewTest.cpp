// A marauder's view in the running game: animator parameters and states from its flags, its speed,
// the sprint look, where it faces and which skin it shows.
#include <cmath>
#include <memory>
#include <set>

#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "framework/model/Models.h"
#include "game/meta/CardsModel.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/units/MovementComponent.h"
#include "game/units/UnitsContainer.h"
#include "game/views/UnitView.h"
#include "support/TestSupport.h"

namespace {

using framework::Models;
using game::UnitFlag;

// Each test plays in a fully loaded game, so a marauder gets its flags, speed and view through the
// same path as in play. The pointers taken in SetUp are borrowed from the running game and hold
// only while that game is loaded.
class UnitViewTest : public testing_support::FreshState {
protected:
    // Loading comes first because the models and the card are looked up in the loaded game. A
    // failed ASSERT here ends SetUp, and GoogleTest then skips the test body, so the tests use the
    // pointers unchecked.
    void SetUp() override {
        runner = std::make_unique<game::ScenarioRunner>(testing_support::TestOptions(data));
        ASSERT_TRUE(runner->RunUntilLoaded());
        game = Models::Get<game::GameModel>();
        units = Models::Get<game::UnitsContainer>();
        ASSERT_TRUE(game && units);
        card = framework::Models::Get<game::CardsModel>()->FindCard(1);
        ASSERT_NE(card, nullptr);
        Models::Get<game::BuildingsContainer>()->GetBuilding(1)->Build();  // the first building is free
    }
    // Target 1 sends the marauder to the first building and gives it the Running flag; -1 names no
    // building and leaves it wandering with Walking.
    game::UnitModel* Spawn(int target) {
        game::UnitModel* unit = units->SpawnUnit(card);
        unit->RunBetweenBuildings(0, target);
        return unit;
    }
    static float Speed(const game::UnitModel* u) { return u->Movement()->Speed(); }
    // Looked up anew on each call, because changing the skin also changes which animator the view
    // returns.
    static engine::Animator& Animator(const game::UnitModel* u) { return *u->View()->GetAnimator(); }
    float Base() const { return static_cast<float>(card->ParamValue(game::GameParamType::MarauderSpeed)); }

    // Declared before the runner, so it is destroyed after it: the data folder outlives the game
    // that was given it.
    testing_support::TempDir data;
    std::unique_ptr<game::ScenarioRunner> runner;
    game::GameModel* game = nullptr;
    game::UnitsContainer* units = nullptr;
    game::CardData* card = nullptr;
};

TEST_F(UnitViewTest, RunningToABuildingAndWanderingGoAtTheCardSpeed) {
    game::UnitModel* runnerUnit = Spawn(1);
    EXPECT_EQ(runnerUnit->Flags().IntValue(), static_cast<int>(UnitFlag::Running));
    EXPECT_NEAR(Speed(runnerUnit), Base(), 0.0101f);
    EXPECT_FALSE(Animator(runnerUnit).GetBool("IsRunning"));

    game::UnitModel* walker = Spawn(-1);
    EXPECT_EQ(walker->Flags().IntValue(), static_cast<int>(UnitFlag::Walking));
    EXPECT_NEAR(Speed(walker), Base(), 0.0101f);

    // Sent while the tutorial has them run: the run look and three times the speed.
    game->Flags.Set(game::GameFlag::RunFromTutorial);
    // Spawned after the flag is set, since the flag is read when the marauder is sent on its way.
    game::UnitModel* fast = Spawn(1);
    EXPECT_TRUE(Animator(fast).GetBool("IsRunning"));
    EXPECT_NEAR(Speed(fast), 3 * Base(), 0.031f);
}

TEST_F(UnitViewTest, TheSprintBoostMakesRunnersSprintAndItsEndSlowsThemAgain) {
    game::UnitModel* a = Spawn(1);
    game::UnitModel* walker = Spawn(-1);
    const float walking = Speed(walker);
    // The second argument tells whether the boost has ended: false starts the sprint here, and
    // true further down stops it.
    units->OnBoostStateChanged(game::UnitsContainer::SPRINT_BOOST_ID, false);
    EXPECT_TRUE(a->Flags().Has(UnitFlag::Sprint));
    EXPECT_TRUE(Animator(a).GetBool("IsRunning")) << "the sprint looks like running";
    EXPECT_FALSE(Animator(a).GetBool("IsSprinting"));
    EXPECT_NEAR(Speed(a), 3 * Base(), 0.031f);
    EXPECT_FALSE(walker->Flags().Has(UnitFlag::Sprint)) << "wanderers do not sprint";
    // Compared exactly, not within a tolerance, because a wanderer's speed must not be touched at
    // all.
    EXPECT_EQ(Speed(walker), walking);

    // An animation on the way slows nobody, and the boost's end brings the base speed back.
    a->Flags().Set(UnitFlag::Kick);
    EXPECT_NEAR(Speed(a), 3 * Base(), 0.031f);
    units->OnBoostStateChanged(game::UnitsContainer::SPRINT_BOOST_ID, true);
    EXPECT_FALSE(a->Flags().Has(UnitFlag::Sprint));
    EXPECT_FALSE(Animator(a).GetBool("IsRunning"));
    EXPECT_NEAR(Speed(a), Base(), 0.0101f);
}

TEST_F(UnitViewTest, NodeAnimationsPlayTheirStateAtOnce) {
    game::UnitModel* u = Spawn(1);
    const float speed = Speed(u);
    // Flags pile up, as none is cleared between rounds: after the loop Kick, Jump and BracedHang
    // are all set and the last one's state is playing. Each animator state bears the name of its
    // flag.
    for (UnitFlag flag : {UnitFlag::Kick, UnitFlag::Jump, UnitFlag::BracedHang}) {
        u->Flags().Set(flag);
        EXPECT_EQ(Animator(u).CurrentState(), framework::EnumTools::Name(flag));
        EXPECT_EQ(Speed(u), speed);
    }
    // A kick played again while its flag is set changes no flag and plays nothing new.
    u->View()->PlayAnimation(game::AnimationType::Kick);
    // Kick is still set from the loop, so the state stays at BracedHang, the last flag that was
    // new.
    EXPECT_EQ(Animator(u).CurrentState(), "BracedHang");
    u->View()->SetAnimatorPause(true);
    EXPECT_EQ(Animator(u).speed, 0.0f);
    u->View()->SetAnimatorPause(false);
    EXPECT_EQ(Animator(u).speed, 1.0f);
}

TEST_F(UnitViewTest, TheViewFacesItsMovement) {
    game::UnitModel* u = Spawn(1);
    // The last direction has length 5, and normalizes to (-0.6, 0, 0.8), so the view must also
    // cope with vectors that are not unit length.
    for (const glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(0, 0, 1), glm::vec3(-1, 0, 0), glm::vec3(0, 0, -1),
                              glm::vec3(0.6f, 0, -0.8f), glm::vec3(-3, 0, 4)}) {
        u->View()->UpdateViewDirection(d);
        const glm::vec3 f = u->View()->transform().forward();
        EXPECT_NEAR(glm::dot(f, glm::normalize(d)), 1.0f, 1e-4f) << d.x << "," << d.z;
    }
    // While it walks, the movement keeps it turned along its way.
    runner->RunSeconds(0.5);
    const glm::vec3 before = u->View()->transform().position();
    runner->RunSeconds(0.2);
    const glm::vec3 step = u->View()->transform().position() - before;
    // A zero step cannot be normalized, so a marauder that stood still ends the test here. The 0.9
    // below allows about 25 degrees between facing and step, as the way may bend in between.
    ASSERT_GT(glm::length(step), 1e-3f);
    EXPECT_GT(glm::dot(u->View()->transform().forward(), glm::normalize(step)), 0.9f);
}

TEST_F(UnitViewTest, SkinsShowOneAtATime) {
    game::UnitModel* u = Spawn(1);
    game::UnitView& view = *u->View();
    // Looks through both the set skins and the starting ones, so a starting skin left on beside a
    // chosen one shows up as a second name.
    auto shown = [&view] {
        std::set<std::string> names;
        for (auto* s : view.Assets())
            if (s->activeSelf()) names.insert(s->name());
        for (auto* s : view.StartAssets())
            if (s->activeSelf()) names.insert(s->name());
        return names;
    };
    EXPECT_EQ(shown().size(), 1u) << "a spawned marauder shows one base skin";

    std::vector<engine::GameObject*> skins;
    for (const char* name : {"Police", "Biker", "Clown"}) {
        // Every skin hangs under the view, starts hidden and has its own animator, which lets the
        // test tell whose animator the view returns.
        engine::GameObject* skin = engine::GameObject::Create(name, &view.transform());
        skin->AddComponent<engine::Animator>()->AddState("Run", 1.0f);
        skin->SetActive(false);
        skins.push_back(skin);
    }
    view.SetAssets(skins);
    view.SetVisual(1);
    EXPECT_EQ(shown(), std::set<std::string>{"Biker"});
    EXPECT_EQ(view.GetAnimator(), skins[1]->GetComponent<engine::Animator>());
    view.SetVisual("Clown");
    EXPECT_EQ(shown(), std::set<std::string>{"Clown"});
    // Only indices 0 to 2 exist, so 7 logs an error and falls back to the first skin, Police.
    view.SetVisual(7);
    EXPECT_EQ(shown(), std::set<std::string>{"Police"});
    EXPECT_TRUE(log.Contains("UnitView doesn't have 7 asset", engine::LogLevel::Error));
    // One pick before the loop, so that every round has a random pick to differ from. With three
    // skins, two remain to choose from each time.
    view.SetRandomVisual();
    for (int i = 0; i < 10; ++i) {
        const auto before = shown();
        view.SetRandomVisual();
        EXPECT_EQ(shown().size(), 1u);
        EXPECT_NE(shown(), before) << "never the skin picked last";
    }
}

}  // namespace
