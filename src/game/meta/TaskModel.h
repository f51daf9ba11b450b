#pragma once
// The tasks: the fixed chain of the balance, then random tasks; counted from app events, claimed for rewards.
#include <memory>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "framework/model/BaseModel.h"
#include "framework/tools/AppEventsProvider.h"
#include "game/core/GameBalance.h"
#include "game/meta/BaseTaskHandler.h"
#include "game/meta/RandomTaskRecord.h"
#include "game/tutorial/TutorialType.h"

namespace game {

class BuildingsContainer;
class GameModel;

class TaskModel : public framework::BaseModel {
public:
    // Random task ids start above this, so they never meet the ids of the fixed chain (the balance keeps
    // fixed ids below it).
    static constexpr int RANDOM_TASK_ID_BASE = 100000;
    static constexpr int OFFER_TASK_ID = 14;

    framework::BaseModel* Start() override;

    const std::vector<std::unique_ptr<BaseTaskHandler>>& ActiveTasks() const { return _activeTasks; }
    // The handlers still shown on the task cards (not yet claimed), in creation order.
    std::vector<BaseTaskHandler*> CurrentTasks() const;
    BaseTaskHandler* GetTask(int id) const;
    void RunTasks();
    BaseTaskHandler* RunTask(int id, bool activate);
    BaseTaskHandler* RunTask(const Tasks& entry, bool activate);
    void OnTaskCompleted(BaseTaskHandler* handler);
    void OnTaskFinished(BaseTaskHandler* handler);
    // The claim of a completed task, as its card does it. False when the task is not completed.
    bool Claim(int id);

    static bool IsRandomTaskId(int id) { return id > RANDOM_TASK_ID_BASE; }

    engine::Event<> TasksChanged;
    // A follow-up starts a tutorial; raised with its name ("ClaimReward", "BuildingUpgrades", "UpgradeCharacter").
    engine::Event<const std::string&> TutorialRequestedEvent;

private:
    void OnAction(int type, const framework::EventArgs& parameters);
    void CreateTasks();
    const RandomTask* DrawRandomTask();
    int NextRandomTaskId();
    void RebuildSavedTasks();
    const RandomTaskRecord* FindRandomRecord(int id) const;
    // Drops the claimed random tasks other than keep, and random statuses whose terms are gone.
    void DropSpentRandomTasks(const BaseTaskHandler* keep);
    bool BuildingLeftToTake() const;
    void RunFinishAction(const BaseTaskHandler& handler);
    void StartTutorial(TutorialType type);
    BaseTaskHandler* Append(std::unique_ptr<BaseTaskHandler> handler, bool announce);

    std::vector<Tasks> _tasks;
    std::vector<std::unique_ptr<BaseTaskHandler>> _activeTasks;
    std::vector<const RandomTask*> _randomTasks;
    int _randomTaskCounter = 0;
    GameModel* _game = nullptr;
    BuildingsContainer* _buildings = nullptr;
    const GameBalance* _balance = nullptr;
    bool _started = false;
};

}  // namespace game
