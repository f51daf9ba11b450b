#pragma once
// The scripted player's habits around the meta models: each does nothing while its model is not in the game.
namespace game {

class GameModel;

struct SimMetaHabits {
    // Claims every completed task, as the task cards' claim buttons do; returns how many.
    static int ClaimTasks();
    // Takes the store's free box when its cooldown allows (the advertisement counts as watched).
    static bool OpenFreeBox(GameModel& game);
};

}  // namespace game
