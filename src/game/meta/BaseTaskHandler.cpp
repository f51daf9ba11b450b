/*
 * Follows one task from its first counted action to its finish. Create picks the handler class and
 * loads the saved count; events then move the count while the task is InProgress, and reaching
 * ActionCount completes it. Finish later takes it from Completed to Finished, and TaskModel is
 * told of both steps. The state lives in the game's TaskStatuses, found by ID, while _currentCount
 * is a working copy written back at each change.
 */
#include "game/meta/BaseTaskHandler.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "framework/localization/Localization.h"
#include "game/core/GameModel.h"
#include "game/meta/TaskHandlers.h"
#include "game/meta/TaskModel.h"

namespace game {

BaseTaskHandler::BaseTaskHandler(Tasks data, TaskModel* model, GameModel* game, BuildingsContainer* buildings)
    : _data(std::move(data)), _model(model), _game(game), _buildings(buildings) {}

std::unique_ptr<BaseTaskHandler> BaseTaskHandler::Create(const Tasks& data, TaskModel* model, GameModel* game,
                                                         BuildingsContainer* buildings) {
    std::unique_ptr<BaseTaskHandler> h;
    switch (data.TaskType) {
    case TaskType::TakeBuilding: h = std::make_unique<TakeBuildingTaskHandler>(data, model, game, buildings); break;
    case TaskType::UpgradeBuilding: h = std::make_unique<UpgradeBuildingTaskHandler>(data, model, game, buildings); break;
    case TaskType::BuyAutoCollect: h = std::make_unique<BuyAutoCollectTaskHandler>(data, model, game, buildings); break;
    case TaskType::UpgradeCard: h = std::make_unique<UpgradeCardTaskHandler>(data, model, game, buildings); break;
    case TaskType::SpawnMarauders: h = std::make_unique<SpawnMaraudersTaskHandler>(data, model, game, buildings); break;
    case TaskType::CollectSoft: h = std::make_unique<CollectSoftTaskHandler>(data, model, game, buildings); break;
    case TaskType::CollectTokens: h = std::make_unique<CollectTokensTaskHandler>(data, model, game, buildings); break;
    case TaskType::BuildingLevels: h = std::make_unique<AllBuildingLevels>(data, model, game, buildings); break;
    // A type without a case gets the base handler, whose Process counts every event it is given,
    // whatever the arguments.
    default: h = std::make_unique<BaseTaskHandler>(data, model, game, buildings); break;
    }
    // The saved count goes in before CountAtCreation, so it cannot overwrite what a handler counts
    // there.
    if (TaskStatus* s = h->Status()) h->_currentCount = s->CurrentCount;
    h->CountAtCreation();
    return h;
}

TaskStatus* BaseTaskHandler::Status() const {
    // Looked up each time: the status list grows and moves its entries.
    if (!_game) return nullptr;
    // The pointer returned is good only until the list changes, so use it at once and do not keep
    // it.
    for (auto& s : _game->TaskStatuses)
        if (s.ID == _data.ID) return &s;
    return nullptr;
}

BaseTaskHandler* BaseTaskHandler::SetStatus(TaskStatus& status) {
    // The status of another task is ignored; the handler is returned either way, so calls can be
    // chained.
    if (status.ID != _data.ID) return this;
    _currentCount = status.CurrentCount;
    return this;
}

TaskState BaseTaskHandler::State() const {
    const TaskStatus* s = Status();
    return s ? s->State : TaskState::None;
}

std::string BaseTaskHandler::DescriptionToken() const {
    if (!_data.Name.empty()) return _data.Name;
    // An unnamed UpgradeCard task gives "quest_UpgradeCard".
    return "quest_" + framework::EnumTools::Name(_data.TaskType);
}

std::string BaseTaskHandler::GetLocalizedDescription() const {
    return framework::Localization::Localized(DescriptionToken());
}

std::string BaseTaskHandler::ToString() const {
    return fmt::format("{} ({})", _data.ID, framework::EnumTools::Name(_data.TaskType));
}

void BaseTaskHandler::Process(const framework::EventArgs&) { Increment(); }

void BaseTaskHandler::Increment(double n) {
    // This check also protects the Status() calls below: without an entry State gives None, so
    // past this line the pointer is not null.
    if (State() != TaskState::InProgress) return;
    // With ActionCount 10 and a count of 8, adding 5 stores 10 and completes the task. The inner
    // max keeps the upper bound from dropping below 0, which std::clamp requires.
    _currentCount = std::clamp(_currentCount + n, 0.0, std::max(0.0, _data.ActionCount));
    Status()->SetTriggeredCount(_currentCount);
    if (_currentCount >= _data.ActionCount) OnCompleted();
}

void BaseTaskHandler::SetCount(double n) {
    if (State() != TaskState::InProgress) return;
    // Replaces the count instead of adding to it, so progress can also go down. The value is not
    // capped here; Recount does that first.
    _currentCount = n;
    Status()->SetTriggeredCount(_currentCount);
    if (_currentCount >= _data.ActionCount) OnCompleted();
}

void BaseTaskHandler::Recount(double value) {
    if (State() != TaskState::InProgress) return;
    // With ActionCount 10, a value of 15 is stored as 10.
    SetCount(std::min(value, _data.ActionCount));
}

void BaseTaskHandler::OnCompleted() {
    // Callers must have seen InProgress, which proves that the entry exists.
    TaskStatus* s = Status();
    s->IncreaseCompletedCount();
    s->SetStatus(TaskState::Completed);
    // Told last, so the model finds the task already Completed. The status pointer is not used
    // after this call, which may change the list.
    if (_model) _model->OnTaskCompleted(this);
}

void BaseTaskHandler::Finish() {
    // Only a completed task can finish, so a repeated call does not tell the model again.
    if (State() != TaskState::Completed) return;
    Status()->SetStatus(TaskState::Finished);
    if (_model) _model->OnTaskFinished(this);
}

int BaseTaskHandler::GetBuildingId() const {
    const std::string& s = _data.Var1;
    if (s.empty()) return 0;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old error would spoil
    // the test below.
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    // The whole text must be a number from 0 to 1000000: "12" gives 12, while "12a", "-3" and
    // "2000000" give 0.
    if (end != s.c_str() + s.size() || errno != 0 || v < 0 || v > 1000000) return 0;
    return static_cast<int>(v);
}

bool BaseTaskHandler::IsAboutMyBuilding(const framework::EventArgs& parameters) const {
    // An event counts unless it clearly names another building: with Var1 "7", a first argument of
    // int 3 is refused, while one that is missing or not an int is accepted.
    if (parameters.empty() || !NamesBuilding()) return true;
    const int* id = std::any_cast<int>(&parameters[0]);
    return !id || *id == GetBuildingId();
}

}  // namespace game
