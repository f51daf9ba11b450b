/*
 * Hands out tasks, feeds them app events and pays for them when claimed. Start rebuilds handlers
 * from the saved statuses, then RunTasks fills the free cards, from the fixed list at first and
 * with random tasks once the RandomTasks flag is set. OnAction routes each mapped event to the
 * unfinished handlers of its kind. A claim ends in OnTaskFinished, which pays, applies the finish
 * action and refills the cards. _activeTasks owns the handlers, while their statuses and the
 * random terms live in GameModel, so the two sides must be kept in step by id.
 */
#include "game/meta/TaskModel.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "framework/model/Models.h"
#include "framework/tools/SingletonAsset.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModel.h"
#include "game/core/MathModel.h"
#include "game/meta/OfferModel.h"
#include "game/tutorial/TutorialModel.h"

namespace game {

using framework::AppEventsProvider;
using framework::Models;
using T = GameParamType;

namespace {
// The task kind an app event counts for, or None.
TaskType MappedType(int event) {
    // Used both as the subscription filter in Start and as the routing in OnAction, so a new task
    // kind needs its event listed here to receive anything.
    switch (static_cast<GameEvents>(event)) {
    case GameEvents::TakeBuilding: return TaskType::TakeBuilding;
    case GameEvents::UpgradeBuilding: return TaskType::UpgradeBuilding;
    case GameEvents::BuyAutoCollect: return TaskType::BuyAutoCollect;
    case GameEvents::UpgradeCard: return TaskType::UpgradeCard;
    case GameEvents::SpawnMarauders: return TaskType::SpawnMarauders;
    case GameEvents::CollectSoft: return TaskType::CollectSoft;
    case GameEvents::CollectTokens: return TaskType::CollectTokens;
    case GameEvents::BuildingLevels: return TaskType::BuildingLevels;
    default: return TaskType::None;
    }
}

// The two parameters whose levels set a random task's goal and its pay.
struct RandomParams {
    T target;
    T reward;
};

bool RandomParamsOf(TaskType type, RandomParams& out) {
    switch (type) {
    case TaskType::TakeBuilding: out = {T::TaskTakeBuildingProgression, T::TaskTakeBuildingRewardProgression}; return true;
    case TaskType::UpgradeBuilding:
        out = {T::TaskUpgradeBuildingProgression, T::TaskUpgradeBuildingRewardProgression};
        return true;
    case TaskType::SpawnMarauders:
        out = {T::TaskSpawnMaraudersProgression, T::TaskSpawnMaraudersRewardProgression};
        return true;
    case TaskType::CollectSoft: out = {T::TaskCollectSoftProgression, T::TaskCollectSoftRewardProgression}; return true;
    case TaskType::BuildingLevels:
        out = {T::TaskBuildingLevelsProgression, T::TaskBuildingLevelsRewardProgression};
        return true;
    // A kind without curves leaves out untouched, and CreateTasks then stops handing out.
    default: return false;
    }
}
}  // namespace

framework::BaseModel* TaskModel::Start() {
    // A second subscription would run OnAction twice for one event and count progress double.
    if (_started) return this;
    _started = true;
    _game = Models::Get<GameModel>();
    _buildings = Models::Get<BuildingsContainer>();
    _balance = framework::SingletonAsset<GameBalance>::Instance();
    if (_balance) _tasks = _balance->Tasks;
    // Must come before RunTasks: rebuilt tasks occupy their cards, and otherwise new random tasks
    // would be dealt into places that saved ones still hold.
    RebuildSavedTasks();
    // Most app events (a building's state, the first building's pickups) count for no task kind.
    AppEventsProvider::Action().Subscribe(
        [this](int type, const framework::EventArgs& args) { OnAction(type, args); },
        AppEventsProvider::EventsTaken([](int type) { return MappedType(type) != TaskType::None; }));
    // Whoever unlocks the task cards (the intro, a developer switch), the first tasks are handed out then.
    if (_game)
        _game->Flags.ChangedEvent.Subscribe([this](GameFlag flag, bool on) {
            // Switching the flag off takes no task away.
            if (flag == GameFlag::TaskCards && on) RunTasks();
        });
    RunTasks();
    return framework::BaseModel::Start();
}

void TaskModel::RebuildSavedTasks() {
    if (!_game) return;
    // Clears spent entries first, so the loop makes no handlers for random tasks that are already
    // claimed.
    DropSpentRandomTasks(nullptr);
    // By index: the list is not changed here, but handlers look statuses up by id.
    for (std::size_t i = 0; i < _game->TaskStatuses.size(); ++i) {
        const int id = _game->TaskStatuses[i].ID;
        // Skips an id that already has a handler, so a duplicate status can't create a second one.
        if (GetTask(id)) continue;
        std::unique_ptr<BaseTaskHandler> handler;
        if (IsRandomTaskId(id)) {
            const RandomTaskRecord* record = FindRandomRecord(id);
            if (!record) continue;
            handler = BaseTaskHandler::Create(record->ToTask(), this, _game, _buildings);
        } else {
            auto entry = std::find_if(_tasks.begin(), _tasks.end(), [id](const Tasks& t) { return t.ID == id; });
            if (entry == _tasks.end()) {
                engine::Log::Error("Quest data: {}, don't found!", id);
                continue;
            }
            handler = BaseTaskHandler::Create(*entry, this, _game, _buildings);
        }
        handler->SetStatus(_game->TaskStatuses[i]);
        // Added directly and not through Append: a restored task is not news, so no TaskReceived
        // event goes out.
        _activeTasks.push_back(std::move(handler));
    }
}

const RandomTaskRecord* TaskModel::FindRandomRecord(int id) const {
    for (const auto& r : _game->RandomTaskRecords)
        if (r.ID == id) return &r;
    return nullptr;
}

void TaskModel::DropSpentRandomTasks(const BaseTaskHandler* keep) {
    // A claimed random task is never looked up again (ids go on from RandomTaskLastId), and a random status
    // without its terms (a save from before they were kept) can never be rebuilt; keeping either would
    // grow the save and every event's walk over the tasks for as long as the city is played.
    auto spent = [this](const TaskStatus& s) {
        return IsRandomTaskId(s.ID) && (s.State == TaskState::Finished || !FindRandomRecord(s.ID));
    };
    // The status of the kept handler must survive too, because that handler is still in use during
    // the claim.
    const int keepId = keep ? keep->ID() : 0;
    std::erase_if(_activeTasks, [&](const std::unique_ptr<BaseTaskHandler>& h) {
        if (h.get() == keep || !IsRandomTaskId(h->ID())) return false;
        // A random handler whose status is gone has nothing to store its progress in and is
        // dropped as well.
        const TaskStatus* s = h->Status();
        return !s || spent(*s);
    });
    std::erase_if(_game->TaskStatuses, [&](const TaskStatus& s) { return s.ID != keepId && spent(s); });
    // Records are judged by the statuses that remain. The kept task's record goes at once if its
    // status is Finished; the status itself follows on a later cleanup.
    std::erase_if(_game->RandomTaskRecords, [this](const RandomTaskRecord& r) {
        const auto status = std::find_if(_game->TaskStatuses.begin(), _game->TaskStatuses.end(),
                                         [&r](const TaskStatus& s) { return s.ID == r.ID; });
        return status == _game->TaskStatuses.end() || status->State == TaskState::Finished;
    });
}

// Includes completed tasks that are not yet claimed, so they go on holding their card. The
// pointers stay owned by _activeTasks and must not be kept past a claim.
std::vector<BaseTaskHandler*> TaskModel::CurrentTasks() const {
    std::vector<BaseTaskHandler*> out;
    for (const auto& h : _activeTasks)
        if (!h->IsFinished()) out.push_back(h.get());
    return out;
}

BaseTaskHandler* TaskModel::GetTask(int id) const {
    for (const auto& h : _activeTasks)
        if (h->ID() == id) return h.get();
    return nullptr;
}

void TaskModel::RunTasks() {
    if (!_game || !_game->Flags.Has(GameFlag::TaskCards)) return;
    // From this flag on, the fixed list is no longer dealt.
    if (_game->Flags.Has(GameFlag::RandomTasks)) {
        CreateTasks();
        return;
    }
    std::vector<int> finished;
    for (const auto& s : _game->TaskStatuses)
        if (s.State == TaskState::Finished) finished.push_back(s.ID);
    const int slots = _game->GetParam(T::MaxTaskCards, true)->Level();
    int run = 0;
    // List order decides who gets a card. With 3 slots and task 1 finished, tasks 2, 3 and 4 run;
    // if 2 is already running, RunTask just returns it, yet it still uses up one of the 3.
    for (const auto& entry : _tasks) {
        if (run >= slots) break;
        if (std::find(finished.begin(), finished.end(), entry.ID) != finished.end()) continue;
        RunTask(entry, true);
        ++run;
    }
}

BaseTaskHandler* TaskModel::RunTask(int id, bool activate) {
    auto entry = std::find_if(_tasks.begin(), _tasks.end(), [id](const Tasks& t) { return t.ID == id; });
    if (entry == _tasks.end()) {
        engine::Log::Error("Quest data: {}, don't found!", id);
        return nullptr;
    }
    return RunTask(*entry, activate);
}

BaseTaskHandler* TaskModel::RunTask(const Tasks& entry, bool activate) {
    // Keeps one handler per id. The result is the running handler, not a restarted one.
    if (BaseTaskHandler* existing = GetTask(entry.ID)) {
        engine::Log::Warning("Quest {} already exists", existing->ToString());
        return existing;
    }
    if (!_game) return nullptr;
    auto status = std::find_if(_game->TaskStatuses.begin(), _game->TaskStatuses.end(),
                               [&](const TaskStatus& s) { return s.ID == entry.ID; });
    // The status is created before the handler, which looks it up by id. With activate false none
    // is added, so the handler may be left without one.
    if (status == _game->TaskStatuses.end() && activate)
        _game->TaskStatuses.emplace_back(entry.ID, TaskState::InProgress);
    auto handler = BaseTaskHandler::Create(entry, this, _game, _buildings);
    if (TaskStatus* s = handler->Status()) handler->SetStatus(*s);
    return Append(std::move(handler), true);
}

BaseTaskHandler* TaskModel::Append(std::unique_ptr<BaseTaskHandler> handler, bool announce) {
    // Taken before the move empties the unique_ptr. The address stays valid when the vector grows,
    // as only the owning pointers are moved.
    BaseTaskHandler* raw = handler.get();
    _activeTasks.push_back(std::move(handler));
    // A task that is already completed joins silently, without either event.
    if (!announce || raw->IsCompleted()) return raw;
    TasksChanged.Raise();
    AppEventsProvider::TriggerEvent(GameEvents::TaskReceived, {std::any(raw->ID())});
    return raw;
}

int TaskModel::NextRandomTaskId() {
    GameParam* last = _game->GetParam(T::RandomTaskLastId, true);
    // Starts from the highest of the last id given, the random base and every fixed id, so a
    // random task can't share an id with a listed one.
    int id = std::max(last->IntValue(), RANDOM_TASK_ID_BASE);
    for (const auto& t : _tasks) id = std::max(id, t.ID);
    auto taken = [this](int candidate) {
        return std::any_of(_game->TaskStatuses.begin(), _game->TaskStatuses.end(),
                           [candidate](const TaskStatus& s) { return s.ID == candidate; });
    };
    // Steps at least once, then past ids still in the statuses: from 1000, with 1001 in use, it
    // gives 1002.
    do ++id;
    while (taken(id));
    // Stored so that ids of claimed tasks, whose statuses are dropped, are not given out again.
    last->SetValue(id);
    return id;
}

// Makes up to five draws and removes each rejected entry from the pool, so it isn't drawn again
// until the pool runs empty and is refilled. Null means no task this time. CreateTasks resets the
// pool and the counter before each call.
const RandomTask* TaskModel::DrawRandomTask() {
    for (; _randomTaskCounter < 5; ++_randomTaskCounter) {
        // The pool holds pointers into the balance's own list, so it must not outlive that list or
        // any change to it.
        if (_randomTasks.empty() && _balance)
            for (const auto& r : _balance->RandomTasks) _randomTasks.push_back(&r);
        if (_randomTasks.empty()) return nullptr;
        const int index = framework::Random::GetRandomItemIndex(_randomTasks);
        if (index < 0) return nullptr;
        const RandomTask* drawn = _randomTasks[static_cast<std::size_t>(index)];
        // Only running tasks block a kind: finished ones would make random tasks dry up.
        const bool running = std::any_of(_activeTasks.begin(), _activeTasks.end(), [drawn](const auto& h) {
            return h->GetTaskType() == drawn->Type && !h->IsFinished();
        });
        // A take-building task with every building taken could never end and would hold its card for good.
        const bool pointless = drawn->Type == TaskType::TakeBuilding && !BuildingLeftToTake();
        if (!running && !pointless && drawn->Weight > 0) return drawn;
        _randomTasks.erase(_randomTasks.begin() + index);
    }
    return nullptr;
}

void TaskModel::CreateTasks() {
    // The parameter's level is the number of cards.
    const int slots = _game->GetParam(T::MaxTaskCards, true)->Level();
    // Each pass either adds one unfinished task or returns, so the loop ends. The returns before
    // the id is drawn leave the curves and the saved lists unchanged.
    while (static_cast<int>(CurrentTasks().size()) < slots) {
        _randomTasks.clear();
        _randomTaskCounter = 0;
        const RandomTask* drawn = DrawRandomTask();
        if (!drawn) return;
        RandomParams params{};
        if (!RandomParamsOf(drawn->Type, params)) return;
        GameParam* targetLevel = _game->GetParam(params.target, true);
        GameParam* rewardLevel = _game->GetParam(params.reward, true);
        double target = MathModel::GetValue(*targetLevel, false);
        // The comparison is written so that NaN fails too; an infinite goal could never be
        // reached.
        if (!(target > 0) || !std::isfinite(target)) return;
        // The levels goal counts the whole city: a city already past it would complete the task as it is
        // handed out, so then the goal lies that far beyond where the city stands. Random tasks name no
        // building, so only the levels kind counts from the city at hand-out.
        if (drawn->Type == TaskType::BuildingLevels && _buildings) {
            const double levels = _buildings->GetAllBuildingLevels();
            // With a goal of 100, a city at 80 levels keeps 100, while one at 120 gets 220.
            // Equality counts as past: at 100 the goal becomes 200.
            if (levels >= target) target += levels;
        }
        const int id = NextRandomTaskId();
        Tasks record;
        record.ID = id;
        record.TaskType = drawn->Type;
        record.Name = drawn->Name;
        record.ActionCount = target;
        // The fallback pay, kept when there is no reward list, the amount is not finite or the
        // draw returns nothing.
        Reward reward(RewardType::Hard, id, 5);
        const double amount = MathModel::GetValue(*rewardLevel, false);
        if (_balance && !_balance->RandomTasksRewards.empty() && std::isfinite(amount)) {
            std::vector<const RandomTaskReward*> rewards;
            for (const auto& r : _balance->RandomTasksRewards) rewards.push_back(&r);
            if (const RandomTaskReward* r = framework::Random::GetRandomItem(rewards))
                reward = Reward(r->Type, id, amount);
        }
        // The next task of this kind asks and pays by the curves' next level: with goals that never grew,
        // a city earning millions met a collect-soft goal with one income, claim after claim.
        targetLevel->IncLevel();
        rewardLevel->IncLevel();
        record.Rewards.push_back(reward);
        // Status and record are stored before the handler is made: the handler finds its status by
        // id, and a restart needs both to rebuild the task.
        _game->TaskStatuses.emplace_back(id, TaskState::InProgress);
        _game->RandomTaskRecords.push_back(RandomTaskRecord::FromTask(record));
        auto handler = BaseTaskHandler::Create(record, this, _game, _buildings);
        if (TaskStatus* s = handler->Status()) handler->SetStatus(*s);
        Append(std::move(handler), true);
    }
}

bool TaskModel::BuildingLeftToTake() const {
    // Without a container nothing counts as left, so DrawRandomTask rejects take-building tasks.
    if (!_buildings) return false;
    bool left = false;
    _buildings->Foreach([&left](BuildingModel* b) {
        const BuildingState state = b->State();
        // The hub doesn't count, and neither does a building already waiting for marauders.
        if (!b->IsHub() && (state == BuildingState::NotBuilt || state == BuildingState::WaitingForPreviousBuilt))
            left = true;
    });
    return left;
}

void TaskModel::OnTaskCompleted(BaseTaskHandler* handler) {
    TasksChanged.Raise();
    // Completing task 1 also starts the tutorial on claiming.
    if (handler && handler->ID() == 1) StartTutorial(TutorialType::ClaimReward);
}

bool TaskModel::Claim(int id) {
    BaseTaskHandler* h = GetTask(id);
    // An unknown id or an incomplete task changes nothing and returns false.
    if (!h || !h->IsCompleted()) return false;
    h->Finish();
    return true;
}

void TaskModel::OnTaskFinished(BaseTaskHandler* handler) {
    if (!handler || !_game) return;
    const int id = handler->ID();
    // The first reward is the one the claim window shows, and the one that is paid.
    if (!handler->Rewards().empty()) _game->ClaimReward(handler->Rewards().front());
    // The claimed handler is still running this call, so it goes with the next claim.
    if (IsRandomTaskId(id)) DropSpentRandomTasks(handler);
    // Runs before RunTasks, so an extra card or the switch to random tasks already applies to this
    // refill. It still reads the handler, which is why the cleanup above had to spare it.
    RunFinishAction(*handler);
    RunTasks();
    TasksChanged.Raise();
    AppEventsProvider::TriggerEvent(GameEvents::TaskFinished, {std::any(id)});
    engine::Log::Info("task_finished: {}", id);
}

void TaskModel::StartTutorial(TutorialType type) {
    // Raised even when there is no TutorialModel, so listeners hear of the request either way.
    TutorialRequestedEvent.Raise(framework::EnumTools::Name(type));
    if (auto* tutorial = Models::Get<TutorialModel>()) tutorial->StartTutorial(type, 0);
}

void TaskModel::RunFinishAction(const BaseTaskHandler& handler) {
    switch (handler.ActionFinish()) {
    case TaskAction::IncreaseMaxTaskCards: _game->GetParam(T::MaxTaskCards, true)->IncLevel(); break;
    case TaskAction::RunTutorialBuyUpgradeBuildings: {
        // The tutorial teaches buying auto-collect for the first building, so that building decides.
        BuildingModel* first = _buildings ? _buildings->GetBuilding(1) : nullptr;
        if (!first || !first->AutoCollectUnlocked()) StartTutorial(TutorialType::BuildingUpgrades);
        break;
    }
    case TaskAction::RunTutorialUpgradeCharacter: StartTutorial(TutorialType::UpgradeCharacter); break;
    case TaskAction::SetFlagRandomTasks: _game->Flags.Set(GameFlag::RandomTasks); break;
    case TaskAction::RunOffer:
        if (auto* offers = Models::Get<OfferModel>()) {
            // Needs both the offer model and a matching config; if either is missing, the action
            // does nothing.
            if (const OfferConfig* c = _balance ? _balance->GetOfferConfig(OFFER_TASK_ID) : nullptr) {
                offers->StartOffer(*c);
                offers->OpenOffer(OFFER_TASK_ID);
            }
        }
        break;
    default: break;
    }
}

void TaskModel::OnAction(int type, const framework::EventArgs& parameters) {
    const TaskType mapped = MappedType(type);
    if (mapped == TaskType::None) return;
    // Targets are gathered before any is processed, because a handler added to _activeTasks along
    // the way would invalidate a walk over that vector.
    std::vector<BaseTaskHandler*> targets;
    for (const auto& h : _activeTasks)
        if (h->GetTaskType() == mapped && !h->IsCompleted() && !h->IsFinished()) targets.push_back(h.get());
    for (BaseTaskHandler* h : targets) h->Process(parameters);
    // Raised once per event, however many tasks took it, and not at all when none did.
    if (!targets.empty()) TasksChanged.Raise();
}

}  // namespace game
