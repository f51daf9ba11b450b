/*
 * Keeps parameters and progresses in lists searched by kind, and runs postponed actions on update.
 * Init fetches the balance, and Start then uses it to recompute parameter values from their
 * levels. Saving goes through WriteBaseJson; loading fills a model with ReadBaseJson, and
 * CopyBaseFrom carries its state into another one.
 */
#include "game/core/GameModelBase.h"

#include "engine/Json.h"
#include "framework/tools/SingletonAsset.h"

namespace game {

framework::BaseModel* GameModelBase::Init() {
    framework::BaseModel::Init();
    Balance = framework::SingletonAsset<GameBalance>::Instance();
    return this;
}

framework::BaseModel* GameModelBase::Start() {
    for (auto& p : _params) UpdateParamValue(*p);
    return framework::BaseModel::Start();
}

void GameModelBase::Update(float /*deltaTime*/) {
    // Each action leaves the queue before it runs, so it may postpone others. Those run in this
    // same loop, which ends only when the queue is empty; an action that always postpones itself
    // again would never let it finish.
    while (!_actionsQueue.empty()) {
        auto action = std::move(_actionsQueue.front());
        _actionsQueue.pop_front();
        if (action) action();
    }
}

std::shared_ptr<GameParam> GameModelBase::CreateParam(GameParamType type, double baseValue, bool updateParamValue) {
    auto param = std::make_shared<GameParam>(type, baseValue);
    _params.push_back(param);
    if (updateParamValue) UpdateParamValue(*param);
    GameParam* raw = param.get();
    // The handler captures a raw pointer because a shared one, held by the parameter's own event,
    // would keep the parameter alive forever. Only parameters made here follow their level this
    // way.
    param->LevelChanged.Subscribe([this, raw] { UpdateParamValue(*raw); });
    return param;
}

void GameModelBase::UpdateParamValue(GameParam& param) {
    // Without a balance, or a curve for this kind, the parameter keeps the value it has.
    if (!Balance) return;
    if (const Progression* curve = Balance->GetProgression(param.Type()))
        param.SetValue(curve->GetValue(param.Level(), false));
}

GameParam* GameModelBase::GetParam(GameParamType type, bool createIfNotExists) {
    if (GameParam* found = _found.Get(type)) return found;
    for (auto& p : _params)
        if (p->Type() == type) return _found.Keep(p.get());
    if (!createIfNotExists) return nullptr;
    _params.push_back(std::make_shared<GameParam>(type, 0.0));
    return _found.Keep(_params.back().get());
}

const GameParam* GameModelBase::LookUpParam(GameParamType type) const {
    for (const auto& p : _params)
        if (p->Type() == type) return _found.Keep(p.get());
    return nullptr;
}

std::vector<GameParamType> GameModelBase::GetCurrentParams() const {
    std::vector<GameParamType> out;
    out.reserve(_params.size());
    for (const auto& p : _params) out.push_back(p->Type());
    return out;
}

GameProgress* GameModelBase::CreateProgress(GameParamType type, std::shared_ptr<BigNumber> target, bool looped) {
    _progresses.push_back(std::make_unique<GameProgress>(type, std::move(target), looped));
    // The list holds pointers, so this address stays valid when the list grows.
    return _progresses.back().get();
}

GameProgress* GameModelBase::GetProgress(GameParamType type) const {
    for (const auto& p : _progresses)
        if (p->Type() == type) return p.get();
    return nullptr;
}

void GameModelBase::CopyBaseFrom(const GameModelBase& source) {
    _level = source._level;
    for (const auto& sp : source._params) GetParam(sp->Type(), true)->CopyFrom(*sp);
    // A progress missing here is skipped, whereas a missing parameter is created above.
    for (const auto& sp : source._progresses)
        if (GameProgress* own = GetProgress(sp->Type())) own->CopyFrom(*sp);
    // Flags come from the source's stored integer, so a live source needs OnBeforeSerialize first
    // to bring it up to date.
    Flags.CopyFrom(source._serializedFlags);
}

void GameModelBase::WriteBaseJson(engine::Json& j) const {
    j["_level"] = _level;
    j["_serializedFlags"] = _serializedFlags;
    engine::Json params = engine::Json::array();
    for (const auto& p : _params) params.push_back(*p);
    j["_params"] = params;
    engine::Json progresses = engine::Json::array();
    for (const auto& p : _progresses) progresses.push_back(*p);
    j["_progresses"] = progresses;
}

void GameModelBase::ReadBaseJson(const engine::Json& j) {
    json_read::Integer(j, "_level", _level);
    json_read::Integer(j, "_serializedFlags", _serializedFlags);
    if (auto it = j.find("_params"); it != j.end() && it->is_array()) {
        for (const auto& pj : *it) {
            int type = 0;
            json_read::Integer(pj, "_type", type);
            auto p = std::make_shared<GameParam>(static_cast<GameParamType>(type));
            from_json(pj, *p);
            // Entries are appended without a search for the same kind, and lookups return the
            // first match, so this expects empty lists.
            _params.push_back(std::move(p));
        }
    }
    if (auto it = j.find("_progresses"); it != j.end() && it->is_array())
        for (const auto& pj : *it) _progresses.push_back(GameProgress::FromJson(pj));
}

}  // namespace game
