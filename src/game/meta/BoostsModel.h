#pragma once
// The running boosts: started, stacked, counted down and announced, so the boosted models recompute.
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "framework/model/BaseModel.h"
#include "game/catchup/IStepSkipping.h"
#include "game/meta/Boost.h"

namespace game {

class BuildingsContainer;
class GameModel;

class BoostsModel : public framework::BaseModel, public IStepSkipping {
public:
    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;
    // Quiet while no timed boost runs out.
    long long QuietSteps(float step, long long limit) const override;
    void SkipSteps(long long steps, float step) override;

    const std::vector<std::unique_ptr<Boost>>& ActiveBoosts() const { return _activeBoosts; }
    Boost* GetBoost(int boostId, const framework::BaseModel* target = nullptr) const;
    int GetBoostCount(int boostId, const framework::BaseModel* target = nullptr) const;
    bool IsBoostCap(int boostId, const framework::BaseModel* target = nullptr) const;
    float GetLeftBoostDuration(int boostId, const framework::BaseModel* target = nullptr) const;
    double GetNewBoostDuration(int boostId, const framework::BaseModel* target = nullptr) const;

    Boost* RunBoost(int boostId);
    Boost* RunBoost(int boostId, framework::BaseModel* target);
    Boost* RunCardBoost(GameParamType paramType);
    Boost* GetCardBoost(GameParamType paramType) const;
    void OnCardBonusesChanged();

    std::vector<Boost*> GetBoostsAffectingOn(GameParamType paramType, const framework::BaseModel* model) const;
    void UpdateBoostedParam(framework::BaseModel* model, const Boost& boost);
    // Recomputes every parameter of the model that an active boost names.
    void UpdateAllBoostedParams(framework::BaseModel* model);

    void CalculateOffline(double seconds);
    void CopyFrom(const BoostsModel& source);

    // Stored form: {"_activeBoosts": [boost, ...]}.
    engine::Json ToJson() const;
    static std::unique_ptr<BoostsModel> FromJson(const engine::Json& j);

    engine::Event<Boost*> BoostStateChangedEvent;
    // Grows at every change of what the boosts give (an announcement, a stack count, a load): a model whose
    // boosted values were computed at this version has them current.
    unsigned long long Version() const { return _version; }

private:
    framework::BaseModel* GlobalTarget(const BoostConfig& config) const;
    void RemoveAndAnnounce(Boost* boost);
    void Announce(Boost* boost);

    std::vector<std::unique_ptr<Boost>> _activeBoosts;
    const GameBalance* _balance = nullptr;
    GameModel* _game = nullptr;
    BuildingsContainer* _buildings = nullptr;
    unsigned long long _version = 1;
    std::vector<Boost*> _updating;
};

}  // namespace game
