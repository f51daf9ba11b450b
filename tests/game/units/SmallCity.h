#pragma once
// A loaded game on a small hand-laid city, so that marauder walks can be followed node by node.
// Road nodes and what hangs off them:
//   1 (leads into the base, road node 100) - 2 - 3 (leads into building 1: 110, entrance 111, plain)
//   2 - 4: a dead end;  5 - 2: stored that way round, 5 is a Jump node (1.2 s)
//   5 - 6: 6 is a Kick node (0.6 s) on the way to buildings 2 and 3
//   6 - 7 (building 2: 120, 121 Jump 0.9 s, entrance 122);  6 - 8 (building 3: 130, 131 Kick 0.6 s, 132)
//   9 - 10: an island leading into building 4 (140, 141) that no road from the base reaches.
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/meta/CardsModel.h"
#include "game/roads/CityScene.h"
#include "game/roads/Node.h"
#include "game/units/MovementComponent.h"
#include "game/units/UnitFlag.h"
#include "game/units/UnitsContainer.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingView.h"
#include "game/views/UnitView.h"
#include "support/TestSupport.h"

namespace units_test {

inline const char* SMALL_CITY = R"({
  "nodes": [
    {"id": 1, "position": [1, 0, 0], "building": 0},
    {"id": 2, "position": [2, 0, 0]},
    {"id": 3, "position": [3, 0, 0], "building": 1},
    {"id": 4, "position": [2, 0, 1]},
    {"id": 5, "position": [2, 0, -1], "animation": "Jump", "duration": 1.2},
    {"id": 6, "position": [2, 0, -2], "animation": "Kick", "duration": 0.6},
    {"id": 7, "position": [1, 0, -2], "building": 2},
    {"id": 8, "position": [3, 0, -2], "building": 3},
    {"id": 9, "position": [8, 0, 0], "building": 4},
    {"id": 10, "position": [8, 0, 1]}
  ],
  "roads": [[1, 2], [2, 3], [2, 4], [5, 2], [5, 6], [6, 7], [6, 8], [9, 10]],
  "buildings": [
    {"id": 0, "type": "MarauderBase", "position": [-1, 0, 0],
     "asset": {"roadNode": 100, "entrances": [101], "destructionStages": 0,
               "nodes": [{"id": 100, "position": [0, 0, 0]}, {"id": 101, "position": [-0.5, 0, 0]}],
               "connections": [[100, 101]]}},
    {"id": 1, "type": "Police", "position": [3, 0, 1.5],
     "asset": {"roadNode": 110, "entrances": [111], "destructionStages": 3,
               "nodes": [{"id": 110, "position": [3, 0, 0.5]}, {"id": 111, "position": [3, 0, 1]}],
               "connections": [[110, 111]]}},
    {"id": 2, "type": "Pizza", "position": [-0.5, 0, -2.5],
     "asset": {"roadNode": 120, "entrances": [122], "destructionStages": 6,
               "nodes": [{"id": 120, "position": [0.5, 0, -2]},
                         {"id": 121, "position": [0, 0, -2], "animation": "Jump", "duration": 0.9},
                         {"id": 122, "position": [-0.5, 0, -2]}],
               "connections": [[120, 121], [121, 122]]}},
    {"id": 3, "type": "NightClub", "position": [4.5, 0, -2.5],
     "asset": {"roadNode": 130, "entrances": [132], "destructionStages": 10,
               "nodes": [{"id": 130, "position": [3.5, 0, -2]},
                         {"id": 131, "position": [4, 0, -2], "animation": "Kick", "duration": 0.6},
                         {"id": 132, "position": [4.5, 0, -2]}],
               "connections": [[130, 131], [131, 132]]}},
    {"id": 4, "type": "GasStation", "position": [8, 0, -1.5],
     "asset": {"roadNode": 140, "entrances": [141], "destructionStages": 5,
               "nodes": [{"id": 140, "position": [8, 0, -0.5]}, {"id": 141, "position": [8, 0, -1]}],
               "connections": [[140, 141]]}}
  ]})";

