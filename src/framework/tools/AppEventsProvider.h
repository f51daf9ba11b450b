#pragma once
// The app-wide event bus: an enumeration value plus positional arguments, delivered synchronously.
#include <any>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Event.h"

namespace framework {

using EventArgs = std::vector<std::any>;

// The last event raised: its type and its arguments, as they were given.
struct LastAppEvent {
    int type = 0;
    const EventArgs& parameters;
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
        _rawArgs = parameters;
        _lastType = type;
        _lastArgs = &_rawArgs;
        // Handlers get their own copy: a nested raise replaces the last event.
        Action().RaiseTopic(static_cast<unsigned>(type), type, parameters);
    }
    // The same with the arguments one by one. They go into lists kept for each list of argument types and
    // each depth of nested events, where the same types are written in place: a catch-up raises hundreds of
    // thousands, and a list made for each costs more than its handlers.
    template <class E, class... A>
    static void TriggerWith(E type, const A&... arguments) {
        const Depth depth;
        EventArgs& args = KeptList<std::decay_t<A>...>(depth.level);
        std::size_t i = 0;
        ((*std::any_cast<std::decay_t<A>>(&args[i++]) = arguments), ...);
        (void)i;
        _lastType = static_cast<int>(type);
        _lastArgs = &args;
        Action().RaiseTopic(static_cast<unsigned>(type), static_cast<int>(type), args);
    }
    // The events a handler takes, for Action().Subscribe: it is called for those alone (and for any event
    // numbered past 63). A handler subscribed without them takes every event.
    template <class Takes>
    static ActionEvent::Topics EventsTaken(Takes takes) {
        ActionEvent::Topics topics = 0;
        for (unsigned type = 0; type < 64; ++type)
            if (takes(static_cast<int>(type))) topics |= ActionEvent::TopicBit(type);
        return topics;
    }
    static ActionEvent& Action() {
        static ActionEvent e;
        return e;
    }
    static LastAppEvent LastEvent() { return {_lastType, *_lastArgs}; }
    static void OnAction(int, const EventArgs&) {}
    static void Reset() {
        Action().Clear();
        _rawArgs.clear();
        _lastType = 0;
        _lastArgs = &_rawArgs;
    }

private:
    // The nesting of events given with TriggerWith, for as long as one is delivered.
    struct Depth {
        Depth() : level(_depth++) {}
        ~Depth() { --_depth; }
        Depth(const Depth&) = delete;
        Depth& operator=(const Depth&) = delete;
        std::size_t level;
    };
    // Its values stay until the next event of those types at that depth: it is the last event until then.
    template <class... A>
    static EventArgs& KeptList(std::size_t level) {
        std::vector<std::unique_ptr<EventArgs>>& lists = _keptLists<A...>;
        if (level < lists.size()) [[likely]]
            return *lists[level];
        while (lists.size() <= level) lists.push_back(std::make_unique<EventArgs>(EventArgs{std::any(A{})...}));
        return *lists[level];
    }
    template <class... A>
    static inline std::vector<std::unique_ptr<EventArgs>> _keptLists;
    static inline std::size_t _depth = 0;
    static inline int _lastType = 0;
    static inline EventArgs _rawArgs;
    static inline const EventArgs* _lastArgs = &_rawArgs;
};

// Reads argument i as T, or fallback when it is missing or of another type.
template <class T>
T EventArg(const EventArgs& args, std::size_t i, T fallback = T{}) {
    if (i >= args.size()) return fallback;
    if (const T* v = std::any_cast<T>(&args[i])) return *v;
    return fallback;
}

}  // namespace framework
