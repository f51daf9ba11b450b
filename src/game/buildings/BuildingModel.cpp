/*
 * Runs one building from offer to income. The state goes from WaitingForPreviousBuilt through
 * NotBuilt and WaitingForMarauders to NewCycle, which then alternates with WaitingForMoneyPickup;
 * completion events of the progresses drive the later steps. Parameters are recomputed from the
 * balance whenever the level changes, and the boosts model adjusts them. Init creates the
 * parameters, SetView supplies the type and Start needs both, so they run in that order. The last
 * part handles time spent away, skipped steps and saving.
 */
#include "game/buildings/BuildingModel.h"

#include "engine/JsonText.h"

#include <cmath>

#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/tools/SingletonAsset.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModel.h"
#include "game/core/GameSave.h"
#include "game/catchup/CatchUp.h"
#include "game/core/MathModel.h"
#include "game/core/PlayerMessages.h"
#include "engine/Camera.h"
#include "framework/ui/GameUI.h"
#include "game/core/GameSounds.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/ResourceBubbles.h"
#include "game/meta/BadgesModel.h"
#include "game/meta/BoostsModel.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "game/views/GameVfx.h"

// Compiles the template's members here, where BuildingView is a complete type.
template class framework::ModelWithView<game::BuildingView>;

namespace game {

using framework::AppEventsProvider;
using T = GameParamType;
using S = BuildingState;

namespace {
// Whole cycles in a span, in single precision; none for a cycle of no length.
int CyclesIn(double time, double delay) {
    // Written as a negation so that NaN is turned away too. For example, 100 seconds with a delay
    // of 30 give floor(3.33) = 3 cycles.
    if (!(delay > 0)) return 0;
    const float cycles = std::floor(static_cast<float>(time) / static_cast<float>(delay));
    return std::isfinite(cycles) ? static_cast<int>(cycles) : 0;
}
}  // namespace

BuildingModel::BuildingModel() = default;
BuildingModel::~BuildingModel() = default;

framework::BaseModel* BuildingModel::Init() {
    _balance = framework::SingletonAsset<GameBalance>::Instance();
    if (_id >= 0) {
        _config = _balance ? _balance->GetBuildingConfig(_id) : nullptr;
        CreateParameters();
        // Building 0 sends out marauders, building 1 is on offer from the start, and the others
        // wait for the one before them.
        SetState(_id == 0 ? S::SpawnMarauder : (_id == 1 ? S::NotBuilt : S::WaitingForPreviousBuilt));
    }
    return framework::BaseModel::Init();
}

// Must run once per model, as a second call would append another set. The hub gets no parameters
// or progresses, so code that can run for it has to test the progress pointers.
void BuildingModel::CreateParameters() {
    if (IsHub()) return;
    for (T type : {T::BuildingLevel, T::BuildingPrice, T::BuildingUpgradePrice, T::BuildingIncome, T::GainedSoft,
                   T::UpgradedByAdLocked, T::AutoCollectCost, T::BuildingCycleDelay, T::AutoCollect,
                   T::BuildingStrength})
        _params.push_back(std::make_shared<GameParam>(type, 0.0));
    // Hands over the parameter's own shared number, whereas the boost level below gets a separate
    // one. It works only after the loop above has filled _params.
    auto paramOf = [this](T type) {
        for (auto& p : _params)
            if (p->Type() == type) return std::static_pointer_cast<BigNumber>(p);
        return std::shared_ptr<BigNumber>();
    };
    _progresses.push_back(std::make_unique<GameProgress>(T::BuildingStrength, paramOf(T::BuildingStrength), false));
    _progresses.push_back(
        std::make_unique<GameProgress>(T::BuildingBoostLevel, std::make_shared<BigNumber>(BOOST_LEVEL_STEP), true));
    _progresses.push_back(std::make_unique<GameProgress>(T::BuildingCycleDelay, paramOf(T::BuildingCycleDelay), true));
    // The indexes follow the order of the pushes above. The raw pointers stay valid when the
    // vector grows, because it holds unique_ptrs.
    _requiredMarauders = _progresses[0].get();
    _requiredBoostLevel = _progresses[1].get();
    _cycle = _progresses[2].get();
    _requiredMarauders->CompletedEvent.Subscribe([this] { OnMarauderCompleted(); });
    _requiredBoostLevel->CompletedEvent.Subscribe([this] { OnBoostLevelCap(); });
    _cycle->CompletedEvent.Subscribe([this] { OnCycleCompleted(); });
}

framework::ModelWithView<BuildingView>* BuildingModel::SetView(BuildingView* view) {
    // Start gives up while the type is None, so a view has to be set first.
    if (view) _type = view->Type();
    return ModelWithView::SetView(view);
}

framework::BaseModel* BuildingModel::Start() {
    if (_type == BuildingType::None || !View()) return this;
    _game = framework::Models::Get<GameModel>();
    _buildings = framework::Models::Get<BuildingsContainer>();
    _boosts = framework::Models::Get<BoostsModel>();
    // The handle test prevents a second subscription when Start runs again.
    if (_boosts && !_boostsHandle)
        _boostsHandle = _boosts->BoostStateChangedEvent.Subscribe([this](Boost* b) { OnBoostStateChanged(b); });
    if (!IsHub()) {
        // This comes first because it sets _destructionStep, which SkipDestruction multiplies by.
        UpdateParamsValues();
        SkipDestruction();
    }
    _started = true;
    return ModelWithView::Start();
}

void BuildingModel::Update(float deltaTime) {
    if (!View()) return;
    // The cycle moves before the view, so the view's update already meets any state change that
    // its completion brought.
    if (_state == S::NewCycle && _cycle) _cycle->Change(deltaTime, true);
    View()->UpdateMe(deltaTime);
    framework::BaseModel::Update(deltaTime);
}

int BuildingModel::Level() { return OwnParam(T::BuildingLevel)->IntValue(); }

// Unlike IsUnlocked, this also covers a building that is bought but still short of marauders.
bool BuildingModel::IsRunningCycle() const {
    return _state == S::WaitingForMarauders || _state == S::WaitingForMoneyPickup || _state == S::NewCycle;
}

bool BuildingModel::IsUnlocked() const { return _state == S::WaitingForMoneyPickup || _state == S::NewCycle; }

bool BuildingModel::AutoCollectCouldBeUnlocked() {
    // Tells that the level allows buying auto-collect; AutoCollectUnlocked tells that it has been
    // bought.
    return _config && _config->GetParam(T::AutoCollectLevelMin) <= Level();
}

bool BuildingModel::AutoCollectUnlocked() const { return ParamValue(T::AutoCollect) > 0; }

void BuildingModel::SetState(BuildingState state) {
    // Setting the same state again raises no event and recounts no boosts.
    if (state == _state) return;
    _state = state;
    // Boosts announced while this building ignored them reach it now; a building that took every
    // announcement since its last recount has its boosted values current.
    if (_boosts && AppliesBoosts()) {
        if (_boostsVersion != _boosts->Version()) {
            _boosts->UpdateAllBoostedParams(this);
            _boostsVersion = _boosts->Version();
        }
    } else {
        // Zero marks the values as not current, so the next state that applies boosts recounts
        // them all.
        _boostsVersion = 0;
    }
    // Raised last, so listeners find the boosted values in place.
    StateChangedEvent.Raise(state);
}

bool BuildingModel::AppliesBoosts() const {
    // NotBuilt too: the building-price discount is for the building on offer.
    return _state == S::NotBuilt || IsRunningCycle();
}

void BuildingModel::OnBoostStateChanged(Boost* boost) {
    if (!boost || !_boosts || !AppliesBoosts()) return;
    // Current before this announcement (and no other came between): current after it.
    const bool current = _boostsVersion != 0 && _boostsVersion + 1 == _boosts->Version();
    const framework::BaseModel* target = boost->TargetModel();
    // A boost aimed at the container concerns its buildings as well.
    if (target == this || target == _buildings) _boosts->UpdateBoostedParam(this, *boost);
    // From version 4, an announcement that makes it 5 keeps the building current. If the version
    // is already 6, one was missed, and 0 asks for a full recount at the next change of state.
    _boostsVersion = current ? _boosts->Version() : 0;
}

void BuildingModel::UpdateParamsValues() {
    const int level = Level();
    for (auto& p : _params) {
        const T type = p->Type();
        // These three hold what the player has reached, not what follows from the level, so the
        // balance must not overwrite them.
        if (type == T::GainedSoft || type == T::BuildingLevel || type == T::AutoCollect) continue;
        if (IsHub() && type == T::BuildingStrength) continue;
        p->SetValue(MathModel::GetValue(_config, level, type, false));
    }
    // The step depends on the strength that the loop has just written.
    SetDestructionSettings();
}

// Stages of destruction per unit of strength: 10 stages with a strength of 4 give 2.5, and 3
// stages with a strength of 6 give 0.5.
void BuildingModel::SetDestructionSettings() {
    if (!View() || !View()->Asset()) return;
    const double strength = ParamValue(T::BuildingStrength);
    // A building that needs no strength has no stages to walk through.
    _destructionStep = strength > 0 ? static_cast<float>(View()->Asset()->MaxDestructionLevel() / strength) : 0.0f;
}

void BuildingModel::Build() {
    if (_state != S::NotBuilt) return;
    if (!_game) _game = framework::Models::Get<GameModel>();
    if (!_game) return;
    GameParam* price = GetParam(T::BuildingPrice, true);
    if (!_game->IsEnough(T::Soft, *price)) {
        PlayerMessages::Show("soft_not_enough");
        return;
    }
    // Has to precede the sending of units, because WaitForMarauders and AddMarauder ignore calls
    // in other states.
    SetState(S::WaitingForMarauders);
    // price points at the live parameter, which UpgradeLevel below rewrites, so paying comes
    // first.
    _game->Spend(T::Soft, *price);
    _game->MoveUnitsToBuilding(this);
    UpgradeLevel(1);
    BuiltEvent.Raise();
    AppEventsProvider::TriggerEvent(GameEvents::TakeBuilding, {std::any(_id)});
    // Saved last, with the new state, the payment and level 1 all in place.
    GameSave::Save();
}

void BuildingModel::OnPreviousBuildingBuilt() {
    if (_state == S::WaitingForPreviousBuilt) SetState(S::NotBuilt);
}

// Counts marauders who are on their way. AddMarauder later moves them from pending to arrived.
void BuildingModel::WaitForMarauders(double value) {
    if (_state != S::WaitingForMarauders) return;
    _pendingMarauder.Change(value);
}

void BuildingModel::AddMarauder(double value) {
    if (_state != S::WaitingForMarauders || !_requiredMarauders) return;
    // The last arrival completes the progress, and its handler zeroes the pending count inside
    // this call. With 1 pending and a value of 1, left is then 0 - 1 = -1, which is why it is
    // clamped.
    _requiredMarauders->Change(value, true);
    const double left = _pendingMarauder.Value() - value;
    _pendingMarauder.SetValue(left > 0 ? left : 0.0);
}

bool BuildingModel::PendingMaraudersIsEnough() const {
    if (!_requiredMarauders) return true;
    // Those under way count as well: with a target of 10, 4 arrived and 6 pending are enough.
    return _requiredMarauders->TargetValue() <= _requiredMarauders->CurrentValue() + _pendingMarauder.Value();
}

double BuildingModel::GetLeftMarauders() const {
    // A building still on offer reports its need too; in later states nothing is left to send.
    if ((_state != S::NotBuilt && _state != S::WaitingForMarauders) || !_requiredMarauders) return 0.0;
    const double left =
        _requiredMarauders->TargetValue() - (_requiredMarauders->CurrentValue() + _pendingMarauder.Value());
    return left > 0 ? left : 0.0;
}

void BuildingModel::OnMarauderCompleted() {
    // Reset before the state changes, so the new cycle starts from the beginning.
    _cycle->Reset();
    SetState(S::NewCycle);
    _pendingMarauder.SetValue(0);
    Celebrate();
}

void BuildingModel::Celebrate() {
    // A building taken while the player was away is found taken: no party for each of them on return.
    if (CatchUp::Running()) return;
    BuildingAsset* asset = View() ? View()->Asset() : nullptr;
    GameVfx* vfx = asset ? asset->CelebrationVfx() : nullptr;
    if (!vfx) return;
    vfx->Play();
    if (GameSounds* sounds = GameSounds::Instance()) sounds->PlaySound(GameSoundType::Celebration);
}

void BuildingModel::OnCycleCompleted() {
    if (_state == S::NotBuilt) return;
    // Listeners run here before GainedSoft receives the new amount. The state has to be set by
    // now, since PickupMoney returns in others.
    SetState(S::WaitingForMoneyPickup);
    // In a catch-up nothing animates, and auto-collected money leaves at once: a day away would otherwise pile
    // up a rising text (and format an amount) for every cycle.
    BuildingUI* ui = View() && !(CatchUp::Running() && AutoCollectUnlocked()) ? View()->UI() : nullptr;
    if (ui) {
        const double income = ParamValue(T::BuildingIncome);
        // A fast auto-collected cycle would only flicker: it shows as a plain amount.
        if (ParamValue(T::BuildingCycleDelay) >= MIN_RISING_INCOME_DELAY && AutoCollectUnlocked())
            ui->PlayAnimMoney(income);
        else
            ui->ShowMoney(income);
    }
    // PickupMoney reads the amount from here, so it is stored before the automatic pickup.
    OwnParam(T::GainedSoft)->SetValue(ParamValue(T::BuildingIncome));
    if (AutoCollectUnlocked()) PickupMoney(false);
    if (IsFirstBuilding()) AppEventsProvider::TriggerWith(GameEvents::FirstBuildingMoneyPickedUp);
}

void BuildingModel::PickupMoney(bool /*byTap*/) {
    // Keeps a repeated tap from paying twice, as the first one has already moved the state on.
    if (_state != S::WaitingForMoneyPickup) return;
    if (!_game) _game = framework::Models::Get<GameModel>();
    // Read now, because the parameter is cleared further down.
    const double amount = ParamValue(T::GainedSoft);
    // Bubbles and sound accompany money collected by hand; automatic pickups stay silent.
    if (!AutoCollectUnlocked()) {
        if (!BuildingWindows::IsUpgradesWindowOpen() && framework::GameUI::IsInitialized)
            if (auto* bubbles = framework::GameUI::Get<ResourceBubblesContainer>()) {
                const BuildingUI* ui = View() ? View()->UI() : nullptr;
                // Without a building UI the bubbles start from the middle of the screen.
                const glm::vec2 from = ui ? ui->BubblePos()
                                          : glm::vec2(engine::Camera::ScreenWidth() * 0.5f, engine::Camera::ScreenHeight() * 0.5f);
                bubbles->Show(BubbleTypes::Soft, amount, from);
            }
        if (GameSounds* sounds = GameSounds::Instance()) sounds->PlaySound(GameSoundType::Pickup);
    }
    if (_game) _game->AddMoney(amount);
    OwnParam(T::GainedSoft)->SetValue(0);
    // A building restored from a save without a balance record has no progresses.
    if (_cycle) _cycle->Reset();
    SetState(S::NewCycle);
    if (IsFirstBuilding() && Level() == 1)
        AppEventsProvider::TriggerWith(GameEvents::FirstBuildingMoneyPickedUpComplete);
}

void BuildingModel::UpgradeLevel(int delta) {
    GetParam(T::BuildingLevel, true)->Change(delta);
    // Reads the level, so it follows the change above.
    UpdateParamsValues();
    // May reach the cap and start the level boost through OnBoostLevelCap, which then meets
    // parameters of the new level.
    if (_requiredBoostLevel) _requiredBoostLevel->Change(delta, true);
    // A level can open the building's auto-collect row.
    if (auto* badges = framework::Models::Get<BadgesModel>()) badges->UpdateBadgeCounts(BadgeNotificationType::UpgradeBuildings);
}

void BuildingModel::Upgrade(int delta) {
    UpgradeLevel(delta);
    // Written after UpgradeLevel, whose recount also sets this parameter and would otherwise
    // replace the 0.
    GetParam(T::UpgradedByAdLocked, true)->SetValue(0);
    AppEventsProvider::TriggerEvent(GameEvents::UpgradeBuilding, {std::any(_id), std::any(delta)});
    AppEventsProvider::TriggerEvent(GameEvents::BuildingLevels, {std::any(delta)});
}

void BuildingModel::UpgradeByAd() {
    const int levels = _balance ? _balance->BuildingLevelUpByAds : 0;
    UpgradeLevel(levels);
    // As in Upgrade, the lock must follow the recount or it would be overwritten.
    GetParam(T::UpgradedByAdLocked, true)->SetValue(1);
    // The levels a video gave are levels the player sees: the tasks count them as any others.
    AppEventsProvider::TriggerEvent(GameEvents::UpgradeBuilding, {std::any(_id), std::any(levels)});
    AppEventsProvider::TriggerEvent(GameEvents::BuildingLevels, {std::any(levels)});
}

void BuildingModel::OnBoostLevelCap() {
    if (!_boosts) _boosts = framework::Models::Get<BoostsModel>();
    if (_boosts) _boosts->RunBoost(LEVEL_BOOST_ID, this);
    if (BuildingAsset* asset = View() ? View()->Asset() : nullptr)
        if (GameVfx* vfx = asset->UpgradeVfx()) vfx->Play();
}

// Forecasts the income after one more level, with the boosts that affect it. The level boost needs
// care, because that very level may add another count of it.
double BuildingModel::GetNextLevelIncomeValue() {
    const double value = MathModel::GetValue(_config, Level(), T::BuildingIncome, true);
    // Levels still missing to the boost after the next one: a target of 25 with 24 reached gives
    // 0, so the next level triggers it. Without a progress, 1 keeps that case off.
    const double r = _requiredBoostLevel
                         ? _requiredBoostLevel->TargetValue() - (_requiredBoostLevel->CurrentValue() + 1)
                         : 1.0;
    double result = value;
    bool levelBoostMet = false;
    if (!_boosts) _boosts = framework::Models::Get<BoostsModel>();
    if (_boosts) {
        for (const Boost* boost : _boosts->GetBoostsAffectingOn(T::BuildingIncome, this)) {
            const double k = boost->Config() ? boost->Config()->K : 1.0;
            if (boost->Id() != LEVEL_BOOST_ID) {
                result *= k;
            } else {
                levelBoostMet = true;
                // Away from the cap the factor is k times the count: k = 2 and a count of 3 give
                // 6. At the cap it is 2 + 2 * 3 = 8, the same as a count of 4 for that k.
                result *= r != 0 ? k * boost->Count() : k + 2.0 * boost->Count();
            }
        }
    }
    // The first level boost is not in the list yet, so its doubling is added here.
    return (!levelBoostMet && r == 0) ? result * 2 : result;
}

bool BuildingModel::CouldBuyAutoCollect() {
    if (!_game) _game = framework::Models::Get<GameModel>();
    return _game && _game->IsEnough(T::Soft, *GetParam(T::AutoCollectCost, true));
}

void BuildingModel::BuyAutoCollect() {
    GameParam* autoCollect = GetParam(T::AutoCollect, true);
    if (autoCollect->Value() > 0) return;
    // Comes before the pickup below, which then runs as an automatic one, without bubbles or
    // sound.
    autoCollect->Change(1);
    if (auto* badges = framework::Models::Get<BadgesModel>())
        badges->UpdateBadgeCounts(BadgeNotificationType::UpgradeBuildings);
    if (IsFirstBuilding()) AppEventsProvider::TriggerEvent(GameEvents::FirstBuyAutoCollect);
    // Automatic pickup happens when a cycle completes, so money already waiting would otherwise
    // still need a tap.
    if (_state == S::WaitingForMoneyPickup) PickupMoney(true);
    AppEventsProvider::TriggerEvent(GameEvents::BuyAutoCollect, {std::any(_id)});
}

// Adds up fractions of a stage. With a step of 0.4, once someone has arrived, the count goes 0.4,
// 0.8, 1.2; the third call advances and starts again from 0. While nobody has arrived, a call
// advances at once.
void BuildingModel::ActivateNextDestruction() {
    _destructionCount += _destructionStep;
    if (_destructionCount < 1 && _requiredMarauders && _requiredMarauders->CurrentValue() > 0) return;
    _destructionCount = 0;
    BuildingAsset* asset = View() ? View()->Asset() : nullptr;
    if (_destructionStep <= 0 || !asset) return;
    // Steps above 1 are rounded up, so 2.5 advances three stages.
    const int times = static_cast<int>(std::ceil(_destructionStep));
    for (int i = 0; i < times; ++i) asset->ActivateNextDestruction();
}

// Brings the view to the stage that matches the marauders already there, as Start needs for a
// building in progress. With 3 arrived and a step of 2.5, 7.5 is rounded up to 8 calls, after
// capping at the asset's number of stages.
void BuildingModel::SkipDestruction() {
    if (_state == S::None || _state == S::NotBuilt) return;
    BuildingAsset* asset = View() ? View()->Asset() : nullptr;
    if (!asset || !_requiredMarauders) return;
    if (_requiredMarauders->CurrentValue() >= _requiredMarauders->TargetValue()) {
        asset->SkipAllDestruction();
        return;
    }
    const double v = std::min(_requiredMarauders->CurrentValue() * _destructionStep,
                              static_cast<double>(asset->MaxDestructionLevel()));
    if (!(v > 0)) return;
    const int times = static_cast<int>(std::ceil(v));
    for (int i = 0; i < times; ++i) asset->SkipDestruction();
}

// Looks in the _found cache first, then in the list. Pointers handed out survive later additions,
// because _params holds shared_ptrs and growth does not move the parameters themselves.
GameParam* BuildingModel::GetParam(GameParamType type, bool createIfNotExists) {
    if (GameParam* found = _found.Get(type)) return found;
    for (auto& p : _params)
        if (p->Type() == type) return _found.Keep(p.get());
    if (!createIfNotExists) return nullptr;
    _params.push_back(std::make_shared<GameParam>(type, 0.0));
    return _found.Keep(_params.back().get());
}

// Creates nothing, and a miss is not cached, so a parameter added later will be found.
const GameParam* BuildingModel::LookUpParam(GameParamType type) const {
    for (const auto& p : _params)
        if (p->Type() == type) return _found.Keep(p.get());
    return nullptr;
}

std::vector<GameParamType> BuildingModel::GetCurrentParams() const {
    std::vector<GameParamType> out;
    for (const auto& p : _params) out.push_back(p->Type());
    return out;
}

GameProgress* BuildingModel::GetProgress(GameParamType type) const {
    for (const auto& p : _progresses)
        if (p->Type() == type) return p.get();
    return nullptr;
}

Node* BuildingModel::GetSpawnNode() const {
    return View() && View()->Asset() ? View()->Asset()->RoadNode() : nullptr;
}

Node* BuildingModel::GetNode() const { return View() && View()->Asset() ? View()->Asset()->GetNode() : nullptr; }

// Missing parameters are created, but progresses are copied just into existing ones, which keeps
// the completion handlers subscribed in CreateParameters. The state comes last, so its listeners
// see the copied values.
void BuildingModel::CopyFrom(const BuildingModel& source) {
    for (const auto& sp : source._params) GetParam(sp->Type(), true)->CopyFrom(*sp);
    for (const auto& sp : source._progresses)
        if (GameProgress* own = GetProgress(sp->Type())) own->CopyFrom(*sp);
    // A stored record without a known state leaves it to the container, which recovers it from the chain.
    if (source._state != S::None) SetState(source._state);
}

// Works the state out from the stored numbers. At level 1, strength 3 of 5 means
// WaitingForMarauders; 5 of 5 means WaitingForMoneyPickup if money was gained, else NewCycle.
// Without a strength progress the building counts as fully manned.
BuildingState BuildingModel::StateImpliedBy(bool unlockedByChain) {
    if (IsHub()) return S::SpawnMarauder;
    const GameParam* level = FindParam(T::BuildingLevel);
    if (level && level->IntValue() >= 1) {  // bought: buying raises the level to 1
        const GameProgress* strength = GetProgress(T::BuildingStrength);
        if (strength && strength->CurrentValue() < strength->TargetValue()) return S::WaitingForMarauders;
        return ParamValue(T::GainedSoft) > 0 ? S::WaitingForMoneyPickup : S::NewCycle;
    }
    return unlockedByChain || IsFirstBuilding() ? S::NotBuilt : S::WaitingForPreviousBuilt;
}

void BuildingModel::CalculateOffline(double offlineTime, GameModel& game) {
    if (IsHub() || (_state != S::WaitingForMoneyPickup && _state != S::NewCycle) || !_cycle) return;
    const double delay = ParamValue(T::BuildingCycleDelay);
    const int cycles = CyclesIn(offlineTime, delay);
    // Less than two whole cycles away changes nothing.
    if (cycles <= 1) return;
    if (AutoCollectUnlocked()) {
        // Takes the remainder into the running cycle: 100 seconds with a delay of 30 pay three
        // incomes and carry over 10 seconds.
        _cycle->Change(offlineTime - delay * cycles, false);
        GetParam(T::GainedSoft, true)->SetValue(0);
        game.AddMoney(ParamValue(T::BuildingIncome) * cycles);
    } else if (_state != S::WaitingForMoneyPickup) {
        // Without auto-collect the building stops after one cycle, so however long the absence, a
        // single income waits. The amount is set before the state for its listeners.
        _cycle->SetValue(delay);
        GetParam(T::GainedSoft, true)->SetValue(ParamValue(T::BuildingIncome));
        SetState(S::WaitingForMoneyPickup);
    }
}

// Follows the same limit as CalculateOffline: three whole cycles count three times with
// auto-collect and once without.
double BuildingModel::GetSkippedIncome(double time) const {
    int cycles = CyclesIn(time, ParamValue(T::BuildingCycleDelay));
    if (cycles >= 2 && !AutoCollectUnlocked()) cycles = 1;
    const GameParam* income = FindParam(T::BuildingIncome);
    return income ? income->SourceValue() * cycles : 0.0;
}

// Tells how many updates of this length may be skipped together. Without a view Update does
// nothing, so the limit stands; components need every update, so none may be skipped; a running
// cycle asks its progress.
long long BuildingModel::QuietSteps(float step, long long limit) const {
    if (!View()) return limit;
    if (!Components().empty()) return 0;
    if (_state == S::NewCycle && _cycle) return _cycle->QuietChanges(step, limit);
    return limit;
}

// Stands in for that many Update calls, cycle before view as there. The caller keeps within
// QuietSteps.
void BuildingModel::SkipSteps(long long steps, float step) {
    if (!View() || steps <= 0) return;
    SkipCycle(steps, step);
    CatchUpView(steps, step);
}

// Tells whether a whole run of cycles can be collected through SkipCycle, EndCycle and
// CatchUpView. It takes auto-collect, as money would otherwise wait for a tap, and no components
// that need their own updates.
bool BuildingModel::CollectsInRuns() const {
    return View() && Components().empty() && _state == S::NewCycle && _cycle && AutoCollectUnlocked() && _game &&
           _game->Flags.Has(GameFlag::TutorialFinished);
}

void BuildingModel::SkipCycle(long long steps, float step) {
    if (View() && steps > 0 && _state == S::NewCycle && _cycle) _cycle->SkipChanges(step, steps);
}

void BuildingModel::EndCycle(float step) {
    // Makes the same change as Update, so completion still goes through OnCycleCompleted, but
    // leaves the view alone.
    if (View() && _state == S::NewCycle && _cycle) _cycle->Change(step, true);
}

void BuildingModel::CatchUpView(long long steps, float step) {
    // One long update replaces many: 600 steps of 0.1 become a single one of 60 seconds.
    if (View() && steps > 0) View()->UpdateMe(static_cast<float>(static_cast<double>(step) * static_cast<double>(steps)));
}

std::string BuildingModel::ToString() const {
    return "Building " + std::to_string(_id) + " (" + framework::EnumTools::Name(_type) + ")";
}

engine::Json BuildingModel::ToJson() const {
    engine::Json j;
    // Enums are stored as numbers, so renumbering them would change the meaning of existing saves.
    j["_type"] = static_cast<int>(_type);
    j["_state"] = static_cast<int>(_state);
    j["_id"] = _id;
    engine::Json params = engine::Json::array();
    for (const auto& p : _params) params.push_back(*p);
    j["_params"] = std::move(params);
    engine::Json progresses = engine::Json::array();
    for (const auto& p : _progresses) progresses.push_back(*p);
    j["_progresses"] = std::move(progresses);
    return j;
}

// Must write the same keys as ToJson, because FromJson reads either form.
void BuildingModel::WriteText(engine::JsonText& out) const {
    out.BeginObject();
    out.Member("_type", static_cast<int>(_type)).Member("_state", static_cast<int>(_state)).Member("_id", _id);
    out.Key("_params").BeginArray();
    for (const auto& p : _params) p->WriteText(out);
    out.EndArray().Key("_progresses").BeginArray();
    for (const auto& p : _progresses) p->WriteText(out);
    out.EndArray().EndObject();
}

// Fills the fields directly, without SetState, so no events are raised. Absent arrays stay empty,
// and the progress pointers and handlers that CreateParameters sets up are not made here.
std::unique_ptr<BuildingModel> BuildingModel::FromJson(const engine::Json& j) {
    auto b = std::make_unique<BuildingModel>();
    int type = 0, state = 0;
    // A number outside the enum is ignored and the default stays.
    if (json_read::Integer(j, "_type", type) && framework::EnumTools::IsDefined<BuildingType>(type))
        b->_type = static_cast<BuildingType>(type);
    if (json_read::Integer(j, "_state", state) && framework::EnumTools::IsDefined<BuildingState>(state))
        b->_state = static_cast<BuildingState>(state);
    json_read::Integer(j, "_id", b->_id);
    if (auto it = j.find("_params"); it != j.end() && it->is_array()) {
        for (const auto& pj : *it) {
            auto p = std::make_shared<GameParam>();
            from_json(pj, *p);
            b->_params.push_back(std::move(p));
        }
    }
    if (auto it = j.find("_progresses"); it != j.end() && it->is_array())
        for (const auto& pj : *it) b->_progresses.push_back(GameProgress::FromJson(pj));
    return b;
}

}  // namespace game
