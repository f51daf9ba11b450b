#pragma once
// The strip of task cards on the HUD: one card per task slot with the task's text, icon and progress; a
// completed task's card changes look and its claim button opens the claim window.
#include <vector>

#include "engine/Animator.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseUIBehaviour.h"

namespace game {

class BaseTaskHandler;
class BuildingsContainer;
class GameModel;
class TaskModel;

class TaskCard : public engine::Cloneable<TaskCard, framework::BaseUIBehaviour> {
public:
    engine::GameObject* _activeContainer = nullptr;
    engine::GameObject* _completedContainer = nullptr;
    framework::BaseButton* _claimButton = nullptr;
    // The whole card while its task runs: a tap takes the player to the task's goal.
    framework::BaseButton* _goalButton = nullptr;
    engine::Text* _taskText = nullptr;
    engine::Text* _claimText = nullptr;
    engine::Text* _taskProgressText = nullptr;
    engine::Slider* _slider = nullptr;
    engine::Image* _icon = nullptr;
    engine::GameObject* _arrow = nullptr;

    void Init();
    void DrawCard(BaseTaskHandler* task);
    void Redraw();
    framework::BaseButton* ClaimButton() const { return _claimButton; }
    void OnPressedGoal();
    BaseTaskHandler* Task() const { return _task; }
    // Whether this card ever showed a task.
    bool HasTask() const { return _task != nullptr; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    BaseTaskHandler* _task = nullptr;
    BuildingsContainer* _buildings = nullptr;
    engine::Animator* _animation = nullptr;
};

class TaskCards : public engine::Cloneable<TaskCards, framework::BaseUIBehaviour> {
public:
    std::vector<TaskCard*> _cards;

    void Init();
    void RedrawCards();
    void HideCards();
    TaskCard* GetActiveTaskCard() const;

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    TaskModel* _tasks = nullptr;
    GameModel* _game = nullptr;
};

// The picture of a task: its building's for the building kinds, else one per kind.
std::string TaskIcon(const BaseTaskHandler& task, const BuildingsContainer* buildings);

}  // namespace game
