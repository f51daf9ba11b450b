#pragma once
// Synchronous multicast callbacks raised in subscription order.
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>

namespace engine {

using EventHandle = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    EventHandle Subscribe(Handler handler) {
        const EventHandle id = ++_nextId;
        _slots.push_back(Slot{id, std::move(handler), true});
        return id;
    }

    // Safe during a raise: the handler is skipped from then on and dropped once the raise ends.
    void Unsubscribe(EventHandle id) {
        for (auto& slot : _slots) {
            if (slot.id == id && slot.alive) {
                slot.alive = false;
                _dirty = true;
                break;
            }
        }
        Compact();
    }

    // Handlers added during a raise are first called by the next raise.
    void Raise(Args... args) {
        ++_raising;
        const std::size_t count = _slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            // A deque keeps references valid while handlers subscribe more.
            Slot& slot = _slots[i];
            if (slot.alive) slot.fn(args...);
        }
        --_raising;
        Compact();
    }

    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    bool HasSubscribers() const {
        for (const auto& slot : _slots)
            if (slot.alive) return true;
        return false;
    }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (const auto& slot : _slots) n += slot.alive ? 1 : 0;
        return n;
    }

    void Clear() {
        for (auto& slot : _slots) slot.alive = false;
        _dirty = true;
        Compact();
    }

private:
    struct Slot {
        EventHandle id;
        Handler fn;
        bool alive;
    };

    void Compact() {
        if (_raising > 0 || !_dirty) return;
        std::erase_if(_slots, [](const Slot& s) { return !s.alive; });
        _dirty = false;
    }

    std::deque<Slot> _slots;
    EventHandle _nextId = 0;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace engine
