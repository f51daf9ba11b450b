/*
 * Counts down, stacks, applies and stores one multiplier. A boost takes its numbers from its own
 * config copy or from the balance entry of its id, and SetTarget sorts the given model into a
 * target kind that the affecting checks later compare against. Time left above zero is a countdown
 * that ends in Finished, while zero or less means endless. The target pointer is not stored, so a
 * boost read from JSON needs RestoreTargetLinks once the models are registered.
 */
#include "game/meta/Boost.h"

#include "engine/Json.h"
#include "game/numbers/RepeatedSum.h"

#include "engine/Log.h"
#include "framework/model/Models.h"
#include "framework/tools/SingletonAsset.h"
#include "framework/tools/TypeName.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/numbers/BigNumber.h"

namespace game {

Boost::Boost(const BoostConfig& config)
    : _state(State::Active), _leftDuration(config.Duration > 0 ? config.Duration : -1.0f), _id(config.Id),
      _config(&config) {}

std::unique_ptr<Boost> Boost::MakeCardBoost(GameParamType type) {
    // A card boost carries its config inside itself, so Config() answers without the balance. Time
    // left 0 keeps Update from ever counting it down.
    auto boost = std::make_unique<Boost>();
    boost->_id = CARD_BOOST_ID + static_cast<int>(type);
    boost->_type = Type::CardBoost;
    boost->_state = State::Active;
    boost->_leftDuration = 0.0f;
    BoostConfig own;
    own.Id = boost->_id;
    own.Param = type;
    own.K = 1.0f;
    own.IsGlobal = true;
    boost->_ownConfig = own;
    return boost;
}

const BoostConfig* Boost::Config() const {
    if (_ownConfig) return &*_ownConfig;
    // Looked up at first need and then cached. While the balance or the entry is absent the result
    // stays null, and the next call tries again.
    if (!_config)
        if (const GameBalance* balance = framework::SingletonAsset<GameBalance>::Instance())
            _config = balance->GetBoostConfig(_id);
    return _config;
}

void Boost::SetCardK(float k) {
    if (_ownConfig) _ownConfig->K = k;
}

Boost* Boost::SetTarget(framework::BaseModel* model) {
    // A target is set once. The second attempt leaves the old one in place, whereas a null model
    // leaves the boost open for a later call.
    if (_target) {
        engine::Log::Error("{} already has target {}", ToString(),
                           model ? framework::TypeName(typeid(*model)) : std::string("none"));
        return nullptr;
    }
    _target = model;
    _targetId = -1;
    if (!model) {
        _targetType = Target::None;
    } else if (dynamic_cast<BuildingsContainer*>(model)) {
        _targetType = Target::AllBuildings;
    } else if (auto* building = dynamic_cast<BuildingModel*>(model)) {
        _targetType = Target::Building;
        _targetId = building->Id();
    } else if (dynamic_cast<GameModel*>(model)) {
        _targetType = Target::Hub;
    } else {
        _targetType = Target::None;
    }
    return this;
}

void Boost::Update(float deltaTime) {
    // Endless boosts leave here, whether they hold 0 or -1, and so does one that has already run
    // out: the events are raised once.
    if (!(_leftDuration > 0)) return;
    _leftDuration -= deltaTime;
    if (_leftDuration <= 0) {
        // The state is written before the events, so a listener that asks IsAffectingOn already
        // gets false.
        _state = State::Finished;
        StateChangedEvent.Raise(State::Finished);
        FinishedEvent.Raise();
    }
}

void Boost::UpdateRepeated(float deltaTime, long long steps) {
    if (!(_leftDuration > 0) || steps <= 0) return;
    // The steps that leave time in closed form; one that would end it runs on its own, and ends it.
    const long long leaving = repeated::CountBelow(-_leftDuration, deltaTime, 0.0f, steps);
    _leftDuration = repeated::Sum(_leftDuration, -deltaTime, leaving);
    // With 10 left, a delta of 3 and 5 steps, three steps leave 1; this call then takes it to -2
    // and raises the events, and the fifth step is dropped.
    if (leaving < steps) Update(deltaTime);
}

double Boost::GetNextUpgradeDuration() const {
    const BoostConfig* c = Config();
    if (!c || c->Duration == 0) return 0.0;
    // Grows with the stacks already held: a Duration of 60 and a delta of 30 give 90 at one stack
    // and 120 at two.
    return static_cast<double>(c->Duration) + static_cast<double>(_counter) * c->NextDurationDelta;
}

void Boost::Upgrade() {
    const BoostConfig* c = Config();
    // Read before the counter rises, because the length depends on the stacks held so far.
    const double next = GetNextUpgradeDuration();
    if (_leftDuration > 0 && c && c->IncludePrevDuration)
        _leftDuration = static_cast<float>(_leftDuration + next);
    else
        _leftDuration = static_cast<float>(next);
    // An endless boost stays endless when stacked.
    if (c && c->Duration <= 0 && !IsCardBoost()) _leftDuration = -1.0f;
    _counter += 1;
}

double Boost::GetBoostedValue(double value) const {
    if (_state != State::Active) return value;
    const BoostConfig* c = Config();
    const double k = c ? c->K : 1.0;
    // Stacks multiply linearly, not as powers: K 2 with three stacks turns 10 into 60.
    return k * value * _counter;
}

bool Boost::IsAffectingOn(GameParamType paramType, const framework::BaseModel* model) const {
    const BoostConfig* c = Config();
    return c && c->Param == paramType && IsAffectingOn(model);
}

bool Boost::IsAffectingOn(const framework::BaseModel* model) const {
    if (!model || _state != State::Active) return false;
    // Buildings are matched by stored id rather than by pointer, so the answer does not depend on
    // the target link being restored.
    if (auto* building = dynamic_cast<const BuildingModel*>(model))
        return _targetType == Target::AllBuildings || (_targetType == Target::Building && _targetId == building->Id());
    if (dynamic_cast<const GameModel*>(model)) return _targetType == Target::Hub;
    return false;
}

void Boost::RestoreTargetLinks() {
    // GetBoost compares target pointers, so without this a loaded boost would not be found by its
    // target and would be started a second time instead of stacked.
    switch (_targetType) {
    case Target::AllBuildings: _target = framework::Models::Get<BuildingsContainer>(); break;
    case Target::Hub: _target = framework::Models::Get<GameModel>(); break;
    case Target::Building:
        if (auto* buildings = framework::Models::Get<BuildingsContainer>()) _target = buildings->GetBuilding(_targetId);
        break;
    default: break;
    }
}

std::string Boost::ToString() const {
    const BoostConfig* c = Config();
    return framework::EnumTools::Name(c ? c->Param : GameParamType::None) + " boost";
}

engine::Json Boost::ToJson() const {
    engine::Json j;
    j["_state"] = static_cast<int>(_state);
    j["_leftDuration"] = _leftDuration;
    j["_id"] = _id;
    j["_counter"] = _counter;
    j["_targetType"] = static_cast<int>(_targetType);
    j["_targetId"] = _targetId;
    j["_type"] = static_cast<int>(_type);
    return j;
}

std::unique_ptr<Boost> Boost::FromJson(const engine::Json& j) {
    auto b = std::make_unique<Boost>();
    int state = 0, target = 0, type = 0;
    // A number outside the enum leaves the default None, which is neither active nor finished, so
    // such a boost affects nothing.
    if (json_read::Integer(j, "_state", state) && framework::EnumTools::IsDefined<State>(state))
        b->_state = static_cast<State>(state);
    json_read::Number(j, "_leftDuration", b->_leftDuration);
    json_read::Integer(j, "_id", b->_id);
    json_read::Integer(j, "_counter", b->_counter);
    if (json_read::Integer(j, "_targetType", target) && framework::EnumTools::IsDefined<Target>(target))
        b->_targetType = static_cast<Target>(target);
    json_read::Integer(j, "_targetId", b->_targetId);
    if (json_read::Integer(j, "_type", type) && (type == 0 || type == 1)) b->_type = static_cast<Type>(type);
    return b;
}

}  // namespace game
