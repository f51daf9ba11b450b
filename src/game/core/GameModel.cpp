/*
 * Holds the player's currencies, reward timers, marauder production and play time, and ties them
 * to the buildings, units, cards and badges. Init creates the parameters and progresses with their
 * handlers, Start then looks up the other models, and OnLoaded opens the game to the player. From
 * there Update feeds time to the progresses, whose completion events spawn marauders or end
 * cooldowns. A spawned unit is tracked in _unitLinks until it arrives or stops, which settles its
 * place at the base and the value promised to its building. QuietSteps and SkipSteps let a caller
 * replace many eventless updates by one jump, so they have to cover the same timers as Update.
 */
#include "game/core/GameModel.h"

#include <algorithm>
#include <cmath>

#include "engine/Clock.h"
#include "game/core/GameSave.h"
#include "engine/Log.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameEvents.h"
#include "game/core/GameSounds.h"
#include "game/core/LoaderModel.h"
#include "game/core/MainGame.h"
#include "game/meta/BadgesModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/BoxesModel.h"
#include "game/meta/CardsModel.h"
#include "game/meta/OrdersModel.h"
#include "game/numbers/RepeatedSum.h"
#include "game/tutorial/TutorialModel.h"
#include "game/units/UnitModel.h"
#include "game/units/UnitsContainer.h"
#include "game/views/UnitView.h"
#include "framework/ui/GameUI.h"
#include "game/ui/DailyWindows.h"
#include "game/ui/HUD.h"

