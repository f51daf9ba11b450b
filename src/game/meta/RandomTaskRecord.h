#pragma once
// The terms of one random task as handed out. Random tasks match no fixed entry of the balance, so the game
// model stores these beside the statuses and a restart rebuilds the random tasks still on the cards.
#include <string>

#include "engine/JsonFwd.h"
#include "game/core/GameBalance.h"
#include "game/core/Reward.h"

namespace game {

struct RandomTaskRecord {
    int ID = 0;
    TaskType Type = TaskType::None;
    std::string Name;
    double ActionCount = 0.0;
    game::Reward Reward;

    // The task record a handler is made from.
    Tasks ToTask() const;
    static RandomTaskRecord FromTask(const Tasks& task);

    template <class J>
    friend void to_json(J& j, const RandomTaskRecord& r) {
        j["ID"] = r.ID;
        j["Type"] = static_cast<int>(r.Type);
        j["Name"] = r.Name;
        j["ActionCount"] = r.ActionCount;
        j["Reward"] = r.Reward;
    }
    // A record with ID 0 when the member is not a usable one.
    static RandomTaskRecord FromJson(const engine::Json& j);
};

}  // namespace game
