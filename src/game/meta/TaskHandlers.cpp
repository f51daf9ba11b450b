/*
 * Holds the counting rules of the task kinds. CountAtCreation credits what the city has already
 * reached, and Process handles one app event that TaskModel passes on. Tasks for a named building
 * read that building's state, while the others add up events or read a city total.
 */
#include "game/meta/TaskHandlers.h"

#include "framework/localization/Localization.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/numbers/GameParamType.h"

namespace game {

void TakeBuildingTaskHandler::CountAtCreation() {
    if (!NamesBuilding()) return;
    BuildingModel* b = _buildings ? _buildings->GetBuilding(GetBuildingId()) : nullptr;
    // A building already running its cycle counts as taken, so the task need not wait for another
    // event.
    if (b && b->IsRunningCycle()) Recount(1);
}

void TakeBuildingTaskHandler::Process(const framework::EventArgs& parameters) {
    if (IsAboutMyBuilding(parameters)) Increment(1);
}

std::string TakeBuildingTaskHandler::GetLocalizedDescription() const {
    if (!NamesBuilding()) return BaseTaskHandler::GetLocalizedDescription();
    BuildingModel* b = _buildings ? _buildings->GetBuilding(GetBuildingId()) : nullptr;
    // A named building that can't be found gives an empty text.
    if (!b) return {};
    return framework::Localization::Localized(DescriptionToken(), {framework::Localization::Localized(b->Type())});
}

void UpgradeBuildingTaskHandler::CountAtCreation() {
    if (!NamesBuilding()) return;
    BuildingModel* b = _buildings ? _buildings->GetBuilding(GetBuildingId()) : nullptr;
    // The level the building window shows, nothing added.
    if (b) Recount(b->Level());
}

void UpgradeBuildingTaskHandler::Process(const framework::EventArgs& parameters) {
    if (!IsAboutMyBuilding(parameters)) return;
    // A named building's task reads its level, however it was reached (paid or by a video).
    if (NamesBuilding()) {
        if (BuildingModel* b = _buildings ? _buildings->GetBuilding(GetBuildingId()) : nullptr) Recount(b->Level());
        return;
    }
    // Without a named building, the event's second argument is added, with 0 as the fallback.
    Increment(framework::EventArg<int>(parameters, 1, 0));
}

void BuyAutoCollectTaskHandler::CountAtCreation() {
    if (!NamesBuilding()) return;
    BuildingModel* b = _buildings ? _buildings->GetBuilding(GetBuildingId()) : nullptr;
    // Auto-collect bought before the task was handed out still counts.
    if (b && b->AutoCollectUnlocked()) Recount(1);
}

void BuyAutoCollectTaskHandler::Process(const framework::EventArgs& parameters) {
    if (IsAboutMyBuilding(parameters)) Increment(1);
}

void CollectSoftTaskHandler::Process(const framework::EventArgs& parameters) {
    Increment(framework::EventArg<double>(parameters, 0, 0.0));
}

void CollectTokensTaskHandler::Process(const framework::EventArgs& parameters) {
    if (parameters.empty() || !parameters[0].has_value()) {
        Increment(1);
        return;
    }
    // An event without a kind counts, and so does an argument of some other type, because the cast
    // then gives null. Only a GameParamType other than Tokens is ignored.
    const auto* kind = std::any_cast<GameParamType>(&parameters[0]);
    if (!kind || *kind == GameParamType::Tokens) Increment(1);
}

void AllBuildingLevels::CountAtCreation() {
    const int levels = _buildings ? _buildings->GetAllBuildingLevels() : 0;
    if (levels > 0) Recount(levels);
}

void AllBuildingLevels::Process(const framework::EventArgs&) {
    // The total replaces the count instead of adding to it: going from 12 to 13 levels sets 13,
    // not 25.
    if (_buildings) SetCount(_buildings->GetAllBuildingLevels());
}

}  // namespace game
