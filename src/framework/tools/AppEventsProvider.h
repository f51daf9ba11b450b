#pragma once
// The app-wide event bus: an enumeration value plus positional arguments, delivered synchronously.
#include <any>
#include <memory>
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
        // Copied into the kept list's storage (no allocation once it has grown).
        _lastEvent.type = type;
        _lastEvent.parameters = parameters;
        Deliver(type, parameters);
    }
    // The same with the arguments one by one, held in storage kept for each depth of nested events: a
    // catch-up raises hundreds of thousands, and a list made for each costs more than its handlers.
    template <class E, class... A>
    static void TriggerWith(E type, const A&... arguments) {
        _lastEvent.type = static_cast<int>(type);
        _lastEvent.parameters.clear();
        (_lastEvent.parameters.emplace_back(arguments), ...);
        if (!Action().HasSubscribers()) return;
        Borrowed borrowed;
        (borrowed.args.emplace_back(arguments), ...);
        Action().Raise(static_cast<int>(type), borrowed.args);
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
    // Handlers get a list of their own: a nested raise replaces LastEvent.
    static void Deliver(int type, const EventArgs& args) {
        if (!Action().HasSubscribers()) return;
        Action().Raise(type, args);
    }
    // The argument list of one depth of nested events, emptied when the event has been delivered.
    struct Borrowed {
        Borrowed() : args(Take()) {}
        ~Borrowed() {
            args.clear();
            --_depth;
        }
        Borrowed(const Borrowed&) = delete;
        Borrowed& operator=(const Borrowed&) = delete;
        EventArgs& args;
    };
    static EventArgs& Take() {
        static std::vector<std::unique_ptr<EventArgs>> lists;
        if (_depth == lists.size()) lists.push_back(std::make_unique<EventArgs>());
        return *lists[_depth++];
    }
    static inline std::size_t _depth = 0;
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
