#pragma once
// One card's state: its level and copies, its marauder value and speed, its city-wide bonuses.
#include <memory>
#include <vector>

#include "engine/JsonFwd.h"
#include "framework/tools/Random.h"
#include "game/core/GameBalance.h"
#include "game/numbers/GameParam.h"
#include "game/numbers/GameProgress.h"

namespace game {

class CardData : public framework::IRandomizedByWeight {
public:
    // As read from a save: no parameters, level 1.
    CardData() = default;
    explicit CardData(const MarauderCardConfig& config);

    void UpdateParams();
    void UpdateValues();
    void UpdateParamAndValues() {
        UpdateParams();
        UpdateValues();
    }
    GameParam* GetParam(GameParamType type, bool createIfNotExists = false);
    const GameParam* FindParam(GameParamType type) const;
    double ParamValue(GameParamType type) const;
    void Upgrade();
    void IncreaseAmount(int n) { _amount += n; }
    void SetAmount(int n) { _amount = n; }
    double GetBonusValue(GameParamType type) const;
    double GetBonus(GameParamType type) const;

    int Id() const { return _id; }
    int Amount() const { return _amount; }
    int Level() const { return _level; }
    // The first balance card with this id; none when it left the balance.
    const MarauderCardConfig* Config() const;
    bool IsExists() const { return _amount > 0 || _level > 1; }
    bool CouldBeUpgraded() const { return _amount >= NextLevelAmount; }
    float AmountProgress() const {
        return NextLevelAmount > 0 ? static_cast<float>(_amount) / static_cast<float>(NextLevelAmount) : 1.0f;
    }
    float RandomWeight() const override { return _randomWeight; }
    const std::vector<std::shared_ptr<GameParam>>& Params() const { return _params; }
    const std::vector<GameParam>& Bonuses() const { return _bonuses; }

    int NextLevelAmount = 0;
    int NextLevelHardCost = 0;

    // Stored form: _params, _progresses, _id, _amount, _level.
    engine::Json ToJson() const;
    static std::unique_ptr<CardData> FromJson(const engine::Json& j);
    std::unique_ptr<CardData> Clone() const;
    // Takes over the stored fields of source in place (marauders keep pointing at this card); the derived
    // fields wait for the next UpdateParamAndValues.
    void CopyFrom(const CardData& source);

private:
    std::vector<std::shared_ptr<GameParam>> _params;
    std::vector<std::unique_ptr<GameProgress>> _progresses;
    int _id = 0;
    int _amount = 0;
    int _level = 1;
    mutable const MarauderCardConfig* _config = nullptr;
    float _randomWeight = 0.0f;
    std::vector<GameParam> _bonuses;
};

}  // namespace game
