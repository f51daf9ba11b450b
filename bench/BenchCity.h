#pragma once
// A loaded headless game for the benchmarks: a city of its own store, optionally with every building taken
// and marauders walking the streets.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Log.h"
#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "game/dev/PlayerActions.h"
#include "game/dev/ScenarioRunner.h"
#include "game/meta/CardsModel.h"
#include "game/units/UnitModel.h"
#include "game/views/UnitView.h"
#include "game/units/UnitsContainer.h"

namespace bench {

class BenchCity {
public:
    // A new game loaded to Finished, the intro skipped.
    BenchCity() {
        std::string pattern = (std::filesystem::temp_directory_path() / "marauders-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data())) _dataDir = pattern;
        engine::Log::SetConsoleLevel(engine::LogLevel::Error);
        game::RunnerOptions o;
        o.assetsDir = MARAUDERS_BENCH_ASSETS;
        o.dataDir = _dataDir;
        o.seed = 1;
        o.clockStart = engine::DateTime::FromParts(2026, 1, 5, 9, 0, 0);
        _runner = std::make_unique<game::ScenarioRunner>(o);
        _runner->RunFrames(5);
        if (auto* game = Game()) game->Flags.Set(game::GameFlag::TutorialFinished);
        _runner->RunUntilLoaded();
    }
    ~BenchCity() {
        _runner.reset();
        std::error_code ec;
        if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ec);
    }
    BenchCity(const BenchCity&) = delete;
    BenchCity& operator=(const BenchCity&) = delete;

    bool Loaded() const { return Game() && Buildings() && _runner->Loader()->State() == game::LoaderState::Finished; }
    game::ScenarioRunner& Runner() { return *_runner; }
    static game::GameModel* Game() { return framework::Models::Get<game::GameModel>(); }
    static game::BuildingsContainer* Buildings() { return framework::Models::Get<game::BuildingsContainer>(); }
    static game::UnitsContainer* Units() { return framework::Models::Get<game::UnitsContainer>(); }

    // Levels of the two late-game cities: past auto-collect, a player keeps upgrading. At 31 each building
    // has run its first level-cap boost (every 25 levels); at 50 the cycle curve stops shortening, the
    // fastest cycles the balance gives, with two level-cap boosts.
    static constexpr int LATE_LEVEL = 31;
    static constexpr int CAPPED_LEVEL = 50;

    // Every building bought, taken and given auto-collect, in chain order, then upgraded to level (when above
    // the auto-collect level).
    void TakeAll(int level = LATE_LEVEL) {
        auto* game = Game();
        auto* soft = game->GetParam(game::GameParamType::Soft, true);
        for (game::BuildingModel* b : Buildings()->All) {
            if (b->IsHub()) continue;
            soft->SetValue(1e30);
            if (b->State() == game::BuildingState::WaitingForPreviousBuilt) b->SetState(game::BuildingState::NotBuilt);
            game::PlayerActions::Buy(*b);
            if (auto* strength = b->GetProgress(game::GameParamType::BuildingStrength))
                b->AddMarauder(strength->TargetValue());
            for (int i = 0; i < 30 && !b->AutoCollectCouldBeUnlocked(); ++i) game::PlayerActions::Upgrade(*b, *game);
            game::PlayerActions::BuyAutoCollect(*b, *game);
            while (b->Level() < level && game::PlayerActions::Upgrade(*b, *game).empty()) {}
        }
        soft->SetValue(1e15);
        _runner->RunFrames(2);
    }

    // Seconds of background time paid in full (the balance's cap unless raised).
    void SetMaxOfflineTime(double seconds) {
        Game()->GetParam(game::GameParamType::MaxOfflineTime, true)->SetValue(seconds);
    }

    // The level of every building but the hub, when all share one; otherwise -1.
    int Level() const {
        int level = 0;
        for (game::BuildingModel* b : Buildings()->All) {
            if (b->IsHub()) continue;
            if (level == 0) level = b->Level();
            if (b->Level() != level) return -1;
        }
        return level;
    }

    // Marauders with no building to go to: they walk the streets until one calls them.
    void AddWalkers(int count) {
        auto* cards = framework::Models::Get<game::CardsModel>();
        for (int i = 0; i < count; ++i) {
            game::UnitModel* unit = Units()->SpawnUnit(cards ? cards->GetCard() : nullptr);
            unit->RunBetweenBuildings(0, -1);
        }
        _runner->RunFrames(2);
    }

    int Walking() const { return static_cast<int>(Units()->GetUnits().size()); }

    int Taken() const {
        int n = 0;
        for (const game::BuildingModel* b : Buildings()->All)
            if (!b->IsHub() && b->IsUnlocked()) ++n;
        return n;
    }

private:
    std::filesystem::path _dataDir;
    std::unique_ptr<game::ScenarioRunner> _runner;
};

}  // namespace bench
