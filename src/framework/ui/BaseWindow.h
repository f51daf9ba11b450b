#pragma once
// Windows: the stack of open windows, where only the top one takes input, plus close button and back area.
#include <vector>

#include "engine/Event.h"
#include "engine/NotCopied.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseUI.h"

namespace framework {

class CloseWindowButton;
class WindowBack;

class BaseWindow : public BaseUI {
public:
    static constexpr const char* INNER_WINDOW = "Window";

    static engine::Event<BaseUI*>& WindowOpenedEvent() {
        static engine::Event<BaseUI*> e;
        return e;
    }
    static engine::Event<BaseUI*>& WindowClosedEvent() {
        static engine::Event<BaseUI*> e;
        return e;
    }
    static engine::Event<>& InterruptInputEvent() {
        static engine::Event<> e;
        return e;
    }
    // Windows jump to the end of their animations instead of playing them.
    static inline bool ForceWindowAnims = false;

    engine::NotCopied<engine::Event<BaseWindow*>> AboveWindowOpened, AboveWindowClosed;
    framework::CloseWindowButton* CloseButton = nullptr;
    engine::CanvasGroup* CanvasGroup = nullptr;
    framework::WindowBack* WindowBack = nullptr;

    bool AddToOpenedStack() const { return _addToOpenedStack; }
    void SetAddToOpenedStack(bool add) { _addToOpenedStack = add; }

    virtual bool DontSkipAnims() const { return false; }
    virtual void OnAboveWindowOpened(BaseWindow* window);
    virtual void OnAboveWindowClosed(BaseWindow* window);
    virtual void OnPressedClose() { Close(); }

    void Init() override;
    BaseUI* Open() override;
    void Close() override;
    void UpdateMe(float deltaTime) override;
    void OnAnimStarted() override;
    void OnOpened() override;
    void PlayAnim(GuiAnimType animType, UICallback callback, float delay) override;

    bool IsTop() const { return _topWindow == this; }
    static BaseWindow* TopWindow() { return _topWindow; }
    // The live stack, bottom first.
    static const std::vector<BaseWindow*>& GetOpenedWindows() { return _windowsStack; }
    // Every open window in order of opening.
    static const std::vector<BaseWindow*>& AllOpened() { return _allOpened; }
    void SetBlockRaycasts(bool block);

    static void CloseAll();
    static void CloseAllInStack();
    // Closes the topmost stacked window that is not except.
    static void CloseWindowBefore(BaseWindow* except);
    static void ResetStatics();

protected:
    BaseWindow() = default;
    BaseWindow(const BaseWindow&) = default;
    void RemapReferences(const engine::CloneMap& map) override;
    void OnDestroy() override;

    bool _addToOpenedStack = true;
    // The close button was put away while a window above covered this one.
    bool _closeHiddenByStack = false;

private:
    static inline std::vector<BaseWindow*> _allOpened;
    static inline std::vector<BaseWindow*> _windowsStack;
    static inline BaseWindow* _topWindow = nullptr;
};

}  // namespace framework
