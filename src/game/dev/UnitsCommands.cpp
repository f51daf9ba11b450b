#include "game/dev/UnitsCommands.h"

#include "engine/Json.h"
#include "framework/model/Models.h"
#include "game/dev/ScenarioRunner.h"
#include "game/units/UnitsContainer.h"
#include "game/views/UnitView.h"

namespace game {

void RegisterUnitsCommands() {
    // For each marauder: card id, target building, the nodes it goes between, where it is and its flags.
    ScenarioRunner::RegisterDumpSection("units", [](const ScenarioRunner&) {
        engine::Json list = engine::Json::array();
        if (auto* units = framework::Models::Get<UnitsContainer>()) {
            for (const UnitModel* u : units->GetUnits()) {
                const glm::vec3& p = u->StoredPosition();
                list.push_back({{"card", u->Id()},
                                {"building", u->BuildingId()},
                                {"nodeFrom", u->NodeFrom()},
                                {"nodeTo", u->NodeTo()},
                                {"position", {{"x", p.x}, {"y", p.y}, {"z", p.z}}},
                                {"flags", u->Flags().IntValue()}});
            }
        }
        return list;
    });
}

}  // namespace game
