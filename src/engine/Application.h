#pragma once
// Application focus: the desktop window's focus, or what tests and the runner say.
#include "engine/Event.h"

namespace engine {

class Application {
public:
    static bool HasFocus() { return _focused; }
    // Raises FocusChangedEvent only when the focus really changes.
    static void SetFocus(bool focused) {
        if (_focused == focused) return;
        _focused = focused;
        FocusChangedEvent().Raise(focused);
    }
    static Event<bool>& FocusChangedEvent() {
        static Event<bool> e;
        return e;
    }
    static void Reset() {
        _focused = true;
        FocusChangedEvent().Clear();
    }

private:
    static inline bool _focused = true;
};

}  // namespace engine
