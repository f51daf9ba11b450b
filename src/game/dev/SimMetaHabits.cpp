#include "game/dev/SimMetaHabits.h"

#include <vector>

#include "framework/model/Models.h"
#include "game/core/GameModel.h"

// The meta models join the build one by one; each habit compiles in with its model.
#if __has_include("game/meta/TaskModel.h")
#include "game/meta/TaskModel.h"
#define MARAUDERS_SIM_TASKS 1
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
    std::vector<int> completed;
    for (BaseTaskHandler* task : tasks->CurrentTasks())
        if (task && task->IsCompleted()) completed.push_back(task->ID());
    int claimed = 0;
    for (int id : completed)
        if (tasks->Claim(id)) ++claimed;
    return claimed;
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

}  // namespace game
