/*
 * Fills the HUD's task cards from the player's current tasks and sends a tap on a card to the
 * right place. TaskCards holds the models and hands the tasks out in order to its cards; a
 * TaskCard keeps the task it was given and redraws from it. TaskCards::Init has to run before
 * RedrawCards, which does nothing while the models are unset. A finished task leads to the claim
 * window, a running one through OnPressedGoal to its building, a window or the camera.
 */
#include "game/core/GameResources.h"
#include "game/ui/TaskCards.h"

#include <algorithm>
#include <cstdlib>

#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/input/GameCamera.h"
#include "game/meta/BaseTaskHandler.h"
#include "game/meta/TaskModel.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/CardWindows.h"
#include "game/ui/HudElements.h"
#include "game/ui/RewardWindows.h"
#include "game/ui/ScreenTexts.h"
#include "game/views/BuildingView.h"

namespace game {

using framework::Localization;
namespace st = screen_text;

// An empty result means "no picture known", and TaskCard::Redraw then leaves the sprite alone. A
// new task kind without a case here falls into the default and gets that empty result.
std::string TaskIcon(const BaseTaskHandler& task, const BuildingsContainer* buildings) {
    switch (task.GetTaskType()) {
    case TaskType::TakeBuilding:
    case TaskType::UpgradeBuilding:
    case TaskType::BuyAutoCollect: {
        // Random tasks name no building: their icon stays as it is.
        const std::string& var = task.Data().Var1;
        // Var1 holds the building's id as text, so "3" looks up building 3. Without a container or
        // an id the lookup is skipped.
        const BuildingModel* b = buildings && !var.empty() ? buildings->GetBuilding(std::atoi(var.c_str())) : nullptr;
        return b ? GameResourcesTools::GetSprite(b->Type()) : std::string();
    }
    case TaskType::UpgradeCard: return GameResourcesTools::GetSprite("IconUpgradeCards");
    case TaskType::SpawnMarauders: return GameResourcesTools::GetSprite("IconSpawnMarauders");
    case TaskType::CollectSoft: return GameResourcesTools::GetSprite("IconSoftTask");
    case TaskType::CollectTokens: return GameResourcesTools::GetSprite("IconTokens");
    case TaskType::BuildingLevels: return GameResourcesTools::GetSprite("IconAllBuildings");
    default: return {};
    }
}

// ---- TaskCard ----

void TaskCard::RemapReferences(const engine::CloneMap& map) {
    // A widget field added to the card needs its line here too, or a cloned card keeps the pointer
    // it was copied with. The task and the buildings are model objects, not parts of the card, so
    // they are left out.
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_activeContainer);
    map.Remap(_completedContainer);
    map.Remap(_claimButton);
    map.Remap(_goalButton);
    map.Remap(_taskText);
    map.Remap(_claimText);
    map.Remap(_taskProgressText);
    map.Remap(_slider);
    map.Remap(_icon);
    map.Remap(_arrow);
    map.Remap(_animation);
}

void TaskCard::Init() {
    _animation = gameObject().GetComponent<engine::Animator>();
    // The callback reads _task when pressed, so DrawCard can give the card another task without
    // setting the button up again.
    if (_claimButton)
        _claimButton->SetCallback([this] {
            if (!_task) return;
            if (auto* w = framework::GameUI::Get<ReceiveRewardWindow>()) w->Open(_task);
        });
    if (_goalButton) _goalButton->SetCallback([this] { OnPressedGoal(); });
}

// The order of the tests decides the target. An UpgradeBuilding task opens the named building's
// window if it is unlocked, moves the camera there if it is locked, and falls back to a taken
// building if none is named.
void TaskCard::OnPressedGoal() {
    if (!_task || _task->IsCompleted()) return;
    const std::string& var = _task->Data().Var1;
    BuildingModel* b = _buildings && !var.empty() ? _buildings->GetBuilding(std::atoi(var.c_str())) : nullptr;
    const TaskType type = _task->GetTaskType();
    if (b && b->IsUnlocked() && type == TaskType::UpgradeBuilding) {
        BuildingWindows::OpenInfo(b);
        return;
    }
    // A locked building is let through to the camera step below, since it has to be bought first.
    if (type == TaskType::BuyAutoCollect && (!b || b->IsUnlocked())) {
        if (auto* w = framework::GameUI::Get<UpgradeBuildingsWindow>()) w->Open();
        return;
    }
    if (b && b->View()) {
        // A building still to buy or to take: the camera goes where its button is.
        if (auto* camera = GameCamera::Instance()) camera->Focus(b->View()->PositionWithAssetOffset(), true, false);
        return;
    }
    if (type == TaskType::UpgradeCard) {
        if (auto* w = framework::GameUI::Get<CardsWindow>()) w->Open();
        return;
    }
    // With nothing taken yet there is no building to open, so control goes on to the task's window
    // at the end.
    if (type == TaskType::BuildingLevels || type == TaskType::UpgradeBuilding) {
        const std::vector<BuildingModel*> taken = _buildings ? _buildings->GetCurrentBuildings(false) : std::vector<BuildingModel*>{};
        if (!taken.empty()) {
            BuildingWindows::OpenInfo(taken.front());
            return;
        }
    }
    // Goals with no place of their own (marauders, income, tokens): the task's window says what to do.
    if (auto* w = framework::GameUI::Get<ReceiveRewardWindow>()) w->Open(_task);
}

