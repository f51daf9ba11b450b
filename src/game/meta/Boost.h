#pragma once
// One running boost: a multiplier on one parameter kind of one target, timed or endless, with a stack count.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "framework/model/BaseModel.h"
#include "framework/tools/EnumTools.h"
#include "game/core/GameBalance.h"

namespace game {

class Boost {
public:
    enum class State { None = 0, Active = 1, Finished = 2 };
    enum class Target { None = 0, Building = 1, Hub = 2, AllBuildings = 3 };
    enum class Type { Common = 0, CardBoost = 1 };

    static constexpr int CARD_BOOST_ID = 1000;

    // As read from a save: id -1, one stack, no target.
    Boost() = default;
    explicit Boost(const BoostConfig& config);
    // A card boost for a parameter kind: endless, K 1 until the cards write it.
    static std::unique_ptr<Boost> MakeCardBoost(GameParamType type);

    // Null (with an error line) when the boost already has a target.
    Boost* SetTarget(framework::BaseModel* model);
    void Update(float deltaTime);
    // steps calls of Update(deltaTime) at once; they stop at the one that ends the boost.
    void UpdateRepeated(float deltaTime, long long steps);
    void Upgrade();
    double GetNextUpgradeDuration() const;
    double GetBoostedValue(double value) const;
    bool IsAffectingOn(GameParamType paramType, const framework::BaseModel* model) const;
    bool IsAffectingOn(const framework::BaseModel* model) const;
    void RestoreTargetLinks();

    int Id() const { return _id; }
    const BoostConfig* Config() const;
    float LeftDuration() const { return _leftDuration; }
    int Count() const { return _counter; }
    void SetCount(int n) { _counter = n; }
    State GetState() const { return _state; }
    Target TargetType() const { return _targetType; }
    int TargetId() const { return _targetId; }
    bool IsActive() const { return _state == State::Active; }
    bool IsFinished() const { return _state == State::Finished; }
    bool IsCardBoost() const { return _type == Type::CardBoost; }
    framework::BaseModel* TargetModel() const { return _target; }
    // Card boosts only: the multiplier the cards' bonuses come to.
    void SetCardK(float k);
    std::string ToString() const;

    engine::Event<State> StateChangedEvent;
    engine::Event<> FinishedEvent;

    // Stored form: _state, _leftDuration, _id, _counter, _targetType, _targetId, _type.
    engine::Json ToJson() const;
    static std::unique_ptr<Boost> FromJson(const engine::Json& j);

private:
    State _state = State::None;
    float _leftDuration = 0.0f;
    int _id = -1;
    int _counter = 1;
    Target _targetType = Target::None;
    int _targetId = -1;
    Type _type = Type::Common;
    mutable const BoostConfig* _config = nullptr;
    std::optional<BoostConfig> _ownConfig;
    framework::BaseModel* _target = nullptr;
};

}  // namespace game

template <>
struct framework::EnumMembers<game::Boost::State> {
    using E = game::Boost::State;
    static constexpr std::array<EnumMember<E>, 3> list{
        {{E::None, "None"}, {E::Active, "Active"}, {E::Finished, "Finished"}}};
};
template <>
struct framework::EnumMembers<game::Boost::Target> {
    using E = game::Boost::Target;
    static constexpr std::array<EnumMember<E>, 4> list{
        {{E::None, "None"}, {E::Building, "Building"}, {E::Hub, "Hub"}, {E::AllBuildings, "AllBuildings"}}};
};
