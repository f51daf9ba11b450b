#include "game/core/GameModel.h"

#include <cmath>

#include "engine/Clock.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameEvents.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/BoxesModel.h"
#include "game/meta/CardsModel.h"

namespace game {

using framework::AppEventsProvider;
using framework::Models;
using T = GameParamType;

namespace {
long long WholeSeconds(double seconds) { return static_cast<long long>(std::floor(seconds)); }
}  // namespace

framework::BaseModel* GameModel::Init() {
    GameModelBase::Init();
    const float startSoft = Balance ? Balance->StartSoft : 0.0f;
    CreateParam(T::Region, 1, true);
    auto soft = CreateParam(T::Soft, startSoft, false);
    soft->UpdatedEvent.Subscribe([this] { SoftUpdatedEvent.Raise(); });
    CreateParam(T::Tokens, Balance ? Balance->StartPaint : 0.0f, true);
    CreateParam(T::Hard, Balance ? Balance->StartHard : 0.0f, false);
    CreateParam(T::AwaitingHardReward, 0, true)->SetLevel(0);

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
    CreateParam(T::TotalSoft, startSoft, false);
    CreateParam(T::MaxOfflineTime, Balance ? Balance->MaxOfflineTime : 0, true);
    CreateParam(T::SessionN, 0, true);
    CreateParam(T::Rewarded, 0, true);

    CreateRewardTimers();

    _totalPlayTime = CreateParam(T::TotalPlayTime, 0, false).get();
    for (int kind = static_cast<int>(T::TaskTakeBuildingProgression);
         kind <= static_cast<int>(T::TaskBuildingLevelsRewardProgression); ++kind)
        CreateParam(static_cast<T>(kind), 0, true);
    return this;
}

void GameModel::CreateRewardTimers() {
    const GameBalance* b = Balance;
    auto target = [](double v) { return std::make_shared<BigNumber>(v); };
    _freeStoreHardCounter = CreateProgress(T::FreeStoreHardCounter, target(b ? b->FreeStoreHardMaxCount : 1), false);
    _freeStoreHardTimer = CreateProgress(T::FreeStoreHardTimer, target(b ? b->FreeStoreHardCd : 1), false);
    _freeStoreHardTimer->Pause();
    _freeStoreBoxCounter = CreateProgress(T::FreeStoreBoxCounter, target(1), false);
    _freeStoreBoxTimer = CreateProgress(T::FreeStoreBoxTimer, target(b ? b->FreeStoreBoxCd : 1), false);
    _freeStoreBoxTimer->Pause();
    _dailyRewardDay = CreateProgress(T::DailyRewardDay, target(b ? b->DailyRewardMaxDays : 1), false);
    _dailyRewardTimer = CreateProgress(T::DailyRewardTimer, target(b ? b->DailyRewardCd : 1), false);
    _dailyRewardTimer->Pause();
    _dailyAdRewardCount = CreateProgress(T::DailyAdRewardCount, target(b ? b->DailyAdRewardCount : 1), false);
    _dailyAdRewardTimer = CreateProgress(T::DailyAdRewardTimer, target(b ? b->DailyAdRewardTimer : 1), true);

    _freeStoreHardCounter->CompletedEvent.Subscribe([this] {
        StartTimer(*_freeStoreHardTimer);
        _freeStoreHardCounter->Reset();
        RecountBadge(0);
    });
    _freeStoreHardTimer->CompletedEvent.Subscribe([this] {
        StopTimer(*_freeStoreHardTimer);
        RecountBadge(0);
    });
    _freeStoreBoxCounter->CompletedEvent.Subscribe([this] {
        StartTimer(*_freeStoreBoxTimer);
        _freeStoreBoxCounter->Reset();
        RecountBadge(0);
    });
    _freeStoreBoxTimer->CompletedEvent.Subscribe([this] {
        StopTimer(*_freeStoreBoxTimer);
        RecountBadge(0);
    });
    _dailyRewardDay->CompletedEvent.Subscribe([this] {
        StartTimer(*_dailyRewardTimer);
        _dailyRewardDay->Reset();
        RecountBadge(0);
    });
    _dailyRewardTimer->CompletedEvent.Subscribe([this] {
        StopTimer(*_dailyRewardTimer);
        RecountBadge(0);
    });
    _dailyAdRewardCount->UpdatedEvent.Subscribe([this] {
        // The HUD's daily advertisement counter shows itself here once the HUD exists.
        (void)_dailyAdRewardCount;
    });
    _dailyAdRewardTimer->CompletedEvent.Subscribe([this] { _dailyAdRewardCount->Reset(); });
}

void GameModel::StartTimer(GameProgress& timer) {
    timer.SetValue(0.1);
    timer.Play();
}

void GameModel::StopTimer(GameProgress& timer) {
    timer.Reset();
    timer.Pause();
}

framework::BaseModel* GameModel::Start() {
    GameModelBase::Start();
    _buildings = Models::Get<BuildingsContainer>();
    _boosts = Models::Get<BoostsModel>();
    _cards = Models::Get<CardsModel>();
    _boxes = Models::Get<BoxesModel>();
    if (_boosts) _boosts->BoostStateChangedEvent.Subscribe([this](Boost* b) { OnBoostStateChanged(b); });
    CheckSession();
    return this;
}

void GameModel::CheckSession() {
    GameParam* session = GetParam(T::SessionN, true);
    if (session->IntValue() == 0) _firstSessionStart = engine::Clock::Now();
    session->Change(1);
    const long long played = WholeSeconds(_totalPlayTime->Value());
    if (played < 3600) return;
    const int days = static_cast<int>(engine::Clock::Now().SecondsSince(_firstSessionStart) / 86400.0);
    if (_last24SessionDay > days) return;
    _last24SessionDay = days;
    AppEventsProvider::TriggerEvent(GameEvents::Timer24, {std::any(days), std::any(static_cast<int>(played / 60)),
                                                          std::any(session->IntValue())});
}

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

bool GameModel::Spend(GameParamType type, const BigNumber& price) {
    GameParam* param = GetParam(type, true);
    if (param->Value() < price.Value()) return false;
    param->Change(-price.Value());
    return true;
}

bool GameModel::IsEnough(GameParamType type, const BigNumber& needed) {
    return GetParam(type, true)->Value() >= needed.Value();
}

void GameModel::AddMoney(const BigNumber& amount) {
    if (!(amount.Value() > 0)) return;
    GetParam(T::Soft, true)->Change(amount.Value());
    RegisterTotalMoneyIncome(amount.Value());
    RecountBadge(0);
    AppEventsProvider::TriggerEvent(GameEvents::CollectSoft, {std::any(amount.Value())});
}

void GameModel::AddTokens(double value) {
    GetParam(T::Tokens, true)->Change(value);
    RecountBadge(0);
}

void GameModel::RegisterTotalMoneyIncome(double value) { GetParam(T::TotalSoft, true)->Change(value); }

void GameModel::ClaimReward(const Reward* reward) {
    if (!reward) return;
    if (reward->Type == RewardType::Card) {
        ClaimCard(reward->Id, reward->AmountInt());
        return;
    }
    ClaimReward(reward->Type, reward->Amount);
}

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

void GameModel::OnBoostStateChanged(Boost* boost) {
    if (boost && _boosts && boost->TargetModel() == this) _boosts->UpdateBoostedParam(this, *boost);
}

double GameModel::SkipTime(double time) {
    double sum = 0.0;
    if (_buildings)
        for (BuildingModel* b : _buildings->All)
            if (b->IsRunningCycle()) sum += b->GetSkippedIncome(time);
    if (!(sum > 0)) return 0.0;
    const double before = Soft();
    AddMoney(sum);
    return Soft() - before;
}

bool GameModel::AutoSpawnEnabled() const {
    const GameParam* p = FindParam(T::AutoSpawn);
    return p && p->Level() > 1;
}

void GameModel::ProductionProgressOnCompleted() {
    if (_marauderCapacity->CurrentValue() < _marauderCapacity->TargetValue() && AutoSpawnEnabled()) TrySpawnMarauder();
}

void GameModel::TrySpawnMarauder() {
    if (_marauderCapacity->CurrentValue() >= _marauderCapacity->TargetValue()) return;
    if (_marauderProductionProgress->CurrentValue() < _marauderProductionProgress->TargetValue()) return;
    // Marauders need the units container; until it exists nothing is spawned.
}

void GameModel::MoveUnitsToBuilding(BuildingModel* /*building*/) {
    // Free marauders are sent once the units container exists.
}

void GameModel::OnLoaded() { ProductionProgressOnCompleted(); }

void GameModel::SetPaused(bool paused) {
    _paused = paused;
    if (_buildings) _buildings->Paused = paused;
}

bool GameModel::DailyRewardAvailable() const { return _dailyRewardTimer->CurrentValue() == 0.0; }

void GameModel::IncreaseDailyRewardDate() {
    _dailyRewardDay->Change(1, true);
    StartTimer(*_dailyRewardTimer);
    RecountBadge(0);
}

void GameModel::DecreaseStoreHardCounter() {
    _freeStoreHardCounter->Change(1, true);
    RecountBadge(0);
}

void GameModel::DecreaseStoreBoxCounter() {
    _freeStoreBoxCounter->Change(1, true);
    RecountBadge(0);
}

void GameModel::IncDailyAdCounter() { _dailyAdRewardCount->Change(1, true); }

void GameModel::RecountBadge(int /*badge*/) {
    // The badges model recounts here once it exists.
}

void GameModel::OnBeforeSerialize() {
    _firstSessionStartStr = _firstSessionStart.ToString();
    GameModelBase::OnBeforeSerialize();
}

void GameModel::OnAfterDeserialize() {
    if (auto parsed = engine::DateTime::Parse(_firstSessionStartStr)) _firstSessionStart = *parsed;
    GameModelBase::OnAfterDeserialize();
}

engine::Json GameModel::ToJson() {
    OnBeforeSerialize();
    engine::Json j;
    WriteBaseJson(j);
    engine::Json tasks = engine::Json::array();
    for (const auto& s : TaskStatuses) tasks.push_back(s);
    j["TaskStatuses"] = tasks;
    j["_last24SessionDay"] = _last24SessionDay;
    j["_firstSessionStartStr"] = _firstSessionStartStr;
    return j;
}

std::unique_ptr<GameModel> GameModel::FromJson(const engine::Json& j) {
    auto model = std::make_unique<GameModel>();
    model->ReadBaseJson(j);
    if (auto it = j.find("TaskStatuses"); it != j.end() && it->is_array())
        for (const auto& s : *it) model->TaskStatuses.push_back(TaskStatus::FromJson(s));
    json_read::Integer(j, "_last24SessionDay", model->_last24SessionDay);
    if (auto it = j.find("_firstSessionStartStr"); it != j.end() && it->is_string())
        model->_firstSessionStartStr = it->get<std::string>();
    model->OnAfterDeserialize();
    return model;
}

void GameModel::CopyFrom(const GameModel& source) {
    CopyBaseFrom(source);
    TaskStatuses = source.TaskStatuses;
    _firstSessionStart = source._firstSessionStart;
}

}  // namespace game
