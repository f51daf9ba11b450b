#pragma once
// Every building of the city: created in balance order, bound to their scene views, unlocked in a chain.
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/ModelsContainer.h"
#include "game/catchup/IStepSkipping.h"

namespace game {

class BuildingsContainer : public ModelsContainer<BuildingModel>, public IStepSkipping {
public:
    framework::BaseModel* Init() override;
    framework::BaseModel* Start() override;

    BuildingModel* AddBuilding(int id);
    BuildingModel* GetBuilding(int id) const;
    BuildingModel* GetBuilding(BuildingType type) const;
    int GetBuildingsCount() const { return static_cast<int>(All.size()); }
    int GetAllBuildingLevels() const;
    int GetBuildingBuyAutoCollect() const;
    int GetCurrentBuildingsCount() const;
    std::vector<BuildingModel*> GetBuildingsWaitingMarauders() const;
    std::vector<BuildingModel*> GetCurrentBuildings(bool includingHub) const;
    std::vector<BuildingModel*> GetBuiltBuildings() const;
    std::vector<BuildingModel*> GetAutoCollectBuildings() const;
    int GetUnlockBuildingsCount() const;
    double GetSkippedIncome(double time) const;
    void Foreach(const std::function<void(BuildingModel*)>& action) const {
        for (BuildingModel* b : All) action(b);
    }

    long long QuietSteps(float step, long long limit) const override;
    // Quiet steps, and through them the cycle ends of buildings that collect their money by themselves: SkipSteps
    // runs those ends in the single steps' order (earliest first, then in list order), so the money adds up as
    // the steps add it.
    long long RunnableSteps(float step, long long limit) const override;
    void SkipSteps(long long steps, float step) override;

    void AddUpgradedBuilding(BuildingModel* building) { _buildingsUpgraded.push_back(building); }
    const std::vector<BuildingModel*>& UpgradedBuildings() const { return _buildingsUpgraded; }
    void ShowBuildingUpgrades();

    // Stored form: {"All": [building, ...]} in container order.
    engine::Json ToJson() const;
    // The same form's text, written straight; false when it holds a number that is not finite.
    bool WriteText(std::string& out) const;
    // The buildings of a stored document, bare (not initialised), in its order.
    static std::vector<std::unique_ptr<BuildingModel>> FromJson(const engine::Json& j);
    void CopyFrom(const std::vector<std::unique_ptr<BuildingModel>>& source);

    engine::Event<BuildingModel*, BuildingState> BuildingStateChangedEvent;
    engine::Event<BuildingModel*> BuiltEvent;

private:
    BuildingModel* GetOrCreateBare(int id);
    void OnStateChanged(BuildingModel* building, BuildingState state);
    void OnBuilt(BuildingModel* building);
    // The camera glides to a building just bought, where its marauders head, unless the tutorial leads the
    // camera, another focus is under way (the next-building arrow's, a window's) or the player drags.
    void GlideToBought(const BuildingModel& building);

    void OnUpgradeFocused();

    // SkipSteps' working list, kept for the next run: each collecting building's next cycle end in the run.
    struct CycleEnd {
        long long step;  // the step of the run that ends the cycle, from 1
        long long taken;  // the steps of the run the building has taken
        BuildingModel* building;
    };
    std::vector<CycleEnd> _cycleEnds;

    std::vector<BuildingModel*> _buildingsUpgraded;
    BuildingModel* _focusedBuilding = nullptr;
    engine::EventHandle _focusHandle = 0;
};

}  // namespace game
