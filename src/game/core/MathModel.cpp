/*
 * Computes values by reading the parameter kind's progression curve at a level. A building value
 * combines that factor with the record's base, while a plain parameter is the curve value itself;
 * the curve also says whether to round. The static functions share the balance pointer cached by
 * Start.
 */
#include "game/core/MathModel.h"

#include <cmath>

#include "engine/Log.h"
#include "framework/model/Models.h"
#include "framework/tools/SingletonAsset.h"
#include "game/meta/BoostsModel.h"
#include "game/numbers/ExtensionMethods.h"

namespace game {

framework::BaseModel* MathModel::Start() {
    _balance = framework::SingletonAsset<GameBalance>::Instance();
    _boosts = framework::Models::Get<BoostsModel>();
    return BaseModel::Start();
}

const GameBalance* MathModel::Balance() {
    // Before Start or after Reset the cache is null and the singleton is asked instead, so the
    // formulas do not depend on Start having run.
    return _balance ? _balance : framework::SingletonAsset<GameBalance>::Instance();
}

double MathModel::GetValue(const BuildingConfig* building, int buildingLevel, GameParamType param, bool nextLevel) {
    const double base = building ? building->GetParam(param) : 0.0;
    const GameBalance* balance = Balance();
    const Progression* curve = balance ? balance->GetProgression(param) : nullptr;
    if (!curve) return base;
    const double factor = curve->GetValue(nextLevel ? buildingLevel + 1 : buildingLevel, true);
    double result;
    switch (param) {
    case GameParamType::BuildingIncome:
    case GameParamType::BuildingUpgradePrice:
    case GameParamType::BuildingStrength:
    case GameParamType::AutoCollectCost: result = base * factor; break;
    // Dividing makes a growing factor shorten the cycle: base 10 with factor 4 gives 2.5, where
    // income would give 40.
    case GameParamType::BuildingCycleDelay: result = base / factor; break;
    // Returning here skips both the factor and the rounding; the default case ignores the factor
    // too but can still be rounded.
    case GameParamType::BuildingPrice: return base;
    default: result = base; break;
    }
    return curve->Round ? ExtensionMethods::RoundHalfToEven(result) : result;
}

double MathModel::GetValue(const GameParam& param, bool forNextLevel) {
    return GetValue(param.Type(), forNextLevel ? param.Level() + 1 : param.Level());
}

double MathModel::GetValue(GameParamType param, int level) {
    const GameBalance* balance = Balance();
    const Progression* curve = balance ? balance->GetProgression(param) : nullptr;
    if (!curve) {
        // The balance check at load makes this a programming error.
        engine::Log::Error("There is no progression for {}", framework::EnumTools::Name(param));
        return 0.0;
    }
    const double v = curve->GetValue(level, true);
    return curve->Round ? ExtensionMethods::RoundHalfToEven(v) : v;
}

double MathModel::GetRoundedValue(double value) {
    const auto [m, e] = GetMantissaAndExp(value);
    // A mantissa of 12.7 with exponent 2 gives 1,000,000 times 12: the fraction is dropped, not
    // rounded.
    const float scale = static_cast<float>(std::pow(1000.0, e));
    return static_cast<double>(scale * static_cast<float>(std::trunc(m)));
}

}  // namespace game
