#include "game/tutorial/TutorialTargets.h"

#include <vector>

#include "framework/model/Models.h"
#include "framework/tools/TypeName.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingModel.h"
#include "game/meta/TaskModel.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"

namespace game::tutorial_targets {
namespace {

std::vector<std::string> Split(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        parts.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

engine::GameObject* FindDescendant(const engine::GameObject& from, const std::string& name) {
    for (const auto& child : from.Children())
        if (child->name() == name && !child->IsDestroyed()) return child.get();
    for (const auto& child : from.Children())
        if (auto* found = FindDescendant(*child, name)) return found;
    return nullptr;
}

}  // namespace

framework::BaseUI* FindScreen(const std::string& typeName) {
    for (framework::BaseUI* ui : framework::GameUI::AllGuis())
        if (framework::TypeName(typeid(*ui)) == typeName) return ui;
    for (framework::BaseUI* ui : framework::GameUI::AllWindows())
        if (framework::TypeName(typeid(*ui)) == typeName) return ui;
    return nullptr;
}

bool IsScreenOpened(const std::string& typeName) {
    const framework::BaseUI* screen = FindScreen(typeName);
    return screen && screen->IsOpened();
}

engine::GameObject* FindElement(const std::string& path) {
    const std::vector<std::string> names = Split(path);
    framework::BaseUI* screen = FindScreen(names.front());
    if (!screen) return nullptr;
    engine::GameObject* at = &screen->gameObject();
    for (std::size_t i = 1; i < names.size() && at; ++i) at = FindDescendant(*at, names[i]);
    return at;
}

framework::BaseButton* FindButton(const std::string& path) {
    engine::GameObject* element = FindElement(path);
    return element ? element->GetComponentInChildren<framework::BaseButton>(true) : nullptr;
}

framework::BaseButton* PickupButton(const BuildingModel* building) {
    const BuildingView* view = building ? building->View() : nullptr;
    return view && view->UI() ? view->UI()->PickupButton() : nullptr;
}

// The screens below are found by their class names and their elements by the names the design gives them;
// the HUD finds its gameplay elements by kind (HUD::GetGameplayElement) and the windows hand out their
// buttons (GetButton, UpgradeButton) once they exist.

framework::BaseButton* HudElementButton(const std::string& element) { return FindButton(std::string(HUD) + "/" + element); }

bool IsClaimWindowOpened() { return IsScreenOpened("ReceiveRewardWindow"); }
framework::BaseButton* ClaimWindowGetButton() { return FindButton("ReceiveRewardWindow/GetButton"); }
bool IsBuildingWindowOpened() { return IsScreenOpened("BuildingInfoWindow"); }
framework::BaseButton* BuildingWindowUpgradeButton() { return FindButton("BuildingInfoWindow/UpgradeButton"); }
framework::BaseButton* CardWindowUpgradeButton() { return FindButton("CardInfoWindow/UpgradeButton"); }

// The calls below reach screens that join the game with the HUD, its task cards and the improvements and
// cards windows; until then a step that needs them shows nothing for them.

void HideAllForTutorial() {
    // The HUD hides every gameplay element here once it exists (HUD::HideAllForTutorial).
}

void Highlight(const std::string& /*element*/) {
    // Once the HUD exists: the element moves to the HUD overlay, the HUD dims to alpha 0.3 and the overlay
    // layer blocks touches outside its elements.
}

void UndoHighlight() {
    // Once the HUD exists: HUD alpha back to 1, the overlay stops blocking and its elements go back.
}

void ActivateTaskCards() {
    // The HUD shows its task cards strip here once it exists (HUD::ActivateCards).
}

void UpdateProgressSlider() {
    // The HUD redraws its city progress slider here once it exists (HUD::UpdateProgressSlider).
}

void RedrawActiveTaskCard() {
    // The active task card redraws here once the task cards exist.
}

framework::BaseButton* ActiveTaskCardClaimButton() { return FindButton(std::string(HUD) + "/TaskCard/ClaimButton"); }

framework::BaseButton* PoliceUpgradeButton() {
    // The improvements window's row of building 1 (UpgradeBuildingsWindow::GetPoliceButton) once it exists.
    return nullptr;
}

framework::BaseButton* CardButton(int /*cardId*/) {
    // The cards window's tile of that card (CardsWindow::GetCard) once it exists.
    return nullptr;
}

void RunTasks() {
    if (auto* tasks = framework::Models::Get<TaskModel>()) tasks->RunTasks();
}

}  // namespace game::tutorial_targets
