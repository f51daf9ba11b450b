/*
 * Leads the player from the first collected card to its upgrade as a chain of five steps. Each
 * step sets up the overlay and the allowed button, then returns the result that ends it: a game
 * event, or a tap for the announcement. The scene drag is switched off in the first step and given
 * back in the last, so the steps depend on their order.
 */
#include "game/tutorial/UpgradeCharacterTutorialStep.h"

#include "game/core/GameModel.h"
#include "game/tutorial/TutorialTargets.h"

namespace game {

using Result = TutorialStepResult;
namespace targets = tutorial_targets;

UpgradeCharacterTutorialStep::UpgradeCharacterTutorialStep() {
    RegisterTutorialSteps({
        [this] { return WaitForCard(); },
        [this] { return Announce(); },
        [this] { return OpenCards(); },
        [this] { return OpenCard(); },
        [this] { return UpgradeCard(); },
    });
}

Result UpgradeCharacterTutorialStep::WaitForCard() {
    SetInteraction(InteractionFlags::IgnoreSceneDrag, true);
    return Result::OnEvent(GameEvents::FirstCollectCard);
}

Result UpgradeCharacterTutorialStep::Announce() {
    // Both flags are set before the tip appears, since the next step points at the cards button.
    if (Game)
        for (GameFlag flag : UNLOCKS) Game->Flags.Set(flag);
    BlockerOn();
    ShowTip("upgrade_character_step1");
    return Result::Tap();
}

Result UpgradeCharacterTutorialStep::OpenCards() {
    targets::Highlight("CardsButton");
    framework::BaseButton* cards = targets::HudElementButton("CardsButton");
    FingerOn(cards, "HUD cards button");
    OnlyButton(cards);
    return Result::OnEvent(GameEvents::FirstOpenCardsWindow);
}

Result UpgradeCharacterTutorialStep::OpenCard() {
    // Takes back the highlight that OpenCards put on the HUD button before the finger moves on to
    // the tile.
    targets::UndoHighlight();
    framework::BaseButton* card = targets::CardButton(CARD_ID);
    // The label spells out the number in CARD_ID, so the two change together.
    FingerOn(card, "tile of card 3");
    OnlyButton(card);
    return Result::OnEvent(GameEvents::FirstOpenCardInfoWindow);
}

Result UpgradeCharacterTutorialStep::UpgradeCard() {
    // Releases the drag lock from WaitForCard, and scene taps along with it, while the upgrade
    // button is still waited for.
    SetInteraction(InteractionFlags::IgnoreSceneDrag, false);
    SetInteraction(InteractionFlags::IgnoreSceneTaps, false);
    framework::BaseButton* upgrade = targets::CardWindowUpgradeButton();
    FingerOn(upgrade, "upgrade button of the card window");
    OnlyButton(upgrade);
    return Result::OnEvent(GameEvents::UpgradeCard);
}

void UpgradeCharacterTutorialStep::FinishTutorial() {
    TutorialStepsBase::FinishTutorial();
    ClearOverlay();
    // Saved last, after the base class has finished the tutorial and the overlay is cleared.
    SaveNow();
}

}  // namespace game
