/*
 * Rebuilds a task status from stored JSON, laying each readable member over the defaults, so a
 * damaged record still gives a status.
 */
#include "game/meta/TaskStatus.h"

#include "game/numbers/BigNumber.h"

namespace game {

TaskStatus TaskStatus::FromJson(const engine::Json& j) {
    TaskStatus s;
    int state = 0;
    json_read::Integer(j, "ID", s.ID);
    // A whole number outside the enum, say 7, leaves State at None.
    if (json_read::Integer(j, "State", state) && framework::EnumTools::IsDefined<TaskState>(state))
        s.State = static_cast<TaskState>(state);
    json_read::Number(j, "CurrentCount", s.CurrentCount);
    json_read::Integer(j, "_value", s._value);
    json_read::Number(j, "_completedCount", s._completedCount);
    return s;
}

}  // namespace game
