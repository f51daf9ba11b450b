#include "game/units/UnitsContainer.h"

#include "engine/JsonText.h"

#include <algorithm>
#include <functional>

#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/MainGame.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/CardsModel.h"
#include "game/units/MovementComponent.h"
#include "game/views/UnitView.h"

namespace game {

framework::BaseModel* UnitsContainer::Start() {
    _buildings = framework::Models::Get<BuildingsContainer>();
    FindSpawnNode();
    if (auto* boosts = framework::Models::Get<BoostsModel>(); boosts && !_boostsHandle)
        _boostsHandle = boosts->BoostStateChangedEvent.Subscribe(
            [this](Boost* b) { if (b) OnBoostStateChanged(b->Id(), !b->IsActive()); });
    return ModelsContainer::Start();
}

Node* UnitsContainer::FindSpawnNode() {
    if (!_buildings) _buildings = framework::Models::Get<BuildingsContainer>();
    if (!_spawnNode && _buildings)
        if (BuildingModel* hub = _buildings->GetBuilding(0)) _spawnNode = hub->GetSpawnNode();
    return _spawnNode;
}

UnitsContainer::~UnitsContainer() = default;

void UnitsContainer::Update(float deltaTime) {
    FreeRemoved();
    if (Paused) return;
    // A walk over a copy: units spawned meanwhile start next frame, units removed meanwhile are skipped.
    // The copy's storage is kept: the catch-up runs this hundreds of thousands of times.
    _updating.assign(All.begin(), All.end());
    for (UnitModel* unit : _updating)
        if (_removed.empty() || std::find(_removed.begin(), _removed.end(), unit) == _removed.end())
            unit->Update(deltaTime);
}

bool UnitsContainer::OnlyWanderers() const {
    for (const UnitModel* unit : All) {
        const MovementComponent* movement = unit->Movement();
        if (unit->BuildingId() > 0 || !movement || movement->Building()) return false;
    }
    return true;
}

long long UnitsContainer::QuietSteps(float /*step*/, long long limit) const {
    if (!_removed.empty()) return 0;
    if (Paused) return limit;
    // Marauders that only wander the streets touch nothing outside themselves but the shared random draws
    // at the nodes they reach. One sent to a building is not quiet.
    return OnlyWanderers() ? limit : 0;
}

void UnitsContainer::SkipSteps(long long steps, float step) {
    if (Paused || steps <= 0) return;
    Walk(steps, step);
}

void UnitsContainer::Walk(long long steps, float step) {
    // Each marauder walks in closed form up to the step that reaches a node (or runs a countdown); that step
    // runs as an ordinary update. The steps that do something are taken in the order of the single steps:
    // earliest first and, within one step, in list order, as the per-step walk over the list takes them.
    _due.clear();
    _walked.assign(All.size(), 0);
    // A walk over a copy, as in Update; the list does not change meanwhile (nobody spawns or sends marauders).
    _updating.assign(All.begin(), All.end());
    const std::vector<UnitModel*>& units = _updating;
    auto walkOn = [&](std::size_t i) {
        MovementComponent* movement = units[i]->Movement();
        long long& walked = _walked[i];
        walked += movement ? movement->MoveQuietly(steps - walked, step) : steps - walked;
        if (walked < steps) {
            _due.push_back(Due{walked + 1, i});
            std::push_heap(_due.begin(), _due.end(), std::greater<Due>());
        }
    };
    for (std::size_t i = 0; i < units.size(); ++i) walkOn(i);
    while (!_due.empty()) {
        std::pop_heap(_due.begin(), _due.end(), std::greater<Due>());
        const Due due = _due.back();
        _due.pop_back();
        units[due.index]->Update(step);
        _walked[due.index] = due.step;
        walkOn(due.index);
    }
}

void UnitsContainer::FreeRemoved() {
    for (UnitModel* unit : _removed) Release(unit);
    _removed.clear();
}

UnitModel* UnitsContainer::SpawnUnit(CardData* card) {
    UnitModel* unit = Create(true);
    unit->SetData(card);
    unit->SpawnView(MainGame::RootUnit());
    unit->PlaceAtNode(FindSpawnNode());
    unit->Start();
    return unit;
}

UnitModel* UnitsContainer::RemoveUnit(UnitModel* unit) {
    auto it = std::find(All.begin(), All.end(), unit);
    if (!unit || it == All.end()) return nullptr;
    unit->DestroyView();
    All.erase(it);
    _removed.push_back(unit);
    return unit;
}

std::vector<UnitModel*> UnitsContainer::GetFreeUnits() const {
    return Where([](const UnitModel* u) { return u->Flags().Value() == UnitFlag::Walking; });
}

void UnitsContainer::Foreach(const std::function<void(UnitModel*)>& action) const {
    for (UnitModel* unit : All) action(unit);
}

void UnitsContainer::OnBoostStateChanged(int boostId, bool finished) {
    if (boostId != SPRINT_BOOST_ID) return;
    for (UnitModel* unit : All) {
        if (unit->BuildingId() <= 0) continue;
        if (finished)
            unit->Flags().Clear(UnitFlag::Sprint);
        else
            unit->Flags().Set(UnitFlag::Sprint);
    }
}

engine::Json UnitsContainer::ToJson() const {
    engine::Json all = engine::Json::array();
    for (const UnitModel* unit : All) all.push_back(unit->ToJson());
    engine::Json j;
    j["All"] = std::move(all);
    return j;
}

bool UnitsContainer::WriteText(std::string& out) const {
    engine::JsonText text(out);
    text.BeginObject().Key("All").BeginArray();
    for (const UnitModel* unit : All) unit->WriteText(text);
    text.EndArray().EndObject();
    return !text.WroteNonFinite();
}

std::vector<std::unique_ptr<UnitModel>> UnitsContainer::FromJson(const engine::Json& j, const std::string& source) {
    std::vector<std::unique_ptr<UnitModel>> out;
    auto all = j.is_object() ? j.find("All") : j.end();
    if (!j.is_object() || all == j.end() || !all->is_array()) {
        engine::Log::Error("{}: /All: missing or not an array; no units are restored", source);
        return out;
    }
    for (std::size_t i = 0; i < all->size(); ++i) {
        std::string error;
        if (auto unit = UnitModel::FromJson((*all)[i], error))
            out.push_back(std::move(unit));
        else
            engine::Log::Error("{}: /All/{}{}{}; the unit is dropped", source, i, error.rfind('/', 0) == 0 ? "" : ": ",
                               error);
    }
    return out;
}

void UnitsContainer::CopyFrom(const std::vector<std::unique_ptr<UnitModel>>& source) {
    CardsModel* cards = framework::Models::Get<CardsModel>();
    for (const auto& stored : source) {
        CardData* card = cards ? cards->FindCard(stored->Id()) : nullptr;
        // A unit whose card no longer exists is dropped.
        if (!card) continue;
        Create(true)->CopyFrom(*stored, card);
    }
}

}  // namespace game