void TaskCard::DrawCard(BaseTaskHandler* task) {
    _task = task;
    _buildings = framework::Models::Get<BuildingsContainer>();
    Redraw();
}

// Works from the stored task alone, so it can be called again whenever progress changes. Before
// the first DrawCard it does nothing.
void TaskCard::Redraw() {
    if (!_task) return;
    const bool completed = _task->IsCompleted();
    ui_tools::SetActive(_activeContainer, !completed);
    ui_tools::SetActive(_completedContainer, completed);
    ui_tools::SetActive(_goalButton, !completed);
    if (_animation) _animation->enabled = completed;
    if (_taskText) _taskText->text = _task->GetLocalizedDescription();
    if (_claimText) _claimText->text = Localization::Localized("claim_reward");
    const double current = _task->CurrentCount();
    const double target = _task->NeedCount();
    if (_taskProgressText) _taskProgressText->text = st::Amount(current) + "/" + st::Amount(target);
    // A task at 3 of 12 sets the slider to 0.25. A target of zero gives an empty slider instead of
    // a division by zero.
    if (_slider) _slider->SetValue(target > 0 ? static_cast<float>(current / target) : 0.0f);
    // The arrow is for the lowest task ids only: 4 shows it, 5 does not.
    ui_tools::SetActive(_arrow, _task->ID() < 5);
    if (_icon)
        if (const std::string icon = TaskIcon(*_task, _buildings); !icon.empty()) _icon->sprite = icon;
}

// ---- TaskCards ----

void TaskCards::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    // Taken by reference, so that the remapped pointer is written back into the vector.
    for (auto*& c : _cards) map.Remap(c);
}

// The cards start hidden and appear only when RedrawCards gives them a task.
void TaskCards::Init() {
    _tasks = framework::Models::Get<TaskModel>();
    _game = framework::Models::Get<GameModel>();
    for (TaskCard* card : _cards) {
        card->Init();
        card->gameObject().SetActive(false);
    }
}

void TaskCards::RedrawCards() {
    if (!_tasks || !_game) return;
    // No more slots than there are cards to show them on.
    const int slots = std::min(_game->GetParam(GameParamType::MaxTaskCards, true)->Level(),
                               static_cast<int>(_cards.size()));
    if (slots <= 0) return;
    const std::vector<BaseTaskHandler*> tasks = _tasks->CurrentTasks();
    if (tasks.empty()) {
        HideCards();
        return;
    }
    // Tasks fill the cards from the front. With 3 cards, 2 slots and 5 tasks, the first two cards
    // show the first two tasks and the third is hidden; with 1 task only the first card shows.
    std::size_t next = 0;
    for (int i = 0; i < static_cast<int>(_cards.size()); ++i) {
        TaskCard* card = _cards[static_cast<std::size_t>(i)];
        if (i >= slots || next >= tasks.size()) {
            card->gameObject().SetActive(false);
            continue;
        }
        // Drawn before it is switched on, so the card does not appear with its former task.
        card->DrawCard(tasks[next++]);
        card->gameObject().SetActive(true);
    }
}

// Hiding leaves each card its task, so HasTask stays true for a card that is out of sight.
void TaskCards::HideCards() {
    for (TaskCard* card : _cards) card->gameObject().SetActive(false);
}

// Goes by HasTask and not by visibility; null means that no card holds a task.
TaskCard* TaskCards::GetActiveTaskCard() const {
    for (TaskCard* card : _cards)
        if (card->HasTask()) return card;
    return nullptr;
}

}  // namespace game
