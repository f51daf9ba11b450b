#pragma once
// The building upgrades: the improvements button on the HUD, then auto-collect for the first building.
#include <array>

#include "game/core/GameFlag.h"
#include "game/tutorial/TutorialStepsBase.h"

namespace game {

class BuyBuildingUpgradesTutorialSteps : public TutorialStepsBase {
public:
    // What the scenario unlocks on its way; kept by a game that broke it off (see TutorialModel::Start).
    static constexpr std::array<GameFlag, 2> UNLOCKS{GameFlag::UpgradeMaraudersUnlocked, GameFlag::HelicopterUnlocked};

    BuyBuildingUpgradesTutorialSteps();
    std::string TokenPrefix() const override { return "buy_building_upgrades"; }
    void FinishTutorial() override;

private:
    TutorialStepResult Announce();
    TutorialStepResult OpenUpgrades();
    TutorialStepResult BuyAutoCollect();
};

}  // namespace game
