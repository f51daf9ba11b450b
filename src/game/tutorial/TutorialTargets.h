#pragma once
// What the tutorial points at and drives, found by the names the screens give their elements (paths as in
// framework/ui/UIPaths.h). The HUD's and the task model's own operations are reached through here as well.
#include <string>

#include "engine/Scene.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseUI.h"

namespace game {

class BuildingModel;

namespace tutorial_targets {

inline constexpr const char* HUD = "HUD";

bool IsScreenOpened(const std::string& typeName);
// The first framework button at or inside the element at path, inactive ones too.
framework::BaseButton* FindButton(const std::string& path);
// The pickup button among the floating widgets of the building's view.
framework::BaseButton* PickupButton(const BuildingModel* building);

// The first button inside the HUD's gameplay element of that kind ("SpawnButton", "CardsButton").
framework::BaseButton* HudElementButton(const std::string& element);
// The windows the tutorial points into, and their buttons as the design names them.
bool IsClaimWindowOpened();
framework::BaseButton* ClaimWindowGetButton();
bool IsBuildingWindowOpened();
framework::BaseButton* BuildingWindowUpgradeButton();
// Draws the building window again: a level the player cannot pay turns its upgrade button into the ad offer.
void RedrawBuildingWindow();
framework::BaseButton* CardWindowUpgradeButton();

// The HUD's tutorial operations (the HUD's gameplay elements go by their names).
void HideAllForTutorial();
void Highlight(const std::string& element);
void UndoHighlight();
void ActivateTaskCards();
void UpdateProgressSlider();
void RedrawActiveTaskCard();
// The claim button of the first task card that shows a task.
framework::BaseButton* ActiveTaskCardClaimButton();
// The improvements window's upgrade button on the row of building 1.
framework::BaseButton* PoliceUpgradeButton();
// The button of the tile of a card in the cards window.
framework::BaseButton* CardButton(int cardId);

}  // namespace tutorial_targets
}  // namespace game
