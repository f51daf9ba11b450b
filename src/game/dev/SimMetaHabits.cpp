#include "game/dev/SimMetaHabits.h"

#include <vector>

#include "framework/model/Models.h"
#include "game/core/GameModel.h"

// The meta models join the build one by one; each habit compiles in with its model.
#if __has_include("game/meta/TaskModel.h")
#include "game/meta/TaskModel.h"
#define MARAUDERS_SIM_TASKS 1
#endif
#if __has_include("game/meta/CardsModel.h")
#include "game/meta/CardData.h"
#include "game/meta/CardsModel.h"
#define MARAUDERS_SIM_CARDS 1
#endif
#if __has_include("game/meta/BoxesModel.h")
#include "game/meta/BoxesModel.h"
#define MARAUDERS_SIM_BOXES 1
#endif

namespace game {

int SimMetaHabits::ClaimTasks() {
#ifdef MARAUDERS_SIM_TASKS
    auto* tasks = framework::Models::Get<TaskModel>();
    if (!tasks) return 0;
    // One claim a call: a claim can hand out a new task that is already complete.
    for (BaseTaskHandler* task : tasks->CurrentTasks())
        if (task && task->IsCompleted()) return tasks->Claim(task->ID()) ? 1 : 0;
    return 0;
#else
    return 0;
#endif
}

bool SimMetaHabits::OpenFreeBox([[maybe_unused]] GameModel& game) {
#ifdef MARAUDERS_SIM_BOXES
    auto* boxes = framework::Models::Get<BoxesModel>();
    if (!boxes) return false;
    // The free box is there while its cooldown stands paused at 0.
    const GameProgress& timer = game.FreeStoreBoxTimer();
    if (!timer.IsPaused() || timer.CurrentValue() > 0) return false;
    boxes->OpenFreeBox();
    game.DecreaseStoreBoxCounter();
    return true;
#else
    return false;
#endif
}

int SimMetaHabits::UpgradeCards() {
#ifdef MARAUDERS_SIM_CARDS
    auto* cards = framework::Models::Get<CardsModel>();
    if (!cards) return 0;
    int levels = 0;
    for (CardData* card : cards->Cards())
        for (int guard = 0; card && guard < 100 && card->CouldBeUpgraded() && cards->UpgradeCard(card->Id()); ++guard)
            ++levels;
    return levels;
#else
    return 0;
#endif
}

}  // namespace game
