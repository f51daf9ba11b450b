/*
 * Converts a random task's terms between the stored record, the Tasks entry a handler is made
 * from, and JSON read from a save.
 */
#include "game/meta/RandomTaskRecord.h"

#include "engine/Json.h"
#include "framework/tools/EnumTools.h"
#include "game/numbers/BigNumber.h"

namespace game {

Tasks RandomTaskRecord::ToTask() const {
    Tasks t;
    t.ID = ID;
    t.TaskType = Type;
    t.Name = Name;
    t.ActionCount = ActionCount;
    t.Rewards.push_back(Reward);
    return t;
}

RandomTaskRecord RandomTaskRecord::FromTask(const Tasks& task) {
    RandomTaskRecord r;
    r.ID = task.ID;
    r.Type = task.TaskType;
    r.Name = task.Name;
    r.ActionCount = task.ActionCount;
    // Only the first reward is carried over; without one the record keeps its default Reward.
    if (!task.Rewards.empty()) r.Reward = task.Rewards.front();
    return r;
}

RandomTaskRecord RandomTaskRecord::FromJson(const engine::Json& j) {
    RandomTaskRecord r;
    int type = 0;
    // The negated comparison also turns away a NaN count. ID may already be filled when a later
    // check fails, so it is put back to 0.
    if (!json_read::Integer(j, "ID", r.ID) || !json_read::Integer(j, "Type", type) ||
        !framework::EnumTools::IsDefined<TaskType>(type) || !json_read::Number(j, "ActionCount", r.ActionCount) ||
        !(r.ActionCount > 0)) {
        r.ID = 0;
        return r;
    }
    r.Type = static_cast<TaskType>(type);
    if (auto it = j.find("Name"); it != j.end() && it->is_string()) r.Name = it->get<std::string>();
    if (auto it = j.find("Reward"); it != j.end()) from_json(*it, r.Reward);
    return r;
}

}  // namespace game
