#pragma once
// One building of the city: bought, waiting for marauder value, taken, then paying income in cycles.
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "framework/view/ModelWithView.h"
#include "game/buildings/BuildingState.h"
#include "game/buildings/BuildingType.h"
#include "game/core/GameBalance.h"
#include "game/numbers/GameParam.h"
#include "game/numbers/GameProgress.h"
#include "game/numbers/IModelWithParam.h"

namespace engine {
class JsonText;
}

namespace game {

class Boost;
class BoostsModel;
class BuildingView;
class BuildingsContainer;
class GameModel;
class Node;

}  // namespace game

// The view is only declared here: its members are made once, in BuildingModel.cpp, where the view is complete.
extern template class framework::ModelWithView<game::BuildingView>;

namespace game {

class BuildingModel : public framework::ModelWithView<BuildingView>, public IModelWithParam {
public:
    static constexpr int BOOST_LEVEL_STEP = 25;
    static constexpr int LEVEL_BOOST_ID = 4;
    // Shortest cycle whose auto-collected income rises as a number over the building.
    static constexpr double MIN_RISING_INCOME_DELAY = 0.5;

    BuildingModel();
    ~BuildingModel() override;

    framework::BaseModel* Init() override;
    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;
    framework::ModelWithView<BuildingView>* SetView(BuildingView* view) override;

    const BuildingConfig* Config() const { return _config; }
    int Id() const { return _id; }
    BuildingType Type() const { return _type; }
    BuildingState State() const { return _state; }
    int Level();
    bool IsHub() const { return _id == 0; }
    bool IsFirstBuilding() const { return _id == 1; }
    bool IsRunningCycle() const;
    bool IsUnlocked() const;
    bool AutoCollectCouldBeUnlocked();
    bool AutoCollectUnlocked() const;

    BuildingModel* SetId(int id) {
        _id = id;
        return this;
    }
    void SetState(BuildingState state);
    void Build();
    void OnPreviousBuildingBuilt();
    void WaitForMarauders(double value);
    void AddMarauder(double value);
    bool PendingMaraudersIsEnough() const;
    double GetLeftMarauders() const;
    double PendingMarauder() const { return _pendingMarauder.Value(); }
    void PickupMoney(bool byTap);
    void Upgrade(int delta);
    void UpgradeByAd();
    void UpgradeLevel(int delta);
    bool CouldBuyAutoCollect();
    void BuyAutoCollect();
    double GetNextLevelIncomeValue();
    void ActivateNextDestruction();
    void SkipDestruction();
    // Stages per unit of strength, from the bound asset.
    void SetDestructionSettings();
    void UpdateParamsValues();

    GameParam* GetParam(GameParamType type, bool createIfNotExists = false) override;
    // GetParam(type, true) without the virtual call, for the paths every collection takes.
    GameParam* OwnParam(GameParamType type) {
        return _found.Or(type, [this](GameParamType t) { return GetParam(t, true); });
    }
    const GameParam* FindParam(GameParamType type) const {
        return _found.Or(type, [this](GameParamType t) { return LookUpParam(t); });
    }
    double ParamValue(GameParamType type) const {
        const GameParam* p = FindParam(type);
        return p ? p->Value() : 0.0;
    }
    std::vector<GameParamType> GetCurrentParams() const override;
    const std::vector<std::shared_ptr<GameParam>>& Params() const override { return _params; }
    GameProgress* GetProgress(GameParamType type) const;

    Node* GetSpawnNode() const;
    Node* GetNode() const;

    void CopyFrom(const BuildingModel& source);
    // The state the stored numbers imply, for a record whose state is missing or unknown: the hub spawns, a
    // bought building waits for marauders or is taken, and an unbought one is offered when the building
    // that unlocks it was bought (unlockedByChain) or it is the first.
    BuildingState StateImpliedBy(bool unlockedByChain);
    void CalculateOffline(double offlineTime, GameModel& game);
    double GetSkippedIncome(double time) const;
    // Runs of background steps: quiet while the cycle runs short of its end and nothing else is attached.
    long long QuietSteps(float step, long long limit) const;
    void SkipSteps(long long steps, float step);
    // Whether the catch-up may take its cycle ends in runs: a cycle whose money is collected by itself, after
    // the intro, with nothing else attached. A collection adds the income to the soft currency and raises
    // what the single step raises, which only counts it (tasks, badges, analytics) or draws later.
    bool CollectsInRuns() const;
    // The cycle's part of steps single steps that all stay short of its end.
    void SkipCycle(long long steps, float step);
    // The cycle's part of one single step (the one that ends it, in a run).
    void EndCycle(float step);
    // The view's part of steps single steps, in one go: it only animates.
    void CatchUpView(long long steps, float step);

    std::string ToString() const;

    // Stored form: _type, _state, _id, _params, _progresses.
    engine::Json ToJson() const;
    // The same form's text, written straight.
    void WriteText(engine::JsonText& out) const;
    static std::unique_ptr<BuildingModel> FromJson(const engine::Json& j);

    engine::Event<BuildingState> StateChangedEvent;
    engine::Event<> BuiltEvent;

    float DestructionStep() const { return _destructionStep; }
    float DestructionCount() const { return _destructionCount; }

private:
    const GameParam* LookUpParam(GameParamType type) const;
    void CreateParameters();
    void OnMarauderCompleted();
    // Confetti and a fanfare when the building is taken in play; a catch-up takes buildings quietly.
    void Celebrate();
    void OnCycleCompleted();
    void OnBoostLevelCap();
    void OnBoostStateChanged(Boost* boost);
    // The states in which boosts reach this building's parameters.
    bool AppliesBoosts() const;

    BuildingType _type = BuildingType::None;
    BuildingState _state = BuildingState::None;
    int _id = -1;
    std::vector<std::shared_ptr<GameParam>> _params;
    mutable FoundParams _found;
    std::vector<std::unique_ptr<GameProgress>> _progresses;
    const BuildingConfig* _config = nullptr;
    const GameBalance* _balance = nullptr;
    GameProgress* _requiredMarauders = nullptr;
    GameProgress* _requiredBoostLevel = nullptr;
    GameProgress* _cycle = nullptr;
    BigNumber _pendingMarauder;
    float _destructionStep = 0.0f;
    float _destructionCount = 0.0f;
    GameModel* _game = nullptr;
    BuildingsContainer* _buildings = nullptr;
    BoostsModel* _boosts = nullptr;
    engine::EventHandle _boostsHandle = 0;
    // The boosts' version its boosted values were last made current at; 0 when they may be stale.
    unsigned long long _boostsVersion = 0;
    bool _started = false;
};

}  // namespace game
