#pragma once
// The central model: currencies and counters, unlock flags, marauder production and capacity, sessions and
// play time, the daily and store reward timers, rewards and payments.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/DateTime.h"
#include "engine/Event.h"
#include "game/core/GameModelBase.h"
#include "game/catchup/IStepSkipping.h"
#include "game/core/Reward.h"
#include "game/meta/BadgeNotificationType.h"
#include "game/meta/RandomTaskRecord.h"
#include "game/meta/TaskStatus.h"

namespace game {

class BadgesModel;
class Boost;
class BoostsModel;
class BoxesModel;
class BuildingModel;
class BuildingsContainer;
class CardData;
class CardsModel;
class OrdersModel;
class UnitModel;
class UnitsContainer;

class GameModel : public GameModelBase, public IStepSkipping {
public:
    static constexpr int RETURN_WINDOW_TIME = 300;

    framework::BaseModel* Init() override;
    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    // Currency and payment.
    bool Spend(GameParamType type, const BigNumber& price);
    bool IsEnough(GameParamType type, const BigNumber& needed);
    void AddMoney(const BigNumber& amount) { AddMoney(amount.Value()); }
    // A plain amount makes no number of its own (a number carries an event): income is added thousands of
    // times in a catch-up.
    void AddMoney(double amount);
    void AddTokens(double value);
    void RegisterTotalMoneyIncome(double value);
    void ClaimReward(const Reward* reward);
    void ClaimReward(const Reward& reward) { ClaimReward(&reward); }
    void ClaimReward(RewardType type, double amount);
    void ClaimCard(int id, int count);
    double SkipTime(double time);
    // What SkipTime(time) would pay now, paying nothing: the skipped income of every building running a cycle.
    double SkipTimeIncome(double time) const;

    // Marauders.
    void TrySpawnMarauder();
    void MoveUnitsToBuilding(BuildingModel* building);
    // The intro's marauders: placed at pos, sent from road node from through node to.
    void TutorSpawnMarauders(const glm::vec3& pos, int from, int to);
    // A stored unit after loading: its view, its position, its movement and its building's wait.
    void SpawnUnit(UnitModel* unit);
    bool AutoSpawnEnabled() const;
    int GetBadgeCount(BadgeNotificationType type) const;

    void OnLoaded();
    int Last24SessionDay() const { return _last24SessionDay; }
    // Raises the day event a session start found due; it waits for every model to have started (and so
    // subscribed), since the game model starts before the analytics model.
    void ReportSessionDay();
    bool Paused() const { return _paused; }
    void SetPaused(bool paused);

    // Focus and offline: the time away in the background is simulated by the loader; the reward timers see
    // the whole time the game was closed.
    void OnApplicationFocusChanged(bool active);
    void CalculateOffline(double allTime, double offlineTime);
    bool RunningInBackground() const { return _runningInBackground; }
    long long QuietSteps(float step, long long limit) const override;
    void SkipSteps(long long steps, float step) override;
    // How many of the next additions of step to the play time (at most limit) raise no minute's event.
    static long long PlayTimeQuietSteps(double played, float step, long long limit);

    // Reward timers.
    bool DailyRewardAvailable() const;
    void IncreaseDailyRewardDate();
    void DecreaseStoreHardCounter();
    void DecreaseStoreBoxCounter();
    void IncDailyAdCounter();

    engine::Event<> SoftUpdatedEvent;

    GameProgress& MarauderCapacity() const { return *_marauderCapacity; }
    GameProgress& MarauderProductionProgress() const { return *_marauderProductionProgress; }
    GameProgress& DailyRewardTimer() const { return *_dailyRewardTimer; }
    GameProgress& DailyAdRewardTimer() const { return *_dailyAdRewardTimer; }
    GameProgress& FreeStoreHardTimer() const { return *_freeStoreHardTimer; }
    GameProgress& FreeStoreBoxTimer() const { return *_freeStoreBoxTimer; }
    double Soft() const;
    engine::DateTime FirstSessionStart() const { return _firstSessionStart; }

