/*
 * Works the meta models on behalf of a scripted player: tasks, the free store box, the reward
 * window and the cards. Each function looks its model or window up afresh, keeps no state between
 * calls and answers 0 or false when there is nothing to act on.
 */
#include "game/dev/SimMetaHabits.h"

#include <vector>

#include "framework/model/Models.h"
#include "framework/ui/GameUI.h"
#include "game/core/GameModel.h"
#include "game/meta/BoxesModel.h"
#include "game/meta/CardData.h"
#include "game/meta/CardsModel.h"
#include "game/meta/TaskModel.h"
#include "game/ui/RewardWindows.h"

namespace game {

int SimMetaHabits::ClaimTasks() {
    auto* tasks = framework::Models::Get<TaskModel>();
    if (!tasks) return 0;
    // One claim a call: a claim can hand out a new task that is already complete.
    for (BaseTaskHandler* task : tasks->CurrentTasks())
        if (task && task->IsCompleted()) return tasks->Claim(task->ID()) ? 1 : 0;
    return 0;
}

bool SimMetaHabits::OpenFreeBox(GameModel& game) {
    auto* boxes = framework::Models::Get<BoxesModel>();
    if (!boxes) return false;
    // The free box is there while its cooldown stands paused at 0.
    const GameProgress& timer = game.FreeStoreBoxTimer();
    if (!timer.IsPaused() || timer.CurrentValue() > 0) return false;
    boxes->OpenFreeBox();
    // The box model and the game model's counter are changed by separate calls, so the two belong
    // together.
    game.DecreaseStoreBoxCounter();
    return true;
}

int SimMetaHabits::PickUpRewards() {
    auto* show = framework::GameUI::Find<RewardOpeningWindow>();
    // Ends when the window closes or a pick-up is refused; the limit of 100 stops it if neither
    // happens.
    int n = 0;
    while (show && show->IsOpened() && n < 100 && show->PickUpNow()) ++n;
    return n;
}

int SimMetaHabits::UpgradeCards() {
    auto* cards = framework::Models::Get<CardsModel>();
    if (!cards) return 0;
    int levels = 0;
    for (CardData* card : cards->Cards())
        for (int guard = 0; card && guard < 100 && card->CouldBeUpgraded() && cards->UpgradeCard(card->Id()); ++guard)
            ++levels;
    return levels;
}

}  // namespace game
