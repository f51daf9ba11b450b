/*
 * Holds one task's progress as plain data that can be copied, stored and read back. The writer and
 * FromJson use the same keys, so a key changed on one side must change on the other.
 */
#pragma once
// The stored state of one task; the game model keeps every status ever handed out.
#include <array>

#include "engine/JsonFwd.h"
#include "framework/tools/EnumTools.h"

namespace game {

// These numbers go into the save as they are; renumbering them would change what existing records
// mean.
enum class TaskState : int { None = 0, InProgress = 1, Completed = 2, Finished = 3 };

struct TaskStatus {
    TaskStatus() = default;
    TaskStatus(int id, TaskState state) : ID(id), State(state) {}

    int ID = 0;
    TaskState State = TaskState::None;
    double CurrentCount = 0.0;
    int _value = 0;
    float _completedCount = 0.0f;

    void IncreaseCompletedCount() { _completedCount += 1.0f; }
    void SetStatus(TaskState state) { State = state; }
    void SetTriggeredCount(double count) { CurrentCount = count; }
    // Takes the ID along with the progress, so the receiver becomes the record of the source's
    // task.
    void CopyFrom(const TaskStatus& source) { *this = source; }

    template <class J>
    friend void to_json(J& j, const TaskStatus& s) {
        j["ID"] = s.ID;
        j["State"] = static_cast<int>(s.State);
        j["CurrentCount"] = s.CurrentCount;
        j["_value"] = s._value;
        j["_completedCount"] = s._completedCount;
    }
    // Unknown or wrongly typed members keep their defaults.
    static TaskStatus FromJson(const engine::Json& j);
};

}  // namespace game

template <>
struct framework::EnumMembers<game::TaskState> {
    using E = game::TaskState;
    // A new state needs an entry here and a larger array size.
    static constexpr std::array<EnumMember<E>, 4> list{
        {{E::None, "None"}, {E::InProgress, "InProgress"}, {E::Completed, "Completed"}, {E::Finished, "Finished"}}};
};
