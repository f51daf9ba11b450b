/*
 * Opens and closes windows over two static lists. Open puts a window in _allOpened and, unless it
 * opts out, on _windowsStack, telling the former top one that it is covered; Close takes it off
 * both and tells the window beneath. _topWindow follows the end of the stack and is null when that
 * is empty. Raycasts go off when an animation starts and come back in OnOpened, while BaseUI
 * handles the state and starts the animation.
 */
#include "framework/ui/BaseWindow.h"

#include <algorithm>

#include "engine/Log.h"
#include "framework/tools/TypeName.h"
#include "framework/ui/GameUI.h"

namespace framework {
namespace {

template <class T>
bool Contains(const std::vector<T*>& list, const T* item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

void BaseWindow::RemapReferences(const engine::CloneMap& map) {
    BaseUI::RemapReferences(map);
    map.Remap(CloseButton);
    map.Remap(CanvasGroup);
    map.Remap(WindowBack);
}

void BaseWindow::OnDestroy() {
    // The lists are static and outlive the window, so a dead pointer would stay in them for later
    // loops.
    std::erase(_allOpened, this);
    if (Contains(_windowsStack, this)) {
        std::erase(_windowsStack, this);
        _topWindow = _windowsStack.empty() ? nullptr : _windowsStack.back();
    }
    BaseUI::OnDestroy();
}

void BaseWindow::OnAboveWindowOpened(BaseWindow* window) {
    SetBlockRaycasts(false);
    // One close button in sight: the covered window's would read as the top one's.
    if (CloseButton && CloseButton->gameObject().activeSelf()) {
        CloseButton->gameObject().SetActive(false);
        // Set only if the button was visible, so one that was hidden for another reason is not
        // shown later.
        _closeHiddenByStack = true;
    }
    AboveWindowOpened->Raise(window);
}

void BaseWindow::OnAboveWindowClosed(BaseWindow* window) {
    SetBlockRaycasts(true);
    if (CloseButton && _closeHiddenByStack) CloseButton->gameObject().SetActive(true);
    _closeHiddenByStack = false;
    AboveWindowClosed->Raise(window);
}

void BaseWindow::SetBlockRaycasts(bool block) {
    if (CanvasGroup) CanvasGroup->blocksRaycasts = block;
}

void BaseWindow::Init() {
    if (State() != GUIState::NotInitialized) {
        engine::Log::Info("Calling Init() for already initialized ui (" + TypeName(typeid(*this)) + ")");
        return;
    }
    CloseButton = gameObject().GetComponentInChildren<framework::CloseWindowButton>(true);
    WindowBack = gameObject().GetComponentInChildren<framework::WindowBack>(true);
    CanvasGroup = gameObject().GetComponent<engine::CanvasGroup>();
    if (CloseButton) CloseButton->SetCallback([this] { OnPressedClose(); });
    if (WindowBack) WindowBack->_closeWindowButton = CloseButton;
    // Fills CustomAnims through CacheInfo, so the test for a default animation has to follow it.
    BaseUI::Init();
    if (!CustomAnims.empty()) return;
    for (const auto& child : gameObject().Children()) {
        if (child->name() != INNER_WINDOW) continue;
        auto* inner = child->GetComponent<engine::RectTransform>();
        if (!inner) break;
        auto* anim = gameObject().AddComponent<ScaleGuiAnim>();
        if (auto* setup = GameUI::GetCustomGuiAnimSetup<ScaleGuiAnim>()) anim->CopyFrom(*setup);
        // After CopyFrom, so the target is this window's child whatever the setup holds.
        anim->SetTarget(inner);
        // Added by hand, because CacheInfo has already run and will not search again.
        CustomAnims.push_back(anim);
        break;
    }
}

BaseUI* BaseWindow::Open() {
    if (State() == GUIState::NotInitialized) {
        engine::Log::Warning(fmt::format("Trying to open not initialized {}", gameObject().name()));
        Init();
    }
    if (State() == GUIState::Opened) engine::Log::Warning("Gui " + TypeName(typeid(*this)) + " is already opened");
    if (_addToOpenedStack && !Contains(_windowsStack, this)) {
        // Told before the push: when this call starts, TopWindow() is still the covered window.
        if (_topWindow) _topWindow->OnAboveWindowOpened(this);
        _windowsStack.push_back(this);
        _topWindow = this;
        // The top of the stack is drawn, and hit, above the windows below it.
        transform().SetAsLastSibling();
    }
    if (!Contains(_allOpened, this)) _allOpened.push_back(this);
    if (WindowBack) WindowBack->gameObject().SetActive(true);
    SetBlockRaycasts(true);
    // Last, because the animation may turn raycasts off again until OnOpened.
    return BaseUI::Open();
}

void BaseWindow::Close() {
    if (State() == GUIState::Closed) return;
    std::erase(_allOpened, this);
    InterruptInputEvent().Raise();
    if (WindowBack) WindowBack->gameObject().SetActive(false);
    // Closed from under another window: it opens again with its close button.
    if (CloseButton && _closeHiddenByStack) CloseButton->gameObject().SetActive(true);
    _closeHiddenByStack = false;
    BaseUI::Close();
    // Raised once closing has begun, without waiting for its animation to end; this window has not
    // been taken off the stack yet.
    WindowClosedEvent().Raise(this);
    if (_addToOpenedStack && Contains(_windowsStack, this)) {
        auto it = std::find(_windowsStack.begin(), _windowsStack.end(), this);
        BaseWindow* below = it == _windowsStack.begin() ? nullptr : *(it - 1);
        _windowsStack.erase(it);
        _topWindow = _windowsStack.empty() ? nullptr : _windowsStack.back();
        // Only a window that has become the top is told. With A, B, C on the stack, closing C
        // tells B; closing B leaves C on top and tells nobody.
        if (below && below == _topWindow) below->OnAboveWindowClosed(this);
    }
}

void BaseWindow::UpdateMe(float deltaTime) {
    if (!IsTop()) return;
    // A copy, since a button's update may change the list.
    const auto buttons = AllButtons;
    for (auto* b : buttons) b->UpdateMe(deltaTime);
}

void BaseWindow::OnAnimStarted() { SetBlockRaycasts(false); }

void BaseWindow::OnOpened() {
    BaseUI::OnOpened();
    SetBlockRaycasts(true);
    WindowOpenedEvent().Raise(this);
}

// Forcing drops the delay and skips OnAnimStarted, so raycasts are not switched off on the way.
void BaseWindow::PlayAnim(GuiAnimType animType, UICallback callback, float delay) {
    if (!ForceWindowAnims || DontSkipAnims())
        BaseUI::PlayAnim(animType, std::move(callback), delay);
    else
        ForceAnim(animType, std::move(callback));
}

void BaseWindow::CloseAll() {
    while (!_allOpened.empty()) {
        BaseWindow* last = _allOpened.back();
        last->Close();
        // A window that did not leave the list on closing must not hold the loop.
        if (!_allOpened.empty() && _allOpened.back() == last) _allOpened.pop_back();
    }
}

// Windows that opted out of the stack stay open; CloseAll takes those too.
void BaseWindow::CloseAllInStack() {
    while (!_windowsStack.empty()) {
        BaseWindow* top = _windowsStack.back();
        top->Close();
        if (!_windowsStack.empty() && _windowsStack.back() == top) {
            _windowsStack.pop_back();
            _topWindow = _windowsStack.empty() ? nullptr : _windowsStack.back();
        }
    }
}

void BaseWindow::CloseWindowBefore(BaseWindow* except) {
    for (auto it = _windowsStack.rbegin(); it != _windowsStack.rend(); ++it)
        if (*it != except) {
            (*it)->Close();
            // Must leave now: Close() erases from the vector, and the iterator is no longer valid.
            return;
        }
}

// Forgets the windows without closing them, and clears the static events as well.
void BaseWindow::ResetStatics() {
    _allOpened.clear();
    _windowsStack.clear();
    _topWindow = nullptr;
    ForceWindowAnims = false;
    WindowOpenedEvent().Clear();
    WindowClosedEvent().Clear();
    InterruptInputEvent().Clear();
}

}  // namespace framework