// One frame of 1/60 s.
constexpr float FRAME = 1.0f / 60.0f;

constexpr int F(game::UnitFlag f) { return static_cast<int>(f); }

class SmallCityTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        // The shipped assets but for the city.
        std::filesystem::copy(testing_support::AssetsDir(), assets.Path(),
                              std::filesystem::copy_options::recursive |
                                  std::filesystem::copy_options::overwrite_existing);
        std::ofstream(assets.Path() / "city.json") << SMALL_CITY;
        StartRunner();
    }

    // A launch on the data folder; a new game counts its intro as done.
    void StartRunner() {
        game::RunnerOptions options = testing_support::TestOptions(data);
        options.assetsDir = assets.Path();
        runner.reset();
        runner = std::make_unique<game::ScenarioRunner>(options);
        runner->RunFrames(5);
        game = framework::Models::Get<game::GameModel>();
        ASSERT_NE(game, nullptr);
        game->Flags.Set(game::GameFlag::TutorialFinished);
        ASSERT_TRUE(runner->RunUntilLoaded()) << runner->StartError();
        buildings = framework::Models::Get<game::BuildingsContainer>();
        units = framework::Models::Get<game::UnitsContainer>();
        ASSERT_NE(units, nullptr);
        ASSERT_EQ(log.Count(engine::LogLevel::Error), 0) << "the small city does not load";
    }

    game::Node* N(int id) const { return game::CityScene::Instance()->GetNode(id); }
    game::BuildingModel* B(int id) const { return buildings->GetBuilding(id); }
    game::BuildingAsset* Asset(int id) const { return B(id)->View()->Asset(); }
    game::CardData* Card() const { return framework::Models::Get<game::CardsModel>()->FindCard(2); }

    // A marauder at the base sent to building to (or into the streets for -1), running at speed.
    game::UnitModel* Send(int to, float speed = 1.0f) {
        game::UnitModel* unit = units->SpawnUnit(Card());
        EXPECT_TRUE(unit->RunBetweenBuildings(0, to));
        unit->SetSpeed(speed);
        return unit;
    }

    testing_support::TempDir assets;
    testing_support::TempDir data;
    std::unique_ptr<game::ScenarioRunner> runner;
    game::GameModel* game = nullptr;
    game::BuildingsContainer* buildings = nullptr;
    game::UnitsContainer* units = nullptr;
};

// What a marauder did in one frame.
struct Sample {
    glm::vec3 position{0.0f};
    int nodeFrom = 0;
    int nodeTo = 0;
    int flags = 0;
    float speed = 0.0f;
    bool moving = false;
};

// Runs frames and records each unit after every frame (a unit that is gone records nothing).
class Recorder {
public:
    Recorder(game::ScenarioRunner& runner, game::UnitsContainer& units) : _runner(runner), _units(units) {}

    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            _runner.RunFrames(1);
            ++_frame;
            for (game::UnitModel* u : _units.GetUnits()) {
                Sample s;
                s.position = u->StoredPosition();
                s.nodeFrom = u->NodeFrom();
                s.nodeTo = u->NodeTo();
                s.flags = u->Flags().IntValue();
                s.speed = u->Movement()->Speed();
                s.moving = u->Movement()->IsMoving();
                _samples[u].push_back({_frame, s});
            }
        }
    }
    // Until pred holds after a frame, at most limit frames; whether it held.
    template <class Pred>
    bool RunUntil(Pred pred, int limit = 60 * 60) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            Run(1);
        }
        return pred();
    }
    const std::vector<std::pair<int, Sample>>& Of(const game::UnitModel* u) { return _samples[u]; }
    int Frame() const { return _frame; }

private:
    game::ScenarioRunner& _runner;
    game::UnitsContainer& _units;
    int _frame = 0;
    std::map<const game::UnitModel*, std::vector<std::pair<int, Sample>>> _samples;
};

}  // namespace units_test
