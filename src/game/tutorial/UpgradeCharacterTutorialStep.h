#pragma once
// The card upgrade: after the first card is picked up, the cards button, a card's tile and its upgrade button.
#include <array>

#include "game/core/GameFlag.h"
#include "game/tutorial/TutorialStepsBase.h"

namespace game {

class UpgradeCharacterTutorialStep : public TutorialStepsBase {
public:
    // The card whose tile the finger points at.
    static constexpr int CARD_ID = 3;
    // What the scenario unlocks on its way; kept by a game that broke it off (see TutorialModel::Start).
    static constexpr std::array<GameFlag, 2> UNLOCKS{GameFlag::CardsUnlocked, GameFlag::StoreUnlocked};

    UpgradeCharacterTutorialStep();
    std::string TokenPrefix() const override { return "upgrade_character"; }
    void FinishTutorial() override;

private:
    TutorialStepResult WaitForCard();
    TutorialStepResult Announce();
    TutorialStepResult OpenCards();
    TutorialStepResult OpenCard();
    TutorialStepResult UpgradeCard();
};

}  // namespace game
