#pragma once
// Models that own levelled parameters; boosts find the parameter they change through it.
#include <memory>
#include <vector>

#include "game/numbers/GameParamType.h"

namespace game {

class GameParam;

class IModelWithParam {
public:
    virtual ~IModelWithParam() = default;
    virtual GameParam* GetParam(GameParamType type, bool createIfNotExists) = 0;
    virtual std::vector<GameParamType> GetCurrentParams() const = 0;
    // The parameters themselves, in the order of GetCurrentParams, one per type.
    virtual const std::vector<std::shared_ptr<GameParam>>& Params() const = 0;
};

}  // namespace game
