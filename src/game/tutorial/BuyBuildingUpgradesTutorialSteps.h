#pragma once
// The building upgrades: the improvements button on the HUD, then auto-collect for the first building.
#include "game/tutorial/TutorialStepsBase.h"

namespace game {

class BuyBuildingUpgradesTutorialSteps : public TutorialStepsBase {
public:
    BuyBuildingUpgradesTutorialSteps();
    std::string TokenPrefix() const override { return "buy_building_upgrades"; }
    void FinishTutorial() override;

private:
    TutorialStepResult Announce();
    TutorialStepResult OpenUpgrades();
    TutorialStepResult BuyAutoCollect();
};

}  // namespace game
