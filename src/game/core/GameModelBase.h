#pragma once
// The generic part of the game model: parameters and progresses by kind, postponed actions, flags, storage.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/JsonFwd.h"
#include "framework/model/BaseModel.h"
#include "framework/tools/FlagsContainer.h"
#include "game/core/GameBalance.h"
#include "game/core/GameFlag.h"
#include "game/numbers/GameParam.h"
#include "game/numbers/GameProgress.h"
#include "game/numbers/IModelWithParam.h"

namespace game {

class GameModelBase : public framework::BaseModel, public IModelWithParam {
public:
    framework::BaseModel* Init() override;
    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    std::shared_ptr<GameParam> CreateParam(GameParamType type, double baseValue, bool updateParamValue);
    void UpdateParamValue(GameParam& param);
    GameParam* GetParam(GameParamType type, bool createIfNotExists = false) override;
    // GetParam(type, true) without the virtual call, for the paths every collection takes.
    GameParam* OwnParam(GameParamType type) {
        return _found.Or(type, [this](GameParamType t) { return GetParam(t, true); });
    }
    const GameParam* FindParam(GameParamType type) const {
        return _found.Or(type, [this](GameParamType t) { return LookUpParam(t); });
    }
    bool HasParam(GameParamType type) const { return FindParam(type) != nullptr; }
    std::vector<GameParamType> GetCurrentParams() const override;

    GameProgress* CreateProgress(GameParamType type, std::shared_ptr<BigNumber> target, bool looped);
    GameProgress* GetProgress(GameParamType type) const;

    // Runs at the start of the next update.
    void PostponeAction(std::function<void()> action) { _actionsQueue.push_back(std::move(action)); }

    virtual void OnBeforeSerialize() { _serializedFlags = static_cast<int>(Flags.Value()); }
    virtual void OnAfterDeserialize() { Flags.CopyFrom(_serializedFlags); }

    const GameBalance* Balance = nullptr;
    framework::FlagsContainer<GameFlag> Flags;

    const std::vector<std::shared_ptr<GameParam>>& Params() const override { return _params; }
    const std::vector<std::unique_ptr<GameProgress>>& Progresses() const { return _progresses; }
    int Level() const { return _level; }
    int SerializedFlags() const { return _serializedFlags; }

protected:
    // Parameters, then progresses (with counterparts only), then the flags.
    void CopyBaseFrom(const GameModelBase& source);
    const GameParam* LookUpParam(GameParamType type) const;
    // The stored members of this class, in order.
    void WriteBaseJson(engine::Json& j) const;
    void ReadBaseJson(const engine::Json& j);

    int _level = 1;
    int _serializedFlags = 0;
    std::vector<std::shared_ptr<GameParam>> _params;
    mutable FoundParams _found;
    std::vector<std::unique_ptr<GameProgress>> _progresses;
    std::deque<std::function<void()>> _actionsQueue;
};

}  // namespace game