    std::vector<TaskStatus> TaskStatuses;
    // The terms of the random tasks not yet claimed, so they outlive a restart.
    std::vector<RandomTaskRecord> RandomTaskRecords;

    // The welcome-back window pays the offline income when the player chooses: until then it waits here,
    // out of the soft currency and kept in the save, so a run ended with the window open loses nothing.
    double HoldOfflineIncome(double value);
    double OfflineIncomeWaiting() const { return _offlineIncomeWaiting; }
    // Pays what waits, times k, and forgets it.
    void PayOfflineIncome(double k);

    // Stored form: _level, _serializedFlags, _params, _progresses, TaskStatuses, _last24SessionDay,
    // _firstSessionStartStr, _randomTaskRecords, and _offlineIncomeWaiting while one waits.
    engine::Json ToJson();
    // A bare model read from its stored form (not initialised); CopyFrom takes it over.
    static std::unique_ptr<GameModel> FromJson(const engine::Json& j);
    void CopyFrom(const GameModel& source);

    void OnBeforeSerialize() override;
    void OnAfterDeserialize() override;

private:
    double _offlineIncomeWaiting = 0.0;
    void ProductionProgressOnCompleted();
    void CheckSession();
    void UpdatePlayTime(float deltaTime);
    void CreateRewardTimers();
    static void StartTimer(GameProgress& timer);
    static void StopTimer(GameProgress& timer);
    void RecountBadge(BadgeNotificationType badge);
    void OnCameToBuilding(UnitModel* unit, BuildingModel* building);
    // Follows a unit's arrival (when it heads for a building) and its stop.
    void ListenToUnit(UnitModel* unit, bool arrival);
    // A unit sent out: its arrival and stop are followed, a building it heads for expects its value, and one
    // that took a place at the base gives it back when it goes.
    void SeeOffUnit(UnitModel* unit, BuildingModel* building, double value, bool countsCapacity);
    void ForgetUnit(UnitModel* unit);
    // A unit that cannot move gives back its capacity slot and its building's pending value, and goes.
    void ReleaseUnit(UnitModel* unit);
    void OnBoostStateChanged(Boost* boost);
    // The cards model's weighted draw of an owned card; a warning when there is none.
    CardData* DrawCard();

    GameProgress* _marauderCapacity = nullptr;
    GameProgress* _marauderProductionProgress = nullptr;
    GameProgress* _dailyRewardTimer = nullptr;
    GameProgress* _dailyAdRewardTimer = nullptr;
    GameProgress* _freeStoreHardTimer = nullptr;
    GameProgress* _freeStoreBoxTimer = nullptr;
    GameProgress* _freeStoreHardCounter = nullptr;
    GameProgress* _freeStoreBoxCounter = nullptr;
    GameProgress* _dailyRewardDay = nullptr;
    GameProgress* _dailyAdRewardCount = nullptr;
    GameParam* _totalPlayTime = nullptr;

    BuildingsContainer* _buildings = nullptr;
    UnitsContainer* _units = nullptr;
    OrdersModel* _orders = nullptr;
    BadgesModel* _badges = nullptr;
    BoostsModel* _boosts = nullptr;
    CardsModel* _cards = nullptr;
    BoxesModel* _boxes = nullptr;

    // What the game model holds for each marauder it sent out.
    struct UnitLinks {
        engine::EventHandle arrival = 0;
        engine::EventHandle stopped = 0;
        BuildingModel* building = nullptr;
        double value = 0.0;
        bool countsCapacity = false;
    };
    std::map<UnitModel*, UnitLinks> _unitLinks;

    bool _paused = false;
    bool _runningInBackground = false;
    engine::DateTime _wentBackgroundTime;
    engine::DateTime _firstSessionStart;
    std::string _firstSessionStartStr;
    int _last24SessionDay = 0;
    std::optional<std::array<int, 3>> _sessionDayReport;
};

}  // namespace game
