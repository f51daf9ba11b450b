#pragma once
// The app-wide event bus: an enumeration value plus positional arguments, delivered synchronously.
#include <any>
#include <utility>
#include <vector>

#include "engine/Event.h"

namespace framework {

using EventArgs = std::vector<std::any>;

struct AppEvent {
    int type = 0;
    EventArgs parameters;
};

class AppEventsProvider {
public:
    using ActionEvent = engine::Event<int, const EventArgs&>;

    template <class E>
    static void TriggerEvent(E type, EventArgs parameters = {}) {
        TriggerRaw(static_cast<int>(type), std::move(parameters));
    }
    static void TriggerRaw(int type, EventArgs parameters) {
        // Copied into the kept list's storage (no allocation once it has grown): a catch-up raises thousands.
        _lastEvent.type = type;
        _lastEvent.parameters = parameters;
        if (!Action().HasSubscribers()) return;
        // Handlers get their own copy: a nested raise replaces LastEvent.
        const EventArgs args = std::move(parameters);
        Action().Raise(type, args);
    }
    static ActionEvent& Action() {
        static ActionEvent e;
        return e;
    }
    static const AppEvent& LastEvent() { return _lastEvent; }
    static void OnAction(int, const EventArgs&) {}
    static void Reset() {
        Action().Clear();
        _lastEvent = {};
    }

private:
    static inline AppEvent _lastEvent;
};

// Reads argument i as T, or fallback when it is missing or of another type.
template <class T>
T EventArg(const EventArgs& args, std::size_t i, T fallback = T{}) {
    if (i >= args.size()) return fallback;
    if (const T* v = std::any_cast<T>(&args[i])) return *v;
    return fallback;
}

}  // namespace framework
