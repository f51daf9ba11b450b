/*
 * Owns the running boosts and tells listeners whenever one starts, stacks or ends. Starting a
 * boost that already runs on the target upgrades it; otherwise a new one is built from the
 * balance, so Start must have fetched the balance and the target models first. Time reaches the
 * boosts by three ways: Update for a frame, QuietSteps with SkipSteps for many equal steps, and
 * CalculateOffline for one long stretch. Changes go through a version counter, and boosted
 * parameters are recomputed from all boosts that affect them, not adjusted by the one that
 * changed.
 */
#include "game/meta/BoostsModel.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/model/Models.h"
#include "framework/tools/SingletonAsset.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/numbers/IModelWithParam.h"
#include "game/numbers/RepeatedSum.h"

namespace game {

using framework::Models;

namespace {

// The active boosts that affect one parameter of one model, read in place: nothing is allocated.
class AffectingBoosts {
public:
    using List = std::vector<std::unique_ptr<Boost>>;
    AffectingBoosts(const List& all, GameParamType type, const framework::BaseModel* model)
        : _all(all), _type(type), _model(model) {}

    class Iterator {
    public:
        // Skips at once, so that begin() already stands on an affecting boost, or equals end()
        // when there is none.
        Iterator(const AffectingBoosts& range, List::const_iterator at) : _range(range), _at(at) { Skip(); }
        const std::unique_ptr<Boost>& operator*() const { return *_at; }
        Iterator& operator++() {
            ++_at;
            Skip();
            return *this;
        }
        bool operator==(const Iterator& other) const { return _at == other._at; }

    private:
        // The end test comes first because the end position must not be dereferenced. Iterators
        // into the list break when it grows or shrinks, so no boost may be added or removed during
        // a walk.
        void Skip() {
            while (_at != _range._all.end() && !(*_at)->IsAffectingOn(_range._type, _range._model)) ++_at;
        }
        const AffectingBoosts& _range;
        List::const_iterator _at;
    };

