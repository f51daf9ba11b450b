#pragma once
// The economy formulas: a building's numbers at a level and the level-driven values of plain parameters.
#include "framework/model/BaseModel.h"
#include "game/core/GameBalance.h"
#include "game/numbers/GameParam.h"
#include "game/numbers/PrettyPrint.h"

namespace game {

class MathModel : public framework::BaseModel {
public:
    framework::BaseModel* Start() override;

    // A building's value of kind param at its level (or the next one): the record's base scaled by the kind's curve.
    static double GetValue(const BuildingConfig* building, int buildingLevel, GameParamType param, bool nextLevel);
    // The curve of the parameter's kind at its level, or one above.
    static double GetValue(const GameParam& param, bool forNextLevel);
    static double GetValue(GameParamType param, int level);
    static double GetUpgradePrice(GameParamType param, int currentLevel) { return GetValue(param, currentLevel + 1); }

    static MantissaAndExp GetMantissaAndExp(double value) { return PrettyPrint::SplitThousands(value); }
    // 1000^e times the whole part of the mantissa, in single precision.
    static double GetRoundedValue(double value);

    static const GameBalance* Balance();
    static void Reset() {
        _balance = nullptr;
        _boosts = nullptr;
    }

private:
    static inline const GameBalance* _balance = nullptr;
    // Taken at start for the formulas that will weigh boosts; none does yet.
    static inline framework::BaseModel* _boosts = nullptr;
};

}  // namespace game
