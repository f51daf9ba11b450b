#pragma once
// Synchronous multicast callbacks raised in subscription order.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

using EventHandle = std::uint64_t;

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    // A copy holds copies of the handlers, as a copied list of them would.
    Event(const Event& other) : _nextId(other._nextId), _raising(other._raising), _dirty(other._dirty) {
        CopySlots(other);
    }
    Event& operator=(const Event& other) {
        if (this == &other) return *this;
        _slots.clear();
        CopySlots(other);
        _nextId = other._nextId;
        _raising = other._raising;
        _dirty = other._dirty;
        return *this;
    }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    EventHandle Subscribe(Handler handler) {
        const EventHandle id = ++_nextId;
        _slots.push_back(std::make_unique<Slot>(Slot{id, std::move(handler), true}));
        return id;
    }

    // Safe during a raise: the handler is skipped from then on and dropped once the raise ends.
    void Unsubscribe(EventHandle id) {
        for (auto& slot : _slots) {
            if (slot->id == id && slot->alive) {
                slot->alive = false;
                _dirty = true;
                break;
            }
        }
        Compact();
    }

    // A muted handler is skipped until it is unmuted, and keeps its place: for a subscriber that knows the
    // next calls would change nothing.
    void Mute(EventHandle id, bool muted) {
        for (auto& slot : _slots)
            if (slot->id == id) slot->muted = muted;
    }

    // Handlers added during a raise are first called by the next raise.
    void Raise(Args... args) {
        if (_slots.empty()) return;
        ++_raising;
        const std::size_t count = _slots.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Each slot lives on its own: it stays where it is while handlers subscribe more.
            Slot& slot = *_slots[i];
            if (slot.alive && !slot.muted) slot.fn(args...);
        }
        --_raising;
        Compact();
    }

    void operator()(Args... args) { Raise(std::forward<Args>(args)...); }

    bool HasSubscribers() const {
        for (const auto& slot : _slots)
            if (slot->alive) return true;
        return false;
    }

    std::size_t SubscriberCount() const {
        std::size_t n = 0;
        for (const auto& slot : _slots) n += slot->alive ? 1 : 0;
        return n;
    }

    void Clear() {
        for (auto& slot : _slots) slot->alive = false;
        _dirty = true;
        Compact();
    }

private:
    struct Slot {
        EventHandle id;
        Handler fn;
        bool alive;
        bool muted = false;
    };

    void CopySlots(const Event& other) {
        _slots.reserve(other._slots.size());
        for (const auto& slot : other._slots) _slots.push_back(std::make_unique<Slot>(*slot));
    }

    void Compact() {
        if (_raising > 0 || !_dirty) return;
        std::erase_if(_slots, [](const std::unique_ptr<Slot>& s) { return !s->alive; });
        _dirty = false;
    }

    std::vector<std::unique_ptr<Slot>> _slots;
    EventHandle _nextId = 0;
    int _raising = 0;
    bool _dirty = false;
};

}  // namespace engine