    Iterator begin() const { return Iterator(*this, _all.begin()); }
    Iterator end() const { return Iterator(*this, _all.end()); }

private:
    const List& _all;
    GameParamType _type;
    const framework::BaseModel* _model;
};

}  // namespace

framework::BaseModel* BoostsModel::Start() {
    _balance = framework::SingletonAsset<GameBalance>::Instance();
    _game = Models::Get<GameModel>();
    _buildings = Models::Get<BuildingsContainer>();
    // Walked by index, since a listener may start a boost and make the vector reallocate. Boosts
    // added that way are announced again here.
    for (std::size_t i = 0; i < _activeBoosts.size(); ++i) Announce(_activeBoosts[i].get());
    return framework::BaseModel::Start();
}

void BoostsModel::Update(float deltaTime) {
    // Each boost advances once, also when an earlier one is removed in this frame. The list's storage is
    // kept: a catch-up runs this at every ordinary step.
    std::vector<Boost*>& boosts = _updating;
    boosts.clear();
    // The loop below runs over plain pointers because removal shifts the list. A boost started by
    // a listener meanwhile is not in this copy and first counts down in the next frame.
    for (auto& b : _activeBoosts) boosts.push_back(b.get());
    for (Boost* b : boosts) {
        if (b->IsActive()) b->Update(deltaTime);
        // Also clears out a boost that was already finished before this frame, for instance one
        // read from a save.
        if (b->IsFinished()) RemoveAndAnnounce(b);
    }
    framework::BaseModel::Update(deltaTime);
}

long long BoostsModel::QuietSteps(float step, long long limit) const {
    long long quiet = limit;
    for (const auto& b : _activeBoosts) {
        // A boost that is not active allows no skipping, so the next step goes through Update,
        // which removes finished ones.
        if (!b->IsActive()) return 0;
        if (!(b->LeftDuration() > 0)) continue;
        // The time left falls by step each time; negated it rises, rounded as the single steps round.
        quiet = std::min(quiet, repeated::CountBelow(-b->LeftDuration(), step, 0.0f, quiet));
        if (quiet == 0) return 0;
    }
    return quiet;
}

void BoostsModel::SkipSteps(long long steps, float step) {
    // Nothing is removed here. Steps should stay within what QuietSteps returned; a boost that
    // ended here would remain in the list until the next Update.
    for (auto& b : _activeBoosts) b->UpdateRepeated(step, steps);
}

void BoostsModel::Announce(Boost* boost) {
    // Raised before the event, so a listener that notes the version while recomputing notes the
    // new one.
    ++_version;
    BoostStateChangedEvent.Raise(boost);
}

void BoostsModel::RemoveAndAnnounce(Boost* boost) {
    auto it = std::find_if(_activeBoosts.begin(), _activeBoosts.end(),
                           [boost](const std::unique_ptr<Boost>& b) { return b.get() == boost; });
    // A boost no longer in the list is ignored without an announcement, which makes a repeated
    // removal harmless.
    if (it == _activeBoosts.end()) return;
    // Kept alive through the announcement: listeners read it.
    std::unique_ptr<Boost> owned = std::move(*it);
    // Erased before announcing, so listeners that recompute their values no longer find the ended
    // boost among the active ones.
    _activeBoosts.erase(it);
    Announce(owned.get());
}

Boost* BoostsModel::GetBoost(int boostId, const framework::BaseModel* target) const {
    // A null target accepts a boost on any target, and the first active match in starting order
    // wins.
    for (const auto& b : _activeBoosts)
        if (b->IsActive() && b->Id() == boostId && (!target || b->TargetModel() == target)) return b.get();
    return nullptr;
}

int BoostsModel::GetBoostCount(int boostId, const framework::BaseModel* target) const {
    const Boost* b = GetBoost(boostId, target);
    return b ? b->Count() : 0;
}

bool BoostsModel::IsBoostCap(int boostId, const framework::BaseModel* target) const {
    const Boost* b = GetBoost(boostId, target);
    return b && b->Config() && b->Count() >= b->Config()->MaxCount;
}

float BoostsModel::GetLeftBoostDuration(int boostId, const framework::BaseModel*) const {
    const Boost* b = GetBoost(boostId, nullptr);
    return b ? b->LeftDuration() : -1.0f;
}

double BoostsModel::GetNewBoostDuration(int boostId, const framework::BaseModel* target) const {
    // For a running boost this is the length the next stack brings, without the time still left
    // that Upgrade may add to it.
    if (const Boost* b = GetBoost(boostId, target)) return b->GetNextUpgradeDuration();
    const BoostConfig* c = _balance ? _balance->GetBoostConfig(boostId) : nullptr;
    return c ? c->Duration : 0.0;
}

framework::BaseModel* BoostsModel::GlobalTarget(const BoostConfig& config) const {
    // The game model takes the boost when it has the parameter; anything else falls to the
    // buildings as a whole, which then affects each building.
    if (_game && _game->HasParam(config.Param)) return _game;
    return _buildings;
}

Boost* BoostsModel::RunBoost(int boostId) {
    const BoostConfig* c = _balance ? _balance->GetBoostConfig(boostId) : nullptr;
    if (!c) {
        engine::Log::Error("There is no boost config with id {}", boostId);
        return nullptr;
    }
    if (!c->IsGlobal) {
        engine::Log::Warning("Boost {} is not global and needs a target", boostId);
        return nullptr;
    }
    return RunBoost(boostId, GlobalTarget(*c));
}

Boost* BoostsModel::RunBoost(int boostId, framework::BaseModel* target) {
    if (Boost* existing = GetBoost(boostId, target)) {
        // Stacking does not look at MaxCount. Callers that respect the cap ask IsBoostCap
        // beforehand.
        existing->Upgrade();
        Announce(existing);
        return existing;
    }
    const BoostConfig* c = _balance ? _balance->GetBoostConfig(boostId) : nullptr;
    if (!c) {
        engine::Log::Error("There is no boost config with id {}", boostId);
        return nullptr;
    }
    auto boost = std::make_unique<Boost>(*c);
    boost->SetTarget(target);
    Boost* raw = boost.get();
    _activeBoosts.push_back(std::move(boost));
    Announce(raw);
    return raw;
}

Boost* BoostsModel::RunCardBoost(GameParamType paramType) {
    // Adds a boost without looking for a running one of the same kind. GetCardBoost tells whether
    // there is one already.
    auto boost = Boost::MakeCardBoost(paramType);
    boost->SetTarget(GlobalTarget(*boost->Config()));
    Boost* raw = boost.get();
    _activeBoosts.push_back(std::move(boost));
    Announce(raw);
    return raw;
}

Boost* BoostsModel::GetCardBoost(GameParamType paramType) const {
    return GetBoost(Boost::CARD_BOOST_ID + static_cast<int>(paramType), nullptr);
}

void BoostsModel::OnCardBonusesChanged() {
    // Gathered first, because listeners run during the announcements and may change the list being
    // walked.
    std::vector<Boost*> cards;
    for (auto& b : _activeBoosts)
        if (b->IsCardBoost()) cards.push_back(b.get());
    for (Boost* b : cards) Announce(b);
}

std::vector<Boost*> BoostsModel::GetBoostsAffectingOn(GameParamType paramType, const framework::BaseModel* model) const {
    std::vector<Boost*> out;
    for (const auto& b : _activeBoosts)
        if (b->IsAffectingOn(paramType, model)) out.push_back(b.get());
    return out;
}

void BoostsModel::UpdateBoostedParam(framework::BaseModel* model, const Boost& boost) {
    auto* withParams = dynamic_cast<IModelWithParam*>(model);
    const BoostConfig* c = boost.Config();
    if (!withParams || !c) return;
    // The parameter is requested with creation on, so a model that did not hold it yet can get it
    // from its first boost.
    GameParam* param = withParams->GetParam(c->Param, true);
    if (!param) return;
    // The whole set is handed over, so the same call serves a start, a stack and an end: after an
    // end the set simply lacks that boost.
    param->UpdateBoostedValue(GetBoostsAffectingOn(c->Param, model));
}

void BoostsModel::UpdateAllBoostedParams(framework::BaseModel* model) {
    auto* withParams = dynamic_cast<IModelWithParam*>(model);
    if (!withParams) return;
    // Runs at every state change of a building: the parameters are walked in place and the boosts filtered
    // as they are read, so nothing is allocated. Parameters made by a listener meanwhile are not visited.
    const std::vector<std::shared_ptr<GameParam>>& params = withParams->Params();
    const std::size_t count = params.size();
    for (std::size_t i = 0; i < count && i < params.size(); ++i) {
        GameParam* param = params[i].get();
        if (!param) continue;
        const GameParamType type = param->Type();
        const AffectingBoosts boosts(_activeBoosts, type, model);
        // Untouched parameters keep their factor; a factor left by a finished boost goes back to 1.
        if (boosts.begin() == boosts.end() && param->BoostK() == 1.0) continue;
        param->UpdateBoostedValue(boosts);
    }
}

void BoostsModel::CalculateOffline(double seconds) {
    // Stack counts may change here without an announcement.
    ++_version;
    std::vector<Boost*> finished;
    for (auto& b : _activeBoosts) {
        // For id 2 the stack count is derived from the time left before the absence is subtracted:
        // 1800 seconds are 30 minutes and give 2 stacks. From 120 minutes up the count stays as it
        // was.
        if (b->Id() == 2 && b->LeftDuration() > 0) {
            const double m = b->LeftDuration() / 60.0;
            if (m < 15) b->SetCount(1);
            else if (m < 40) b->SetCount(2);
            else if (m < 75) b->SetCount(3);
            else if (m < 120) b->SetCount(4);
        }
        b->Update(static_cast<float>(seconds));
        if (b->IsFinished()) finished.push_back(b.get());
    }
    // Removal waits until the loop is over, because erasing would invalidate its iterator.
    for (Boost* b : finished) RemoveAndAnnounce(b);
}

void BoostsModel::CopyFrom(const BoostsModel& source) {
    // The live card boosts stay: they carry the cards' bonuses and are never taken from a save.
    for (std::size_t i = _activeBoosts.size(); i-- > 0;)
        if (!_activeBoosts[i]->IsCardBoost()) RemoveAndAnnounce(_activeBoosts[i].get());
    for (const auto& b : source._activeBoosts) {
        // Card boosts are made anew at every start; a stored boost that no longer runs has nothing to give.
        if (b->IsCardBoost() || !b->IsActive()) continue;
        // The JSON round trip yields a separate boost without the source's listeners, target
        // pointer or cached config.
        auto copy = Boost::FromJson(b->ToJson());
        if (!copy->Config()) {
            // A stored boost whose config left the balance cannot say what it multiplies.
            engine::Log::Warning("There is no boost config with id {}", copy->Id());
            continue;
        }
        copy->RestoreTargetLinks();
        _activeBoosts.push_back(std::move(copy));
    }
    // The copied boosts are not announced one by one; the new version is what marks values
    // computed earlier as stale. Start announces those present when it runs.
    ++_version;
}

engine::Json BoostsModel::ToJson() const {
    engine::Json list = engine::Json::array();
    for (const auto& b : _activeBoosts) list.push_back(b->ToJson());
    engine::Json j;
    j["_activeBoosts"] = std::move(list);
    return j;
}

std::unique_ptr<BoostsModel> BoostsModel::FromJson(const engine::Json& j) {
    auto model = std::make_unique<BoostsModel>();
    if (auto it = j.find("_activeBoosts"); it != j.end() && it->is_array())
        for (const auto& bj : *it)
            if (bj.is_object()) model->_activeBoosts.push_back(Boost::FromJson(bj));
    return model;
}

}  // namespace game
