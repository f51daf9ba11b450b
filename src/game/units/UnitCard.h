#pragma once
// The card a marauder is made from, as far as a marauder needs it: id, balance record, level and the two
// numbers it carries (value and speed), read from the balance curves at the card's level.
// The cards model's own card record takes this place once it exists.
#include <memory>
#include <vector>

#include "game/core/GameBalance.h"
#include "game/numbers/GameParam.h"

namespace game {

class UnitCard {
public:
    UnitCard(const MarauderCardConfig& config, int level = 1);

    int Id() const { return _id; }
    int Level() const { return _level; }
    const MarauderCardConfig* Config() const { return _config; }
    GameParam* GetParam(GameParamType type, bool createIfNotExists = false);
    double Value(GameParamType type) const;
    // Re-reads value and speed from the curves at the current level.
    void UpdateParams();
    void SetLevel(int level);

private:
    int _id = 0;
    int _level = 1;
    const MarauderCardConfig* _config = nullptr;
    std::vector<std::unique_ptr<GameParam>> _params;
};

}  // namespace game
