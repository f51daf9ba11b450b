#pragma once
// The live object of one task: counts progress from app events into the task's stored status.
#include <memory>
#include <string>

#include "framework/tools/AppEventsProvider.h"
#include "game/core/GameBalance.h"
#include "game/meta/TaskStatus.h"

namespace game {

class BuildingsContainer;
class GameModel;
class TaskModel;

class BaseTaskHandler {
public:
    BaseTaskHandler(Tasks data, TaskModel* model, GameModel* game, BuildingsContainer* buildings);
    virtual ~BaseTaskHandler() = default;

    // The handler of the record's kind, with the kind's counting at creation done.
    static std::unique_ptr<BaseTaskHandler> Create(const Tasks& data, TaskModel* model, GameModel* game,
                                                   BuildingsContainer* buildings);

    BaseTaskHandler* SetStatus(TaskStatus& status);
    // One app event's arguments.
    virtual void Process(const framework::EventArgs& parameters);
    virtual void Increment() { Increment(1.0); }
    virtual std::string GetLocalizedDescription() const;
    void Increment(double n);
    void SetCount(double n);
    // The claim: Completed becomes Finished and the model hands out the rewards.
    void Finish();

    const Tasks& Data() const { return _data; }
    int ID() const { return _data.ID; }
    TaskType GetTaskType() const { return _data.TaskType; }
    TaskAction ActionFinish() const { return _data.ActionFinish; }
    const std::vector<Reward>& Rewards() const { return _data.Rewards; }
    double CurrentCount() const { return _currentCount; }
    double NeedCount() const { return _data.ActionCount; }
    std::string DescriptionToken() const;
    // The status of this task in the game model, or none.
    TaskStatus* Status() const;
    TaskState State() const;
    bool IsCompleted() const { return State() == TaskState::Completed; }
    bool IsFinished() const { return State() == TaskState::Finished; }
    std::string ToString() const;

protected:
    // The kind's own count from the city when the handler is made.
    virtual void CountAtCreation() {}
    // The building of the building kinds: Var1 as an integer, 0 when it is not one.
    int GetBuildingId() const;
    // Random tasks name no building: any building counts for them.
    bool NamesBuilding() const { return !_data.Var1.empty(); }
    // False for an event about another building.
    bool IsAboutMyBuilding(const framework::EventArgs& parameters) const;
    // The count the city shows now: set as the count while in progress.
    void Recount(double value);

    Tasks _data;
    TaskModel* _model;
    GameModel* _game;
    BuildingsContainer* _buildings;
    double _currentCount = 0.0;

private:
    void OnCompleted();
};

}  // namespace game
