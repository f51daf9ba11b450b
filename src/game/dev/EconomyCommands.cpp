// Designer commands for numbers and curves: "format V" and "curve KIND LEVEL", and the balance dump section.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include <fmt/format.h>

#include "engine/Json.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameBalance.h"
#include "game/dev/GameCommands.h"
#include "game/dev/CommandArgs.h"
#include "game/dev/ScenarioRunner.h"
#include "game/numbers/PrettyPrint.h"

namespace game {

// Each parser checks its arguments and either returns a usage message or fills cmd.run and returns
// an empty string. The balance is fetched inside the run closure, so it need not exist when the
// script is parsed.
void RegisterEconomyCommands() {
    ScenarioRunner::RegisterCommand("format", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        double v = 0.0;
        if (a.size() != 1 || !ParseNumber(a[0], v)) return "format wants one number";
        cmd.run = [v](ScenarioRunner&, std::ostream& out) {
            out << PrettyPrint::ToFormattedString(v, "0.##") << '\n';
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterCommand("curve", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        if (a.size() != 2) return "curve wants KIND LEVEL";
        const auto kind = framework::EnumTools::Parse<GameParamType>(a[0]);
        if (!kind) return fmt::format("curve: unknown GameParamType '{}'", a[0]);
        int level = 0;
        // Both limits are inclusive and fit an int: 1000000000 passes, 1000000001 is refused, and
        // so is 12.5, because parsing stops at the point. Zero and negative levels go on to the
        // progression.
        if (!ParseInt(a[1], level, -1000000000L, 1000000000L)) return fmt::format("curve: LEVEL '{}' is not a whole number", a[1]);
        // The type drives the lookup; the word as typed is kept only for the error message.
        cmd.run = [type = *kind, level, name = a[0]](ScenarioRunner&, std::ostream& out) -> std::string {
            const GameBalance* balance = framework::SingletonAsset<GameBalance>::Instance();
            if (!balance) return "curve: the balance is not loaded";
            const Progression* p = balance->GetProgression(type);
            if (!p) return fmt::format("curve: the balance has no progression of Type {}", name);
            // Seventeen significant digits are enough to restore a double exactly, so curves can
            // be compared without rounding loss.
            out << fmt::format("{:.17g} {:.17g}", p->GetValue(level, false), p->GetValue(level, true)) << '\n';
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterDumpSection("balance", [](const ScenarioRunner& r) {
        engine::Json j;
        // The pointer is only compared with null, so this section can be dumped without a balance.
        j["loaded"] = framework::SingletonAsset<GameBalance>::Current() != nullptr;
        j["start_error"] = r.StartError();
        return j;
    });
}

}  // namespace game
