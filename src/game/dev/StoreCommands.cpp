/*
 * Lets a script end its run and adds the names of the stored keys to the dump. The quit handler
 * refuses arguments and leaves the act to cmd.run, which asks the runner to quit when the line
 * runs.
 */
#include "game/dev/StoreCommands.h"

#include "engine/Json.h"
#include "engine/Storage.h"
#include "game/dev/ScenarioRunner.h"

namespace game {

void RegisterStoreCommands() {
    ScenarioRunner::RegisterCommand("quit", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return "quit takes no arguments";
        cmd.run = [](ScenarioRunner& r, std::ostream&) {
            r.RequestQuit();
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterDumpSection("stored_keys", [](const ScenarioRunner&) {
        engine::Json keys = engine::Json::array();
        for (auto& key : engine::Storage::Keys()) keys.push_back(std::move(key));
        return keys;
    });
}

}  // namespace game
