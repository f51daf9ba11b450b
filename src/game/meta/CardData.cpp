/*
 * Keeps one card's level and copies and derives everything else from them through the balance's
 * progression curves. UpdateParams computes the parameters and building bonuses, and UpdateValues
 * the draw weight and the needs of the next level; both must follow a change of level. Only the
 * id, copies, level and parameters are stored, so a card read from JSON or filled by CopyFrom has
 * no bonuses until UpdateParams runs.
 */
#include "game/meta/CardData.h"

#include <algorithm>
#include <cmath>

#include "framework/tools/SingletonAsset.h"
#include "game/core/GameSave.h"

namespace game {

using T = GameParamType;

namespace {
const GameBalance* CardBalance() { return framework::SingletonAsset<GameBalance>::Instance(); }

double CurveValue(GameParamType type, int level) {
    const GameBalance* b = CardBalance();
    const Progression* p = b ? b->GetProgression(type) : nullptr;
    return p ? p->GetValue(level) : 0.0;
}

// Narrowed to single precision, halves to the even neighbour.
int RoundedCurveValue(GameParamType type, int level) {
    // In the default rounding mode 2.5 gives 2 and 3.5 gives 4. The narrowing matters near a half:
    // 2.5000000001 becomes 2.5 first and so gives 2, not 3.
    return static_cast<int>(std::nearbyint(static_cast<float>(CurveValue(type, level))));
}

GameParamType BonusCurve(GameParamType bonus) {
    return bonus == T::BuildingIncome ? T::CardBuildingIncomeBonus : T::CardBuildingCycleDelayBonus;
}
}  // namespace

CardData::CardData(const MarauderCardConfig& config) : _id(config.Id), _config(&config) {
    _params.push_back(std::make_shared<GameParam>(T::MarauderValue, 0.0));
    _params.push_back(std::make_shared<GameParam>(T::MarauderSpeed, 0.0));
    UpdateParams();
    UpdateValues();
    if (config.DefaultCard) _amount = 1;
}

const MarauderCardConfig* CardData::Config() const {
    if (!_config)
        if (const GameBalance* b = CardBalance()) _config = b->GetCardConfig(_id);
    return _config;
}

void CardData::UpdateParams() {
    // A parameter whose type has no curve is set to 0 here, including one added through GetParam.
    for (auto& p : _params) p->SetValue(static_cast<float>(CurveValue(p->Type(), _level)));
    if (_bonuses.empty()) {
        _bonuses.emplace_back(T::BuildingIncome, 0.0);
        _bonuses.emplace_back(T::BuildingCycleDelay, 0.0);
    }
    const MarauderCardConfig* c = Config();
    for (auto& bonus : _bonuses) {
        double base = 0.0;
        if (c && bonus.Type() == T::BuildingIncome) base = c->BuildingIncome;
        if (c && bonus.Type() == T::BuildingCycleDelay) base = c->BuildingCD;
        // The config's base is scaled by the level's curve: a base of 0.5 at a curve value of 3
        // gives 1.5. A base of practically zero means the card lacks this bonus.
        bonus.SetValue(std::abs(base) < 1e-6 ? 0.0 : CurveValue(BonusCurve(bonus.Type()), _level) * base);
    }
}

void CardData::UpdateValues() {
    const MarauderCardConfig* c = Config();
    _randomWeight =
        static_cast<float>(RoundedCurveValue(T::CardMarauderWeightBonus, _level) + (c ? c->MarauderWeight : 0));
    NextLevelAmount = RoundedCurveValue(T::CardUpgradeAmount, _level);
    NextLevelHardCost = RoundedCurveValue(T::CardUpgradeCost, _level);
}

GameParam* CardData::GetParam(GameParamType type, bool createIfNotExists) {
    for (auto& p : _params)
        if (p->Type() == type) return p.get();
    if (!createIfNotExists) return nullptr;
    _params.push_back(std::make_shared<GameParam>(type, 0.0));
    return _params.back().get();
}

const GameParam* CardData::FindParam(GameParamType type) const {
    for (const auto& p : _params)
        if (p->Type() == type) return p.get();
    return nullptr;
}

double CardData::ParamValue(GameParamType type) const {
    const GameParam* p = FindParam(type);
    return p ? p->Value() : 0.0;
}

void CardData::Upgrade() {
    // NextLevelAmount still belongs to the old level here, so it is spent before the level rises:
    // 7 copies with 5 needed leave 2. Whether there are enough is for the caller to check, as a
    // shortfall ends at 0.
    _amount = std::max(0, _amount - NextLevelAmount);
    _level += 1;
    UpdateParams();
    UpdateValues();
    // Saved last, so that the save holds the new level together with its recomputed parameters.
    GameSave::Save();
}

void CardData::CopyFrom(const CardData& source) {
    std::unique_ptr<CardData> copy = source.Clone();
    // The parameters are new objects, so a pointer obtained earlier from GetParam no longer refers
    // to this card's values.
    _params = std::move(copy->_params);
    _progresses.clear();
    _id = copy->_id;
    _amount = copy->_amount;
    _level = copy->_level;
    // The id may have changed, so the cached config is dropped and Config() looks it up again.
    _config = nullptr;
    _bonuses.clear();
}

double CardData::GetBonusValue(GameParamType type) const {
    for (const auto& b : _bonuses)
        if (b.Type() == type) return b.Value();
    return 0.0;
}

// Unlike GetBonusValue, this gives 0 while IsExists() is false.
double CardData::GetBonus(GameParamType type) const { return IsExists() ? GetBonusValue(type) : 0.0; }

engine::Json CardData::ToJson() const {
    engine::Json j;
    engine::Json params = engine::Json::array();
    for (const auto& p : _params) params.push_back(*p);
    j["_params"] = std::move(params);
    j["_progresses"] = engine::Json::array();
    j["_id"] = _id;
    j["_amount"] = _amount;
    j["_level"] = _level;
    return j;
}

std::unique_ptr<CardData> CardData::Clone() const { return FromJson(ToJson()); }

std::unique_ptr<CardData> CardData::FromJson(const engine::Json& j) {
    auto card = std::make_unique<CardData>();
    if (auto it = j.find("_params"); it != j.end() && it->is_array()) {
        for (const auto& pj : *it) {
            int type = 0;
            json_read::Integer(pj, "_type", type);
            // Built with its type first, then filled from the same JSON object.
            auto p = std::make_shared<GameParam>(static_cast<GameParamType>(type));
            from_json(pj, *p);
            card->_params.push_back(std::move(p));
        }
    }
    json_read::Integer(j, "_id", card->_id);
    json_read::Integer(j, "_amount", card->_amount);
    json_read::Integer(j, "_level", card->_level);
    // A level below 1 or copies below 0 are not states a card can reach.
    if (card->_level < 1) card->_level = 1;
    if (card->_amount < 0) card->_amount = 0;
    return card;
}

}  // namespace game
