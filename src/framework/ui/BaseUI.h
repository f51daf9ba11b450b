/*
 * Keeps a screen's logical state beside the view state of its base class. Init moves it from
 * NotInitialized to Closed, and Open and Close then switch it at once, while the Opened and Closed
 * events wait until the view has arrived there. Derived screens extend the virtual steps and rely
 * on the base versions for the state changes.
 */
#pragma once
// Screens: initialisation, the open and close life cycle, their buttons.
#include <cstdint>
#include <vector>

#include "engine/Event.h"
#include "engine/NotCopied.h"
#include "framework/tools/EnumTools.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseUIBehaviour.h"

namespace framework {

enum class GUIState { NotInitialized = 0, Opened = 1, Closed = 2 };

template <>
struct EnumMembers<GUIState> {
    static constexpr std::array<EnumMember<GUIState>, 3> list{
        {{GUIState::NotInitialized, "NotInitialized"}, {GUIState::Opened, "Opened"}, {GUIState::Closed, "Closed"}}};
};

class BaseUI : public BaseUIBehaviour {
public:
    engine::NotCopied<engine::Event<>> Initialized, Opened, Closed;
    std::vector<BaseButton*> AllButtons;
    // Written on every Open(), also when the screen was already open.
    std::int64_t FrameWhenOpened = 0;

    GUIState State() const { return _state; }
    bool IsNotInitialized() const { return _state == GUIState::NotInitialized; }
    bool IsOpened() const { return _state == GUIState::Opened; }
    bool IsClosed() const { return _state == GUIState::Closed; }
    bool Updatable() const { return _updatable; }
    // Takes effect in Open() and Close(), so set it before opening: a change on an open screen
    // does not register it.
    void SetUpdatable(bool updatable) { _updatable = updatable; }

    virtual void Init();
    virtual BaseUI* Open();
    virtual void UpdateLocalization();
    virtual void Close();
    virtual void Reset() {}

    void UpdateMe(float /*deltaTime*/) override {}
    void OnOpened() override { Opened->Raise(); }
    void OnClosed() override { Closed->Raise(); }

protected:
    BaseUI() = default;
    BaseUI(const BaseUI&) = default;
    void RemapReferences(const engine::CloneMap& map) override;
    void OnDestroy() override;
    // Changes the state alone: no animation, event or registration.
    void SetState(GUIState state) { _state = state; }

    bool _updatable = false;

private:
    GUIState _state = GUIState::NotInitialized;
};

}  // namespace framework
