/*
 * Finds the screens and buttons that tutorial steps ask for and passes their requests on to the
 * HUD. Lookups are repeated on every call and nothing is kept, so a result reflects the screens of
 * that moment. Several getters ask the screen's own class first and then search by path. A missing
 * screen gives false or null or makes the call do nothing, so steps need not check first.
 */
#include "game/tutorial/TutorialTargets.h"

#include <optional>
#include <vector>

#include "framework/model/Models.h"
#include "framework/ui/GameUI.h"
#include "framework/ui/UIPaths.h"
#include "game/buildings/BuildingModel.h"
#include "game/meta/TaskModel.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/CardWindows.h"
#include "game/ui/HUD.h"
#include "game/ui/RewardWindows.h"
#include "game/ui/TaskCards.h"

namespace game::tutorial_targets {

namespace ui_paths = framework::ui_paths;

bool IsScreenOpened(const std::string& typeName) {
    const framework::BaseUI* screen = ui_paths::FindScreen(typeName);
    return screen && screen->IsOpened();
}

framework::BaseButton* FindButton(const std::string& path) {
    engine::GameObject* element = ui_paths::FindElement(path);
    return element ? element->GetComponentInChildren<framework::BaseButton>(true) : nullptr;
}

// A building may have no view, and a view no widgets yet; each link is tested, and a gap gives
// null.
framework::BaseButton* PickupButton(const BuildingModel* building) {
    const BuildingView* view = building ? building->View() : nullptr;
    return view && view->UI() ? view->UI()->PickupButton() : nullptr;
}

// The game's own screens hand out their buttons (the HUD its gameplay elements by kind); screens that only
// carry the game's names are searched by the names the design gives their elements.

namespace {
// The class is written game::HUD because plain HUD in this namespace is the constant holding the
// screen's name.
game::HUD* Hud() { return framework::GameUI::Find<game::HUD>(); }
// A name that is no GamePlayElement gives an empty optional: HudElementButton then searches by
// path, while Highlight does nothing.
std::optional<GamePlayElement> Element(const std::string& name) { return framework::EnumTools::Parse<GamePlayElement>(name); }
}  // namespace

// The path search covers three cases: no HUD, an unknown name, or an element that has no button.
// "SpawnButton" is then looked for as "HUD/SpawnButton".
framework::BaseButton* HudElementButton(const std::string& element) {
    game::HUD* hud = Hud();
    const auto kind = Element(element);
    if (hud && kind)
        if (framework::BaseButton* b = hud->GameplayElementButton(*kind)) return b;
    return FindButton(std::string(HUD) + "/" + element);
}

bool IsClaimWindowOpened() { return IsScreenOpened("ReceiveRewardWindow"); }
// The path is tried both when the window is not found and when it is found but hands out no
// button; the two upgrade button getters below work the same way.
framework::BaseButton* ClaimWindowGetButton() {
    const auto* w = framework::GameUI::Find<ReceiveRewardWindow>();
    return w && w->GetButton() ? w->GetButton() : FindButton("ReceiveRewardWindow/GetButton");
}
bool IsBuildingWindowOpened() { return IsScreenOpened("BuildingInfoWindow"); }
framework::BaseButton* BuildingWindowUpgradeButton() {
    const auto* w = framework::GameUI::Find<BuildingInfoWindow>();
    return w && w->UpgradeButton() ? w->UpgradeButton() : FindButton("BuildingInfoWindow/UpgradeButton");
}
void RedrawBuildingWindow() {
    if (auto* w = framework::GameUI::Find<BuildingInfoWindow>(); w && w->IsOpened()) w->RedrawBuildingInfo();
}
framework::BaseButton* CardWindowUpgradeButton() {
    const auto* w = framework::GameUI::Find<CardInfoWindow>();
    return w && w->UpgradeButton() ? w->UpgradeButton() : FindButton("CardInfoWindow/UpgradeButton");
}

void HideAllForTutorial() {
    if (game::HUD* hud = Hud()) hud->HideAllForTutorial();
}

void Highlight(const std::string& element) {
    game::HUD* hud = Hud();
    const auto kind = Element(element);
    if (hud && kind) hud->Highlight(*kind);
}

void UndoHighlight() {
    if (game::HUD* hud = Hud()) hud->UndoHighlight();
}

void ActivateTaskCards() {
    if (game::HUD* hud = Hud()) hud->ActivateCards();
}

void UpdateProgressSlider() {
    if (game::HUD* hud = Hud()) hud->UpdateProgressSlider();
}

void RedrawActiveTaskCard() {
    if (game::HUD* hud = Hud())
        if (TaskCard* card = hud->GetActiveTaskCard()) card->Redraw();
}

// The path is used only when there is no active card. An active card's answer is final, so a null
// from it is returned as it is.
framework::BaseButton* ActiveTaskCardClaimButton() {
    game::HUD* hud = Hud();
    TaskCard* card = hud ? hud->GetActiveTaskCard() : nullptr;
    return card ? card->ClaimButton() : FindButton(std::string(HUD) + "/TaskCard/ClaimButton");
}

// No path search here or in CardButton: until the window can be found the result is null, so a
// step has to open it first.
framework::BaseButton* PoliceUpgradeButton() {
    const auto* w = framework::GameUI::Find<UpgradeBuildingsWindow>();
    return w ? w->GetPoliceButton() : nullptr;
}

framework::BaseButton* CardButton(int cardId) {
    const auto* w = framework::GameUI::Find<CardsWindow>();
    return w ? w->GetCard(cardId) : nullptr;
}


}  // namespace game::tutorial_targets
