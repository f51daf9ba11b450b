#pragma once
// Models that own levelled parameters; boosts find the parameter they change through it.
#include <vector>

#include "game/numbers/GameParamType.h"

namespace game {

class GameParam;

class IModelWithParam {
public:
    virtual ~IModelWithParam() = default;
    virtual GameParam* GetParam(GameParamType type, bool createIfNotExists) = 0;
    virtual std::vector<GameParamType> GetCurrentParams() const = 0;
};

}  // namespace game
