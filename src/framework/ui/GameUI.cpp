/*
 * Keeps static lists of the screens and runs them together. Awake collects those placed under the
 * root, Init then initialises the windows, and UpdateMe and LateUpdateMe drive the screens that
 * registered on opening. The lists hold plain pointers, so Forget has to take out a screen before
 * it is gone.
 */
#include "framework/ui/GameUI.h"

#include <algorithm>

#include "engine/ui/RectTransform.h"

namespace framework {

GameUI* GameUI::CreateRoot(const std::string& name) {
    engine::GameObject* root = engine::GameObject::Create(name);
    root->AddComponent<engine::RectTransform>()->Stretch();
    // Added before GameUI, whose Awake collects the animations on its own object as setups for
    // windows.
    root->AddComponent<ScaleGuiAnim>();
    return root->AddComponent<GameUI>();
}

void GameUI::Awake() {
    if (Root && Root != &transform()) return;  // one root per game
    Root = &transform();
    // GetBeforeInit may have listed a window before this runs, hence the check for duplicates.
    for (auto* w : gameObject().GetComponentsInChildren<BaseWindow>(true))
        if (std::find(_allWindows.begin(), _allWindows.end(), w) == _allWindows.end()) _allWindows.push_back(w);
    for (auto* ui : gameObject().GetComponentsInChildren<BaseUI>(true))
        if (std::find(_allGuis.begin(), _allGuis.end(), ui) == _allGuis.end()) _allGuis.push_back(ui);
    gameObject().GetComponents(_customGuiAnims);
    for (auto* w : _allWindows) w->gameObject().SetActive(false);
}

void GameUI::OnDestroy() {
    // A second root never took the place, so its end must not clear it.
    if (Root == &transform()) Root = nullptr;
}

void GameUI::Init() {
    if (IsInitialized) return;
    // A copy: a window's Init may add others to the list.
    const auto windows = _allWindows;
    for (auto* w : windows)
        if (w->State() == GUIState::NotInitialized) w->Init();
    IsInitialized = true;
}

void GameUI::RegisterUpdatableGUI(BaseUI* ui) {
    if (std::find(_updatableGuis.begin(), _updatableGuis.end(), ui) == _updatableGuis.end()) _updatableGuis.push_back(ui);
}

void GameUI::UnregisterUpdatableGUI(BaseUI* ui) { std::erase(_updatableGuis, ui); }

void GameUI::UpdateMe(float deltaTime) {
    // By index: an update can open or close screens, which changes the vector and would break
    // iterators.
    for (std::size_t i = 0; i < _updatableGuis.size(); ++i) _updatableGuis[i]->UpdateMe(deltaTime);
}

void GameUI::LateUpdateMe() {
    for (std::size_t i = 0; i < _updatableGuis.size(); ++i) _updatableGuis[i]->LateUpdateMe();
}

void GameUI::UpdateLocalization() {
    const auto guis = _allGuis;
    for (auto* ui : guis) ui->UpdateLocalization();
}

void GameUI::CloseAllWindows() {
    const auto windows = _allWindows;
    for (auto* w : windows)
        if (w->State() == GUIState::Opened) w->Close();
}

void GameUI::Forget(BaseUI* ui) {
    std::erase(_allGuis, ui);
    std::erase_if(_allWindows, [ui](BaseWindow* w) { return static_cast<BaseUI*>(w) == ui; });
    std::erase(_updatableGuis, ui);
    // One screen can be cached under several types, such as its own and a base class, so the whole
    // map is walked.
    for (auto it = _cachedGuis.begin(); it != _cachedGuis.end();)
        it = it->second == ui ? _cachedGuis.erase(it) : std::next(it);
}

// Clears the pointers only; the objects themselves are not destroyed.
void GameUI::Reset() {
    Root = nullptr;
    IsInitialized = false;
    _allGuis.clear();
    _allWindows.clear();
    _cachedGuis.clear();
    _updatableGuis.clear();
    _customGuiAnims.clear();
}

void ResetUI() {
    GameUI::Reset();
    BaseWindow::ResetStatics();
    BaseButton::ResetStatics();
    InteractableUIItem::ResetStatics();
}

}  // namespace framework
