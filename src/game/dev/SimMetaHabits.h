#pragma once
// The scripted player's habits around the meta models: each does nothing while its model is not in the game.
namespace game {

class GameModel;

struct SimMetaHabits {
    // Claims the first completed task, as its card's claim button does; returns 1 when one was claimed.
    static int ClaimTasks();
    // Takes the store's free box when its cooldown allows (the advertisement counts as watched).
    static bool OpenFreeBox(GameModel& game);
    // Presses the reward window's pick-up for every reward on show, so won copies reach the cards.
    static int PickUpRewards();
    // Levels up every card that has the copies and the tokens for it, as the card window's button does;
    // returns how many levels.
    static int UpgradeCards();
};

}  // namespace game
