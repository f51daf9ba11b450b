// Runner commands that act as the player's buttons on buildings and the HUD, plus two developer switches.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "engine/Json.h"
#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/dev/PlayerActions.h"
#include "game/dev/GameCommands.h"
#include "game/dev/CommandArgs.h"
#include "game/dev/ScenarioRunner.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"

namespace game {
namespace {

using framework::Models;
using T = GameParamType;
using Args = std::vector<std::string>;

// Accepts a text only if strtod uses all of it: "12x" stops at the x and fails. Negative amounts
// such as "-50" pass.
bool ParseAmount(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it, so an old error would otherwise refuse
    // a good number.
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    // "1e999" is caught by errno, while "inf" and "nan" are valid for strtod and are only caught
    // by isfinite.
    return end == s.c_str() + s.size() && errno == 0 && std::isfinite(out);
}

// The game model, or an exit-2 failure naming what is missing.
GameModel* RequireGame(ScenarioRunner& r, std::string& error) {
    // Returns null with error filled in; the caller must then return that error at once instead of
    // using the pointer.
    auto* game = Models::Get<GameModel>();
    if (!game) {
        r.SetFailureExitCode(2);
        error = "the game model does not exist yet (run frames or until-loaded first)";
    }
    return game;
}

BuildingModel* RequireBuilding(ScenarioRunner& r, int id, std::string& error) {
    auto* buildings = Models::Get<BuildingsContainer>();
    if (!buildings) {
        r.SetFailureExitCode(2);
        error = "the buildings do not exist yet (run frames or until-loaded first)";
        return nullptr;
    }
    // An unknown id is an ordinary command error: unlike the missing container above, it does not
    // set exit code 2.
    BuildingModel* b = buildings->GetBuilding(id);
    if (!b) error = fmt::format("there is no building {}", id);
    return b;
}

// Tells the player's refusal in the output only. The command itself still succeeds, so a script
// goes on after it.
void Print(std::ostream& out, const std::string& refusal) {
    if (!refusal.empty()) out << refusal << '\n';
}

using BuildingAction = std::function<std::string(ScenarioRunner&, BuildingModel&, GameModel&, std::ostream&)>;

// A command of one building id and an optional count.
ScenarioRunner::CommandParser BuildingCommand(const std::string& name, bool takesCount, BuildingAction action) {
    // Works in two stages. The parser checks the arguments and stores a run function; only that
    // function looks up the models, which need not exist yet while the script is being parsed.
    // Everything is captured by value, because run is called after this function has returned.
    return [name, takesCount, action](const Args& a, ScriptCommand& cmd) -> std::string {
        int id = 0, count = 1;
        // The size tests come first, so a[1] is read only when it is there. "upgrade 3" gives
        // count 1, "upgrade 3 5" gives 5, "upgrade 3 0" is refused, and "buy 3 2" is refused
        // because buy takes no count.
        const bool ok = (a.size() == 1 || (takesCount && a.size() == 2)) && ParseInt(a[0], id) &&
                        (a.size() == 1 || (ParseInt(a[1], count) && count > 0));
        if (!ok) return name + (takesCount ? " wants a building id and an optional count above 0" : " wants a building id");
        cmd.run = [id, count, action](ScenarioRunner& r, std::ostream& out) {
            std::string error;
            GameModel* game = RequireGame(r, error);
            if (!game) return error;
            BuildingModel* b = RequireBuilding(r, id, error);
            if (!b) return error;
            for (int i = 0; i < count; ++i) {
                // An action answers in three ways: an empty text goes on with the next round,
                // "stop" ends the rounds as a success, and any other text fails the command with
                // that text as its error.
                const std::string stop = action(r, *b, *game, out);
                if (stop == "stop") break;
                if (!stop.empty()) return stop;
            }
            return std::string();
        };
        return {};
    };
}

using GameAction = std::function<void(GameModel&, std::ostream&)>;

// The same two stages for commands without arguments. The action returns nothing, so the only
// failure at run time is a missing game model.
ScenarioRunner::CommandParser GameCommand(const std::string& name, GameAction action) {
    return [name, action](const Args& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return name + " takes no arguments";
        cmd.run = [action](ScenarioRunner& r, std::ostream& out) {
            std::string error;
            GameModel* game = RequireGame(r, error);
            if (!game) return error;
            action(*game, out);
            return std::string();
        };
        return {};
    };
}

}  // namespace

// Registers each command under the name scripts use, then the two dump sections. A command
// registered here directly, such as give or flag, has to call RequireGame itself, which
// BuildingCommand and GameCommand do for the others.
void RegisterBuildingCommands() {
    ScenarioRunner::RegisterCommand("give", [](const Args& a, ScriptCommand& cmd) -> std::string {
        double n = 0;
        // The size is tested before the elements are read, and ParseAmount runs last, so n is
        // filled only once the kind is known to be valid.
        if (a.size() != 2 || (a[0] != "soft" && a[0] != "hard" && a[0] != "tokens") || !ParseAmount(a[1], n))
            return "give wants soft, hard or tokens and an amount";
        const T type = a[0] == "soft" ? T::Soft : (a[0] == "hard" ? T::Hard : T::Tokens);
        // Kind and amount are captured already converted, so a bad number is refused by the parser
        // and never reaches the model.
        cmd.run = [type, n](ScenarioRunner& r, std::ostream&) {
            std::string error;
            GameModel* game = RequireGame(r, error);
            if (!game) return error;
            game->GetParam(type, true)->Change(n);
            return std::string();
        };
        return {};
    });

    ScenarioRunner::RegisterCommand(
        "buy", BuildingCommand("buy", false, [](ScenarioRunner&, BuildingModel& b, GameModel&, std::ostream& out) {
            // For a building in any other state the command does nothing, prints nothing and still
            // succeeds.
            if (b.State() == BuildingState::NotBuilt) Print(out, PlayerActions::Buy(b));
            return std::string();
        }));

    ScenarioRunner::RegisterCommand(
        "pickup", BuildingCommand("pickup", false, [](ScenarioRunner&, BuildingModel& b, GameModel&, std::ostream&) {
            b.PickupMoney(true);
            return std::string();
        }));

    // The building window's upgrade in its price form: one level per count while the player can pay.
    ScenarioRunner::RegisterCommand(
        "upgrade",
        BuildingCommand("upgrade", true, [](ScenarioRunner&, BuildingModel& b, GameModel& game, std::ostream& out) {
            // A refusal is printed once and becomes "stop", which ends the remaining rounds
            // without failing. If "upgrade 3 5" is refused on its third round, two levels are
            // bought, one reason is printed and the last two rounds are not tried.
            const std::string refusal = PlayerActions::Upgrade(b, game);
            Print(out, refusal);
            return std::string(refusal.empty() ? "" : "stop");
        }));

    // The improvements window's row: only for a taken building that may get auto-collect and has not.
    ScenarioRunner::RegisterCommand(
        "autocollect",
        BuildingCommand("autocollect", false, [](ScenarioRunner&, BuildingModel& b, GameModel& game, std::ostream& out) {
            // An empty result is returned even after a refusal, so the script goes on with only
            // the printed reason.
            Print(out, PlayerActions::BuyAutoCollect(b, game));
            return std::string();
        }));

    ScenarioRunner::RegisterCommand("autospawn", GameCommand("autospawn", [](GameModel& game, std::ostream& out) {
        Print(out, PlayerActions::BuyAutoSpawn(game));
    }));

    ScenarioRunner::RegisterCommand("upgrade-production",
                                    GameCommand("upgrade-production", [](GameModel& game, std::ostream& out) {
                                        Print(out, PlayerActions::UpgradeProduction(game));
                                    }));

    ScenarioRunner::RegisterCommand("upgrade-capacity",
                                    GameCommand("upgrade-capacity", [](GameModel& game, std::ostream& out) {
                                        Print(out, PlayerActions::UpgradeCapacity(game));
                                    }));

    // The HUD's spawn button, usable only while production is manual, a marauder is ready and capacity is free.
    ScenarioRunner::RegisterCommand("spawn", GameCommand("spawn", [](GameModel& game, std::ostream& out) {
        Print(out, PlayerActions::Spawn(game));
    }));

    ScenarioRunner::RegisterCommand("flag", [](const Args& a, ScriptCommand& cmd) -> std::string {
        if (a.size() != 2 || (a[1] != "on" && a[1] != "off")) return "flag wants a flag name and on or off";
        const auto flag = framework::EnumTools::Parse<GameFlag>(a[0]);
        // None is a name that can be parsed but is refused like an unknown one. After this test
        // the optional holds a value, so run can read it without checking again.
        if (!flag || *flag == GameFlag::None) return "flag: unknown flag '" + a[0] + "'";
        const bool on = a[1] == "on";
        cmd.run = [flag, on](ScenarioRunner& r, std::ostream&) {
            std::string error;
            GameModel* game = RequireGame(r, error);
            if (!game) return error;
            game->Flags.Set(*flag, on);
            return std::string();
        };
        return {};
    });

    // Gives one object per building, or an empty list while the container does not exist. Some
    // keys appear only when their source does, so a reader of the dump must expect them to be
    // missing.
    ScenarioRunner::RegisterDumpSection("buildings", [](const ScenarioRunner&) {
        engine::Json list = engine::Json::array();
        if (auto* buildings = Models::Get<BuildingsContainer>()) {
            for (BuildingModel* b : buildings->All) {
                engine::Json j;
                j["id"] = b->Id();
                j["type"] = framework::EnumTools::Name(b->Type());
                j["state"] = framework::EnumTools::Name(b->State());
                const GameParam* level = b->FindParam(T::BuildingLevel);  // reading must not create it
                // A building without the level parameter is shown as 0, the value the save rules
                // also use for one not bought yet.
                j["level"] = level ? level->IntValue() : 0;
                // Written as an array of current and target value; a building without this
                // progress has no "strength" key at all, which differs from a strength of 0.
                if (GameProgress* strength = b->GetProgress(T::BuildingStrength))
                    j["strength"] = {strength->CurrentValue(), strength->TargetValue()};
                j["pending"] = b->PendingMarauder();
                j["gained"] = b->ParamValue(T::GainedSoft);
                if (GameProgress* cycle = b->GetProgress(T::BuildingCycleDelay))
                    j["cycle"] = {cycle->CurrentValue(), cycle->TargetValue()};
                j["auto_collect"] = b->AutoCollectUnlocked();
                // Boosts included.
                j["income"] = b->ParamValue(T::BuildingIncome);
                // A building may exist without a view, a view without an asset, and a UI may not
                // be initialized yet. Each step is tested, and only the keys that depend on it are
                // left out.
                if (const BuildingView* view = b->View()) {
                    if (const BuildingAsset* asset = view->Asset())
                        j["destruction"] = {asset->CurrentDestructionLevel(), asset->MaxDestructionLevel()};
                    if (const BuildingUI* ui = view->UI(); ui && ui->IsInitialized()) {
                        engine::Json shown = engine::Json::array();
                        // Lists the names of the visible widgets only; an empty array means that
                        // the UI is ready but shows none.
                        for (const auto& w : ui->Widgets())
                            if (w.Visible) shown.push_back(w.Name);
                        j["widgets"] = shown;
                    }
                }
                list.push_back(j);
            }
        }
        return list;
    });

    ScenarioRunner::RegisterDumpSection("game", [](const ScenarioRunner&) {
        // Starts as an object, so that without a game model the section is {} and not null.
        engine::Json j = engine::Json::object();
        if (auto* game = Models::Get<GameModel>()) {
            // Uses FindParam for the same reason as the building level above: a dump must not add
            // parameters to the model. A missing one is shown as 0.
            for (T type : {T::Soft, T::Hard, T::Tokens, T::TotalSoft, T::SessionN, T::TotalPlayTime})
                j[framework::EnumTools::Name(type)] = game->FindParam(type) ? game->FindParam(type)->Value() : 0.0;
            j["marauders"] = {game->MarauderCapacity().CurrentValue(), game->MarauderCapacity().TargetValue()};
            j["production"] = {game->MarauderProductionProgress().CurrentValue(),
                               game->MarauderProductionProgress().TargetValue()};
            j["auto_spawn"] = game->AutoSpawnEnabled();
            engine::Json flags = engine::Json::array();
            // Turns the set flags into an array of names, which flag accepts again as its first
            // argument.
            for (GameFlag f : framework::EnumTools::GetValues<GameFlag>(true))
                if (game->Flags.Has(f)) flags.push_back(framework::EnumTools::Name(f));
            j["flags"] = flags;
        }
        return j;
    });
}

}  // namespace game
