/*
 * Lets a script save at once, change the periodic save delay and inspect the save state in a dump.
 * The two commands act through GameSave's static functions, and the dump section reads the same
 * state back, so a changed delay shows up in the next dump.
 */
#include "game/dev/SaveCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/Clock.h"
#include "game/core/GameSave.h"
#include "game/dev/ScenarioRunner.h"

namespace game {

void RegisterSaveCommands() {
    ScenarioRunner::RegisterCommand("save", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return "save takes no arguments";
        cmd.run = [](ScenarioRunner&, std::ostream&) {
            GameSave::Save();
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterCommand(
        "save-delay", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
            if (a.size() != 1) return "save-delay wants one number of seconds (0 turns the periodic save off)";
            char* end = nullptr;
            // strtod sets errno on a range error but does not clear it, so a leftover value would
            // refuse a good number.
            errno = 0;
            const double s = std::strtod(a[0].c_str(), &end);
            // The end check refuses trailing text such as "5s". "inf" and "nan" do parse as
            // numbers, so isfinite has to turn them away.
            if (end != a[0].c_str() + a[0].size() || errno != 0 || !std::isfinite(s) || s < 0)
                return "save-delay wants one number of seconds, not negative";
            cmd.run = [s](ScenarioRunner&, std::ostream&) {
                GameSave::SetSaveDelay(static_cast<float>(s));
                return std::string();
            };
            return {};
        });
    // The snapshot exactly as a save at this moment would write it, each model text shown as an object.
    ScenarioRunner::RegisterDumpSection("save", [](const ScenarioRunner&) {
        // Builds a new snapshot in memory without calling Save(). If serialization fails,
        // "snapshot" is null and "error" says why, while the remaining keys are still filled in.
        engine::Json section;
        CitySnapshot snapshot;
        snapshot.Time = engine::Clock::Now();
        std::string error;
        if (snapshot.OnBeforeSerialize(error)) {
            section["snapshot"] = snapshot.ToReadableJson();
        } else {
            section["snapshot"] = nullptr;
            section["error"] = error;
        }
        section["save_delay"] = GameSave::SaveDelay();
        section["exists"] = GameSave::Exists();
        section["backup_exists"] = GameSave::BackupExists();
        const CitySnapshot* last = GameSave::LastLoaded();
        section["last_loaded_time"] = last ? engine::Json(last->TimeText()) : engine::Json(nullptr);
        const engine::DateTime latest = GameSave::LatestTimeSeen();
        // MinValue stands for no time seen yet and is shown as null.
        section["latest_time_seen"] = latest > engine::DateTime::MinValue() ? engine::Json(latest.ToString()) : engine::Json(nullptr);
        return section;
    });
}

}  // namespace game