namespace game {

using framework::AppEventsProvider;
using framework::Models;
using T = GameParamType;
using Badge = BadgeNotificationType;

namespace {
// Rounds down, so 59.9 seconds still count as 59 and a minute is reached only when it is complete.
long long WholeSeconds(double seconds) { return static_cast<long long>(std::floor(seconds)); }
}  // namespace

// Has to run before Start, whose CheckSession already uses the session and play time parameters.
// Without a balance the start amounts fall back to 0.
framework::BaseModel* GameModel::Init() {
    GameModelBase::Init();
    const float startSoft = Balance ? Balance->StartSoft : 0.0f;
    CreateParam(T::Region, 1, true);
    auto soft = CreateParam(T::Soft, startSoft, false);
    soft->UpdatedEvent.Subscribe([this] { SoftUpdatedEvent.Raise(); });
    CreateParam(T::Tokens, Balance ? Balance->StartPaint : 0.0f, true);
    CreateParam(T::Hard, Balance ? Balance->StartHard : 0.0f, false);
    CreateParam(T::AwaitingHardReward, 0, true)->SetLevel(0);

    // The progress gets the parameter itself as its target rather than a copied number, so
    // production and its goal stay one object. The capacity below is tied to MarauderMax in the
    // same way.
    auto production = CreateParam(T::MarauderProduction, 0, true);
    _marauderProductionProgress = CreateProgress(T::MarauderProductionDelay, production, false);
    _marauderProductionProgress->CompletedEvent.Subscribe([this] { ProductionProgressOnCompleted(); });

    auto max = CreateParam(T::MarauderMax, 0, true);
    _marauderCapacity = CreateProgress(T::CurrentMarauders, max, false);

    CreateParam(T::AutoSpawn, 0, false);
    CreateParam(T::MarauderPrice, 0, true);
    CreateParam(T::UpgradeMarauderMax, 0, true);
    CreateParam(T::UpgradeMarauderProduction, 0, true);
    CreateParam(T::MaxTaskCards, 0, true);
    // Begins at the start amount like Soft, but Spend on Soft does not lower it.
    CreateParam(T::TotalSoft, startSoft, false);
    CreateParam(T::MaxOfflineTime, Balance ? Balance->MaxOfflineTime : 0, true);
    CreateParam(T::SessionN, 0, true);
    CreateParam(T::Rewarded, 0, true);

    CreateRewardTimers();

    _totalPlayTime = CreateParam(T::TotalPlayTime, 0, false).get();
    // Walks the enumeration by number with both ends included, so the task kinds must stay
    // contiguous. A kind inserted between the two bounds gets its parameter here without further
    // code.
    for (int kind = static_cast<int>(T::TaskTakeBuildingProgression);
         kind <= static_cast<int>(T::TaskBuildingLevelsRewardProgression); ++kind)
        CreateParam(static_cast<T>(kind), 0, true);
    return this;
}

// Builds the counter and timer pairs behind the free store items, the daily reward and the daily
// ads. For the store, claims fill a counter; a full counter starts its cooldown and empties
// itself, and the finished cooldown stops its own timer. Without a balance the targets are 1.
void GameModel::CreateRewardTimers() {
    const GameBalance* b = Balance;
    // Makes a new number on each call, so no two progresses share a target.
    auto target = [](double v) { return std::make_shared<BigNumber>(v); };
    _freeStoreHardCounter = CreateProgress(T::FreeStoreHardCounter, target(b ? b->FreeStoreHardMaxCount : 1), false);
    _freeStoreHardTimer = CreateProgress(T::FreeStoreHardTimer, target(b ? b->FreeStoreHardCd : 1), false);
    // Update offers time to this timer on each frame, so it waits paused until StartTimer plays
    // it.
    _freeStoreHardTimer->Pause();
    _freeStoreBoxCounter = CreateProgress(T::FreeStoreBoxCounter, target(1), false);
    _freeStoreBoxTimer = CreateProgress(T::FreeStoreBoxTimer, target(b ? b->FreeStoreBoxCd : 1), false);
    _freeStoreBoxTimer->Pause();
    _dailyRewardDay = CreateProgress(T::DailyRewardDay, target(b ? b->DailyRewardMaxDays : 1), false);
    _dailyRewardTimer = CreateProgress(T::DailyRewardTimer, target(b ? b->DailyRewardCd : 1), false);
    _dailyRewardTimer->Pause();
    _dailyAdRewardCount = CreateProgress(T::DailyAdRewardCount, target(b ? b->DailyAdRewardCount : 1), false);
    // Unlike the three cooldowns above, this one is not paused here, and its completion handler
    // clears the ad counter instead of stopping the timer.
    _dailyAdRewardTimer = CreateProgress(T::DailyAdRewardTimer, target(b ? b->DailyAdRewardTimer : 1), true);

    // The badge is recounted last, when the timer already runs and the counter is empty, so that
    // it sees the finished state.
    _freeStoreHardCounter->CompletedEvent.Subscribe([this] {
        StartTimer(*_freeStoreHardTimer);
        _freeStoreHardCounter->Reset();
        RecountBadge(Badge::Store);
    });
    _freeStoreHardTimer->CompletedEvent.Subscribe([this] {
        StopTimer(*_freeStoreHardTimer);
        RecountBadge(Badge::Store);
    });
    _freeStoreBoxCounter->CompletedEvent.Subscribe([this] {
        StartTimer(*_freeStoreBoxTimer);
        _freeStoreBoxCounter->Reset();
        RecountBadge(Badge::Store);
    });
    _freeStoreBoxTimer->CompletedEvent.Subscribe([this] {
        StopTimer(*_freeStoreBoxTimer);
        RecountBadge(Badge::Store);
    });
    // Filling the last day starts the series again. With DailyRewardMaxDays 7, the seventh claim
    // brings the day back to its start.
    _dailyRewardDay->CompletedEvent.Subscribe([this] {
        StartTimer(*_dailyRewardTimer);
        _dailyRewardDay->Reset();
        RecountBadge(Badge::DailyReward);
    });
    _dailyRewardTimer->CompletedEvent.Subscribe([this] {
        StopTimer(*_dailyRewardTimer);
        RecountBadge(Badge::DailyReward);
    });
    _dailyAdRewardCount->UpdatedEvent.Subscribe([this] {
        // Each counted ad shows the HUD's counter for a few seconds; the reset to 0 shows nothing.
        if (_dailyAdRewardCount->CurrentValue() == 0.0) return;
        if (HUD* hud = framework::GameUI::Find<HUD>()) hud->ShowGameplayElements({GamePlayElement::DailyAdStatus});
    });
    _dailyAdRewardTimer->CompletedEvent.Subscribe([this] { _dailyAdRewardCount->Reset(); });
}

// Starts from 0.1 instead of 0 because DailyRewardAvailable reads exactly 0 as ready. A timer
// begun at 0 would still look claimable until the next update.
void GameModel::StartTimer(GameProgress& timer) {
    timer.SetValue(0.1);
    timer.Play();
}

// The reverse of StartTimer: back to the start value that counts as ready, then paused so that the
// time passed in by Update does not set it off again.
void GameModel::StopTimer(GameProgress& timer) {
    timer.Reset();
    timer.Pause();
}

// The lookups may give null, so later uses check the pointers, and cards, boxes and badges are
// looked up again when needed.
framework::BaseModel* GameModel::Start() {
    GameModelBase::Start();
    _buildings = Models::Get<BuildingsContainer>();
    _units = Models::Get<UnitsContainer>();
    _orders = Models::Get<OrdersModel>();
    _badges = Models::Get<BadgesModel>();
    _boosts = Models::Get<BoostsModel>();
    _cards = Models::Get<CardsModel>();
    _boxes = Models::Get<BoxesModel>();
    if (_boosts) _boosts->BoostStateChangedEvent.Subscribe([this](Boost* b) { OnBoostStateChanged(b); });
    CheckSession();
    return this;
}

// Counts this run as a session and, from one hour of total play on, prepares a report for
// ReportSessionDay. With 7200 seconds played and 2.5 days since the first session it holds day 2,
// 120 minutes and the session number. A stored day later than the computed one stops it.
void GameModel::CheckSession() {
    GameParam* session = GetParam(T::SessionN, true);
    // Must come before the count goes up: 0 is what marks the very first session.
    if (session->IntValue() == 0) _firstSessionStart = engine::Clock::Now();
    session->Change(1);
    const long long played = WholeSeconds(_totalPlayTime->Value());
    if (played < 3600) return;
    const int days = static_cast<int>(engine::Clock::Now().SecondsSince(_firstSessionStart) / 86400.0);
    if (_last24SessionDay > days) return;
    _last24SessionDay = days;
    _sessionDayReport = {days, static_cast<int>(played / 60), session->IntValue()};
}

// Sends the prepared report at most once.
void GameModel::ReportSessionDay() {
    if (!_sessionDayReport) return;
    const auto [days, minutes, session] = *_sessionDayReport;
    // The values are already copied out, so the report is cleared before the event goes out and a
    // listener calling back in finds nothing to send.
    _sessionDayReport.reset();
    AppEventsProvider::TriggerEvent(GameEvents::Timer24, {std::any(days), std::any(minutes), std::any(session)});
}

// While paused nothing advances, play time included. A progress added here also belongs in
// QuietSteps and SkipSteps, or skipped time would pass it by.
void GameModel::Update(float deltaTime) {
    if (_paused) return;
    GameModelBase::Update(deltaTime);
    _marauderProductionProgress->Change(deltaTime, true);
    _freeStoreBoxTimer->Change(deltaTime, true);
    _freeStoreHardTimer->Change(deltaTime, true);
    _dailyRewardTimer->Change(deltaTime, true);
    _dailyAdRewardTimer->Change(deltaTime, true);
    UpdatePlayTime(deltaTime);
}

// Raises Timer when the whole minute changes: from 59.98 a frame of 0.05 gives 60.03, so minute 0
// becomes 1. The last minute reported is 60, since at 3660 seconds the events end. A frame that
// crosses several minutes raises one event, for the minute it lands in.
void GameModel::UpdatePlayTime(float deltaTime) {
    const long long before = WholeSeconds(_totalPlayTime->Value());
    _totalPlayTime->Change(deltaTime);
    const long long after = WholeSeconds(_totalPlayTime->Value());
    if (after < 3660 && before / 60 != after / 60)
        AppEventsProvider::TriggerEvent(GameEvents::Timer, {std::any(static_cast<int>(after / 60)),
                                                            std::any(GetParam(T::SessionN, true)->IntValue())});
}

double GameModel::Soft() const {
    const GameParam* soft = FindParam(T::Soft);
    return soft ? soft->Value() : 0.0;
}

// Either takes the full price or changes nothing. A balance equal to the price is enough: 100
// against 100 returns true and leaves 0.
bool GameModel::Spend(GameParamType type, const BigNumber& price) {
    GameParam* param = GetParam(type, true);
    if (param->Value() < price.Value()) return false;
    param->Change(-price.Value());
    // What the player can still buy shrank: the badges that count it say so.
    if (type == T::Soft) RecountBadge(Badge::UpgradeBuildings);
    if (type == T::Tokens) RecountBadge(Badge::Cards);
    return true;
}

// Uses the same comparison as Spend, so a true answer means that Spend with this price would go
// through at this moment.
bool GameModel::IsEnough(GameParamType type, const BigNumber& needed) {
    return GetParam(type, true)->Value() >= needed.Value();
}

// The route for earned money: it raises the balance and the total, then the badge, then the
// CollectSoft event. The negated test turns away NaN as well as zero and negative amounts.
void GameModel::AddMoney(double amount) {
    if (!(amount > 0)) return;
    OwnParam(T::Soft)->Change(amount);
    RegisterTotalMoneyIncome(amount);
    RecountBadge(Badge::UpgradeBuildings);
    AppEventsProvider::TriggerWith(GameEvents::CollectSoft, amount);
}

void GameModel::AddTokens(double value) {
    GetParam(T::Tokens, true)->Change(value);
    RecountBadge(Badge::Cards);
}

// Raises the total alone. From zero, earning 100 and spending 30 leaves Soft at 70 and TotalSoft
// at 100.
void GameModel::RegisterTotalMoneyIncome(double value) { OwnParam(T::TotalSoft)->Change(value); }

// Cards branch off here because they need an id as well as a count, which the overload with type
// and amount cannot carry.
void GameModel::ClaimReward(const Reward* reward) {
    if (!reward) return;
    if (reward->Type == RewardType::Card) {
        ClaimCard(reward->Id, reward->AmountInt());
        return;
    }
    ClaimReward(reward->Type, reward->Amount);
}

// A Soft reward goes straight to the balance, without the total and the event of AddMoney. A Card
// passed to this overload falls to the default and gives nothing.
void GameModel::ClaimReward(RewardType type, double amount) {
    switch (type) {
    case RewardType::Soft: GetParam(T::Soft, true)->Change(amount); break;
    case RewardType::Hard: GetParam(T::Hard, true)->Change(amount); break;
    case RewardType::Tokens: AddTokens(amount); break;
    case RewardType::Box:
        if (!_boxes) _boxes = Models::Get<BoxesModel>();
        if (_boxes) _boxes->Open(static_cast<int>(amount), true);
        break;
    default: break;
    }
}

void GameModel::ClaimCard(int id, int count) {
    if (!_cards) _cards = Models::Get<CardsModel>();
    if (_cards) _cards->AddCard(id, count);
}

// The boosts model reports changes for other targets too, so a boost aimed at another model is
// left alone.
void GameModel::OnBoostStateChanged(Boost* boost) {
    if (boost && _boosts && boost->TargetModel() == this) _boosts->UpdateBoostedParam(this, *boost);
}

// Only adds up what running buildings would earn in that time and pays nothing, so it can be asked
// for a preview.
double GameModel::SkipTimeIncome(double time) const {
    double sum = 0.0;
    if (_buildings)
        for (BuildingModel* b : _buildings->All)
            if (b->IsRunningCycle()) sum += b->GetSkippedIncome(time);
    return sum;
}

// Returns the measured growth of the balance rather than the sum, as the two can differ: in a
// double of 1e17 an added 1 disappears.
double GameModel::SkipTime(double time) {
    const double sum = SkipTimeIncome(time);
    if (!(sum > 0)) return 0.0;
    const double before = Soft();
    AddMoney(sum);
    return Soft() - before;
}

// Level 1 still means off; spawning by itself begins at level 2.
bool GameModel::AutoSpawnEnabled() const {
    const GameParam* p = FindParam(T::AutoSpawn);
    return p && p->Level() > 1;
}

// Also called from OnLoaded, when production may be unfinished, which is why TrySpawnMarauder
// checks the progress again. With a full base or without auto spawn, the completed progress is
// left standing.
void GameModel::ProductionProgressOnCompleted() {
    if (_marauderCapacity->CurrentValue() < _marauderCapacity->TargetValue() && AutoSpawnEnabled()) TrySpawnMarauder();
}

// Gives null when there is no card, and callers must then stop before they touch any counter.
CardData* GameModel::DrawCard() {
    if (!_cards) _cards = Models::Get<CardsModel>();
    CardData* card = _cards ? _cards->GetCard() : nullptr;
    if (!card) engine::Log::Warning("There is no card to make a marauder from");
    return card;
}

// Needs a free place, finished production and a card. The checks come before any change, so a
// refused attempt costs neither production nor price level.
void GameModel::TrySpawnMarauder() {
    if (_marauderCapacity->CurrentValue() >= _marauderCapacity->TargetValue()) return;
    if (_marauderProductionProgress->CurrentValue() < _marauderProductionProgress->TargetValue()) return;
    if (!_units) return;
    // No waiting building is a normal case: the unit gets -1 as its destination and no value is
    // promised to anyone.
    BuildingModel* target = _orders ? _orders->GetNextBuildingInQueue() : nullptr;
    CardData* card = DrawCard();
    if (!card) return;
    const double value = card->ParamValue(T::MarauderValue);
    UnitModel* unit = _units->SpawnUnit(card);
    unit->RunBetweenBuildings(0, target ? target->Id() : -1);
    _marauderCapacity->Play();
    _marauderCapacity->Change(1, true);
    _marauderProductionProgress->Reset();
    // Each marauder spawned this way moves the price one level up its curve.
    GetParam(T::MarauderPrice, true)->IncLevel();
    AppEventsProvider::TriggerEvent(GameEvents::SpawnMarauders);
    SeeOffUnit(unit, target, value, true);
    // The unit may have stopped during RunBetweenBuildings, before anyone listened to its
    // StoppedEvent. Releasing it after SeeOffUnit matters, because the links by then hold the
    // place and the value to give back.
    if (unit->IsStopped()) ReleaseUnit(unit);
}

// Starts tracking a unit and promises its value to the building, which then expects that much less
// from others. The promise is noted in the links so that ReleaseUnit can withdraw it.
void GameModel::SeeOffUnit(UnitModel* unit, BuildingModel* building, double value, bool countsCapacity) {
    ListenToUnit(unit, building != nullptr);
    UnitLinks& links = _unitLinks[unit];
    // Set but not cleared here, so passing false for a unit that already holds a place leaves that
    // place recorded.
    if (countsCapacity) links.countsCapacity = true;
    if (!building) return;
    building->WaitForMarauders(value);
    links.building = building;
    links.value = value;
}

// Subscribes to each event once per unit. A wanderer at first has just the stop handler and gains
// the arrival handler when sent to a building; a second subscription would count its arrival
// twice.
void GameModel::ListenToUnit(UnitModel* unit, bool arrival) {
    UnitLinks& links = _unitLinks[unit];
    if (arrival && !links.arrival)
        links.arrival = unit->CameToBuildingEvent.Subscribe(
            [this](UnitModel* u, BuildingModel* b) { OnCameToBuilding(u, b); });
    if (!links.stopped) links.stopped = unit->StoppedEvent.Subscribe([this](UnitModel* u) { ReleaseUnit(u); });
}

// Drops both subscriptions and the record. The unit must still exist, since its events are used; a
// unit without a record is ignored.
void GameModel::ForgetUnit(UnitModel* unit) {
    auto it = _unitLinks.find(unit);
    if (it == _unitLinks.end()) return;
    if (it->second.arrival) unit->CameToBuildingEvent.Unsubscribe(it->second.arrival);
    if (it->second.stopped) unit->StoppedEvent.Unsubscribe(it->second.stopped);
    _unitLinks.erase(it);
}

void GameModel::OnCameToBuilding(UnitModel* unit, BuildingModel* building) {
    // The intro's street marauders never took a place at the base: their arrival frees none (the counter
    // showed -1 for a moment).
    const auto links = _unitLinks.find(unit);
    // Read before ForgetUnit, which erases the record.
    const bool countsCapacity = links != _unitLinks.end() && links->second.countsCapacity;
    ForgetUnit(unit);
    // The unit is still in the middle of raising its own event, so its removal waits in the action
    // queue.
    PostponeAction([this, unit] {
        if (_units) _units->RemoveUnit(unit);
    });
    building->AddMarauder(unit->MarauderValue());
    _marauderCapacity->Play();
    if (countsCapacity) _marauderCapacity->Change(-1, true);
    if (_marauderCapacity->CurrentValue() < 0) _marauderCapacity->SetValue(0);
    // Production that finished while the base was full will not complete a second time, so it is
    // restarted once a place is free. With a maximum of 5, an arrival lowers the count from 5 to 4
    // and the next marauder takes a full delay.
    if (_marauderProductionProgress->CurrentValue() >= _marauderProductionProgress->TargetValue() &&
        _marauderCapacity->CurrentValue() < _marauderCapacity->TargetValue() && AutoSpawnEnabled())
        _marauderProductionProgress->Reset();
    if (!Flags.Has(GameFlag::TutorialFinished)) AppEventsProvider::TriggerEvent(GameEvents::TutorialMarauderMoved);
}

// Settles a unit that ends without arriving: it withdraws the promise, frees the place and queues
// the removal. No more is withdrawn than is still pending, so with 5 promised and 3 pending only 3
// go back.
void GameModel::ReleaseUnit(UnitModel* unit) {
    auto it = _unitLinks.find(unit);
    // A copy, not a reference, because ForgetUnit erases the entry on the next line.
    const UnitLinks links = it == _unitLinks.end() ? UnitLinks{} : it->second;
    ForgetUnit(unit);
    // Nothing will arrive: the building may count on others instead.
    if (links.building && links.value > 0)
        links.building->WaitForMarauders(-std::min(links.value, links.building->PendingMarauder()));
    if (links.countsCapacity) {
        _marauderCapacity->Play();
        _marauderCapacity->Change(-1, true);
        if (_marauderCapacity->CurrentValue() < 0) _marauderCapacity->SetValue(0);
    }
    PostponeAction([this, unit] {
        if (_units) _units->RemoveUnit(unit);
    });
}

void GameModel::MoveUnitsToBuilding(BuildingModel* building) {
    if (!_units || !building) return;
    for (UnitModel* unit : _units->GetFreeUnits()) {
        // A unit that no road takes there keeps walking and is not counted.
        if (!unit->RunToBuildingId(building->Id())) continue;
        if (!_cards) _cards = Models::Get<CardsModel>();
        const CardData* card = _cards ? _cards->GetCard(unit->Id()) : nullptr;
        // A sent wanderer keeps the place at the base it took, if it took one.
        SeeOffUnit(unit, building, card ? card->ParamValue(T::MarauderValue) : unit->MarauderValue(), false);
        // Tested after SeeOffUnit has registered this unit's value, so the loop ends as soon as
        // enough are on their way.
        if (building->GetLeftMarauders() <= 0) break;
    }
}

// A spawn for the intro that skips the capacity and production checks, and leaves the production
// progress and marauder price as they are.
void GameModel::TutorSpawnMarauders(const glm::vec3& pos, int from, int to) {
    if (!_units) return;
    BuildingModel* target = _orders ? _orders->GetNextBuildingInQueue() : nullptr;
    CardData* card = DrawCard();
    if (!card) return;
    const double value = card->ParamValue(T::MarauderValue);
    UnitModel* unit = _units->SpawnUnit(card);
    unit->SetPosition(pos);
    // With no building waiting the marauder walks the road from one node to the other and wanders on.
    unit->RunBetweenFromNode(from, to, target ? target->Id() : -1);
    _marauderCapacity->Play();
    // The intro's street marauders take no place at the base.
    SeeOffUnit(unit, target, value, false);
    // Tests for exactly two units, so a spawn that makes the third raises nothing.
    if (_units->GetUnits().size() == 2) AppEventsProvider::TriggerEvent(GameEvents::TutorialMarauderSpawned);
    if (unit->IsStopped()) ReleaseUnit(unit);
}

// Puts an existing unit back on the map and renews its links. Its place is marked in the links but
// not added to the counter, so that arriving or stopping gives back a place counted before.
void GameModel::SpawnUnit(UnitModel* unit) {
    if (!unit) return;
    unit->SpawnView(MainGame::RootUnit());
    unit->SetPosition();
    unit->Start();
    unit->MoveOnStart();
    BuildingModel* building = _buildings && unit->BuildingId() > 0 ? _buildings->GetBuilding(unit->BuildingId()) : nullptr;
    SeeOffUnit(unit, building, unit->MarauderValue(), true);
    if (unit->IsStopped()) ReleaseUnit(unit);
}

int GameModel::GetBadgeCount(BadgeNotificationType type) const { return _badges ? _badges->GetCount(type) : 0; }

// The steps run in this order because the intro returns early: music, production, badges and the
// HUD are needed in both cases, the greeting only after the tutorial.
void GameModel::OnLoaded() {
    if (GameSounds* sounds = GameSounds::Instance()) sounds->PlayMusic(GameSoundType::Background);
    // Progress loaded already full raises no completion of its own, so the check is made by hand.
    ProductionProgressOnCompleted();
    RecountBadge(Badge::None);
    if (framework::GameUI::IsInitialized)
        if (HUD* hud = framework::GameUI::Get<HUD>(); hud && !hud->IsOpened()) hud->Open();
    // A new game, or one whose intro was broken off, starts with the intro; its end sets TutorialFinished.
    if (!Flags.Has(GameFlag::TutorialFinished)) {
        if (auto* tutorial = Models::Get<TutorialModel>()) tutorial->StartTutorial(TutorialType::Intro, 0);
        return;
    }
    const LoaderModel* loader = Models::Get<LoaderModel>();
    ReturnToGameWindow* welcome = nullptr;
    // Start has already counted this run, so a first session reads 1 and is not greeted.
    if (framework::GameUI::IsInitialized && GetParam(T::SessionN, true)->Value() > 1 && loader &&
        loader->OfflineTime() >= RETURN_WINDOW_TIME)
        if ((welcome = framework::GameUI::Get<ReturnToGameWindow>())) welcome->Open();
    // An income held by a window of an earlier run that does not greet this time is paid at once.
    if (!(welcome && welcome->IsOpened())) PayOfflineIncome(1.0);
}

// The buildings and units keep pause switches of their own, which must follow this one or they
// would go on while the timers stand still.
void GameModel::SetPaused(bool paused) {
    _paused = paused;
    if (_buildings) _buildings->Paused = paused;
    if (_units) _units->Paused = paused;
}

bool GameModel::DailyRewardAvailable() const { return _dailyRewardTimer->CurrentValue() == 0.0; }

// The wait begins after each claimed day. On the last day the completion handler starts the timer
// too, and the second start just sets 0.1 again.
void GameModel::IncreaseDailyRewardDate() {
    _dailyRewardDay->Change(1, true);
    StartTimer(*_dailyRewardTimer);
    RecountBadge(Badge::DailyReward);
}

// Counts up towards the limit despite its name. With a limit of 3, the third claim completes the
// counter, and its handler starts the cooldown.
void GameModel::DecreaseStoreHardCounter() {
    _freeStoreHardCounter->Change(1, true);
    RecountBadge(Badge::Store);
}

// The target here is 1, so a single claim already starts the box cooldown.
void GameModel::DecreaseStoreBoxCounter() {
    _freeStoreBoxCounter->Change(1, true);
    RecountBadge(Badge::Store);
}

void GameModel::IncDailyAdCounter() { _dailyAdRewardCount->Change(1, true); }

// Measures time in the background between losing and regaining focus and hands the seconds to the
// loader: away for five minutes gives 300. A gain without an earlier loss is ignored.
void GameModel::OnApplicationFocusChanged(bool active) {
    if (!Flags.Has(GameFlag::TutorialFinished)) return;
    if (!active && !_runningInBackground) {
        _runningInBackground = true;
        // Time away starts no earlier than the latest time seen, whatever the clock says now.
        GameSave::NoteTimeSeen(engine::Clock::Now());
        _wentBackgroundTime = GameSave::LatestTimeSeen();
        return;
    }
    if (!active) {
        // A second loss without a gain between: the first period ends here, unless loading is on screen.
        const LoaderModel* loader = Models::Get<LoaderModel>();
        if (loader && loader->LoadingWindowOpen()) return;
    } else if (!_runningInBackground) {
        return;
    }
    _runningInBackground = false;
    const float seconds = static_cast<float>(engine::Clock::Now().SecondsSince(_wentBackgroundTime));
    if (LoaderModel* loader = Models::Get<LoaderModel>()) loader->CalculateBackground(seconds);
}

// Gives the four reward timers the whole absence in one change. Marauder production is not
// advanced here.
void GameModel::CalculateOffline(double allTime, double /*offlineTime*/) {
    _dailyRewardTimer->Change(allTime, true);
    _freeStoreHardTimer->Change(allTime, true);
    _freeStoreBoxTimer->Change(allTime, true);
    _dailyAdRewardTimer->Change(allTime, true);
}

// Tells how many updates of this step can be replaced by SkipSteps without missing an event. The
// smallest answer wins: 200 from one timer and 150 from another give 150. When paused the full
// limit is free, as Update would do nothing; a queued action gives 0, as it needs a real update.
long long GameModel::QuietSteps(float step, long long limit) const {
    if (_paused) return limit;
    if (!_actionsQueue.empty()) return 0;
    long long quiet = limit;
    for (const GameProgress* p : {_marauderProductionProgress, _freeStoreBoxTimer, _freeStoreHardTimer,
                                  _dailyRewardTimer, _dailyAdRewardTimer})
        quiet = std::min(quiet, p->QuietChanges(step, quiet));
    return std::min(quiet, PlayTimeQuietSteps(_totalPlayTime->Value(), step, quiet));
}

long long GameModel::PlayTimeQuietSteps(double played, float step, long long limit) {
    // Play time raises an event at each of its first sixty whole minutes.
    if (WholeSeconds(played) >= 3660) return limit;
    const double d = static_cast<double>(step);
    if (played >= 0 && d > 0 && std::isfinite(d)) {
        // Rising from a whole minute's start: the first addition that reaches the next minute raises it,
        // unless it lands past the counted hour.
        const double next = static_cast<double>((WholeSeconds(played) / 60 + 1) * 60);
        // From 58 with steps of 0.5 the sums 58.5, 59 and 59.5 stay below 60, so three steps are
        // quiet and the fourth raises the event.
        const long long below = repeated::CountBelow(played, d, next, limit);
        if (below >= limit) return limit;
        // One step further shows where the crossing lands. From 3590 a step of 100 reaches 3690,
        // past the last reported minute, so no event follows and the whole limit is quiet.
        return WholeSeconds(repeated::Sum(played, d, below + 1)) < 3660 ? below : limit;
    }
    // Negative play time and steps that are zero, negative or not finite are tried one by one with
    // the test of UpdatePlayTime. The step that would raise the event is not counted.
    long long steps = 0;
    for (; steps < limit; ++steps) {
        const long long before = WholeSeconds(played);
        played += d;
        const long long after = WholeSeconds(played);
        if (after < 3660 && before / 60 != after / 60) break;
    }
    return steps;
}

// Raises no minute event itself, so the number of steps must not exceed what QuietSteps returned
// for the same step.
void GameModel::SkipSteps(long long steps, float step) {
    if (_paused || steps <= 0) return;
    _marauderProductionProgress->SkipChanges(step, steps);
    _freeStoreBoxTimer->SkipChanges(step, steps);
    _freeStoreHardTimer->SkipChanges(step, steps);
    _dailyRewardTimer->SkipChanges(step, steps);
    _dailyAdRewardTimer->SkipChanges(step, steps);
    _totalPlayTime->ChangeRepeated(step, steps);
}

// Looks the badges up when needed, because handlers subscribed in Init can fire before Start has
// filled the pointer.
void GameModel::RecountBadge(BadgeNotificationType badge) {
    if (!_badges) _badges = Models::Get<BadgesModel>();
    if (_badges) _badges->Update(badge);
}

void GameModel::OnBeforeSerialize() {
    _firstSessionStartStr = _firstSessionStart.ToString();
    GameModelBase::OnBeforeSerialize();
}

// A text that cannot be parsed leaves the first session's date as it was.
void GameModel::OnAfterDeserialize() {
    if (auto parsed = engine::DateTime::Parse(_firstSessionStartStr)) _firstSessionStart = *parsed;
    GameModelBase::OnAfterDeserialize();
}

// The date text is refreshed first, as the text and not the date itself is written.
engine::Json GameModel::ToJson() {
    OnBeforeSerialize();
    engine::Json j;
    WriteBaseJson(j);
    engine::Json tasks = engine::Json::array();
    for (const auto& s : TaskStatuses) tasks.push_back(s);
    j["TaskStatuses"] = tasks;
    j["_last24SessionDay"] = _last24SessionDay;
    j["_firstSessionStartStr"] = _firstSessionStartStr;
    engine::Json records = engine::Json::array();
    for (const auto& r : RandomTaskRecords) records.push_back(r);
    j["_randomTaskRecords"] = records;
    // Left out when nothing waits; FromJson then keeps the default.
    if (_offlineIncomeWaiting > 0) j["_offlineIncomeWaiting"] = _offlineIncomeWaiting;
    return j;
}

// Missing or wrongly typed entries keep their defaults, so older saves still load.
// OnAfterDeserialize has to come last, since it turns the text read here into the date.
std::unique_ptr<GameModel> GameModel::FromJson(const engine::Json& j) {
    auto model = std::make_unique<GameModel>();
    model->ReadBaseJson(j);
    if (auto it = j.find("TaskStatuses"); it != j.end() && it->is_array())
        for (const auto& s : *it) model->TaskStatuses.push_back(TaskStatus::FromJson(s));
    json_read::Integer(j, "_last24SessionDay", model->_last24SessionDay);
    if (auto it = j.find("_firstSessionStartStr"); it != j.end() && it->is_string())
        model->_firstSessionStartStr = it->get<std::string>();
    // Saves from before random tasks were kept have none: their random slots are handed out anew.
    if (auto it = j.find("_randomTaskRecords"); it != j.end() && it->is_array())
        for (const auto& r : *it)
            if (RandomTaskRecord record = RandomTaskRecord::FromJson(r); record.ID != 0)
                model->RandomTaskRecords.push_back(record);
    // Accepts only a positive, finite number, so a damaged entry cannot spoil the balance when it
    // is paid out.
    if (auto it = j.find("_offlineIncomeWaiting"); it != j.end() && it->is_number() && it->get<double>() > 0 &&
                                                     std::isfinite(it->get<double>()))
        model->_offlineIncomeWaiting = it->get<double>();
    model->OnAfterDeserialize();
    return model;
}

// The date is copied without its text, which ToJson builds anew before writing.
void GameModel::CopyFrom(const GameModel& source) {
    CopyBaseFrom(source);
    TaskStatuses = source.TaskStatuses;
    RandomTaskRecords = source.RandomTaskRecords;
    _firstSessionStart = source._firstSessionStart;
    _offlineIncomeWaiting = source._offlineIncomeWaiting;
}

// Takes income back out of the balance until PayOfflineIncome settles it, and returns all that
// waits. With 500 asked and a balance of 300 it holds 300; if 200 waited already, the result is
// 500.
double GameModel::HoldOfflineIncome(double value) {
    GameParam* soft = GetParam(T::Soft, true);
    // The inner maximum keeps the upper bound from falling below 0, since std::clamp is undefined
    // when its bounds are reversed.
    const double held = std::clamp(value, 0.0, std::max(0.0, soft->Value()));
    if (held > 0) soft->Change(-held);
    _offlineIncomeWaiting += held;
    return _offlineIncomeWaiting;
}

// Pays what waits times k: 300 with k 2 adds 600. The waiting amount is cleared before the balance
// changes, so a second call, even from a handler of that change, pays nothing.
void GameModel::PayOfflineIncome(double k) {
    const double value = _offlineIncomeWaiting * k;
    _offlineIncomeWaiting = 0.0;
    if (value > 0) GetParam(T::Soft, true)->Change(value);
}

}  // namespace game
