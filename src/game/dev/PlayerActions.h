#pragma once
// What the player's buttons do, shared by the runner's commands and the simulator's scripted players.
// Each returns empty when the action was taken, else the refusal: a message token the game shows
// ("soft_not_enough", "max") or a note why the button is not there.
#include <string>

namespace game {

class BuildingModel;
class GameModel;

struct PlayerActions {
    // The building's price button.
    static std::string Buy(BuildingModel& building);
    // The building window's level-up in its price form.
    static std::string Upgrade(BuildingModel& building, GameModel& game);
    // The improvements window's auto-collect row.
    static std::string BuyAutoCollect(BuildingModel& building, GameModel& game);
    static std::string BuyAutoSpawn(GameModel& game);
    static std::string UpgradeProduction(GameModel& game);
    static std::string UpgradeCapacity(GameModel& game);
    // The HUD's spawn button.
    static std::string Spawn(GameModel& game);
};

}  // namespace game
