/*
 * Takes a screen from Init, which prepares the buttons and leaves it closed and inactive, through
 * Open and Close. Those two set the logical state first and then call PlayAnim, so IsOpened() can
 * be true while the opening still plays. An updatable screen is on GameUI's per-frame list between
 * the two.
 */
#include "framework/ui/BaseUI.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "framework/tools/TypeName.h"
#include "framework/ui/GameUI.h"

namespace framework {

void BaseUI::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    for (auto*& b : AllButtons) map.Remap(b);
}

void BaseUI::OnDestroy() {
    // The registry holds plain pointers, so the screen leaves it before it dies.
    GameUI::Forget(this);
    BaseUIBehaviour::OnDestroy();
}

void BaseUI::Init() {
    // A second call does nothing, so the buttons are not initialised twice.
    if (_state != GUIState::NotInitialized) return;
    AllButtons = gameObject().GetComponentsInChildren<BaseButton>(true);
    for (auto* b : AllButtons) b->Init();
    _state = GUIState::Closed;
    CacheInfo();
    gameObject().SetActive(false);
    UpdateLocalization();
    Initialized->Raise();
}

BaseUI* BaseUI::Open() {
    if (_state == GUIState::Opened)
        engine::Log::Warning("Gui " + TypeName(typeid(*this)) + " is already opened");
    else if (_updatable)
        GameUI::RegisterUpdatableGUI(this);
    FrameWhenOpened = engine::Time::FrameCount();
    _state = GUIState::Opened;
    PlayAnim(GuiAnimType::Open, nullptr, 0.0f);
    return this;
}

void BaseUI::UpdateLocalization() {
    for (auto* b : AllButtons) b->UpdateLocalization();
}

void BaseUI::Close() {
    if (_state == GUIState::Closed) return;
    Reset();
    _state = GUIState::Closed;
    PlayAnim(GuiAnimType::Close, nullptr, 0.0f);
    if (_updatable) GameUI::UnregisterUpdatableGUI(this);
}

}  // namespace framework
