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
    // The topics a handler follows, one bit each (0 to 63): RaiseTopic passes by the handlers that do not
    // follow its topic. A plain subscription follows every topic.
    using Topics = std::uint64_t;
    static constexpr Topics ALL_TOPICS = ~Topics(0);
    static constexpr Topics TopicBit(unsigned topic) { return topic < 64 ? Topics(1) << topic : ALL_TOPICS; }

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

    EventHandle Subscribe(Handler handler, Topics topics = ALL_TOPICS) {
        const EventHandle id = ++_nextId;
        _slots.push_back(std::make_unique<Slot>(Slot{id, std::move(handler), true, false, topics}));
        // The last slot is the last one called: the called list stays in order.
        _called.push_back(_slots.back().get());
        _calledTopics |= topics;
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
        bool changed = false;
        for (auto& slot : _slots) {
            if (slot->id != id || slot->muted == muted) continue;
            slot->muted = muted;
            changed = true;
            // A raise under way walks the called list, which lacks a handler unmuted now: it goes on over
            // every slot instead.
            if (!muted && _raising > 0) {
                _calledLacks = true;
                _calledTopics |= slot->topics;
            }
        }
        if (changed) {
            _dirty = true;
            Compact();
        }
    }

    // Handlers added during a raise are first called by the next raise.
    void Raise(Args... args) {
        if (Calls(ALL_TOPICS)) RaiseFor(ALL_TOPICS, args...);
    }
    // The same for the handlers that follow the topic (every handler for a topic past 63).
    void RaiseTopic(unsigned topic, Args... args) {
        if (Calls(TopicBit(topic))) RaiseFor(TopicBit(topic), args...);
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
        Topics topics = ALL_TOPICS;
    };

    // Whether a raise has anything to call: most raise with no handler, and the test stays at the caller.
    bool Calls(Topics topic) const { return (_calledTopics & topic) || _calledLacks; }

    void RaiseFor(Topics topic, Args&... args) {
        ++_raising;
        const std::size_t slotCount = _slots.size();
        if (_calledLacks) [[unlikely]] {
            RaiseSlotsFrom(0, slotCount, topic, args...);
        } else {
            // Only the handlers neither muted nor dropped when the raise began: a price button muted for a
            // catch-up costs nothing here. Each slot lives on its own, so the pointers stay good.
            const std::size_t count = _called.size();
            for (std::size_t i = 0; i < count; ++i) {
                Slot& slot = *_called[i];
                if (slot.alive && !slot.muted && (slot.topics & topic)) [[likely]] slot.fn(args...);
                if (_calledLacks) [[unlikely]] {
                    RaiseSlotsFrom(SlotIndex(slot) + 1, slotCount, topic, args...);
                    break;
                }
            }
        }
        --_raising;
        if (_dirty) [[unlikely]] Compact();
    }

    void CopySlots(const Event& other) {
        _slots.reserve(other._slots.size());
        for (const auto& slot : other._slots) _slots.push_back(std::make_unique<Slot>(*slot));
        _calledLacks = false;
        ListCalled();
    }

    // The slots from first up to end, as a raise walked them before it kept a called list.
    [[gnu::noinline]] void RaiseSlotsFrom(std::size_t first, std::size_t end, Topics topic, Args&... args) {
        for (std::size_t i = first; i < end; ++i) {
            Slot& slot = *_slots[i];
            if (slot.alive && !slot.muted && (slot.topics & topic)) slot.fn(args...);
        }
    }

    std::size_t SlotIndex(const Slot& slot) const {
        std::size_t i = 0;
        while (_slots[i].get() != &slot) ++i;
        return i;
    }

    void ListCalled() {
        _called.clear();
        _calledTopics = 0;
        for (const auto& slot : _slots)
            if (slot->alive && !slot->muted) {
                _called.push_back(slot.get());
                _calledTopics |= slot->topics;
            }
    }

    [[gnu::noinline]] void Compact() {
        if (_raising > 0 || !_dirty) return;
        std::erase_if(_slots, [](const std::unique_ptr<Slot>& s) { return !s->alive; });
        _dirty = false;
        _calledLacks = false;
        ListCalled();
    }

    std::vector<std::unique_ptr<Slot>> _slots;
    // The slots a raise calls, in order: alive and not muted, as of the last change outside a raise (a
    // handler subscribed during a raise is added at the end).
    std::vector<Slot*> _called;
    // The topics the called list follows, together.
    Topics _calledTopics = 0;
    EventHandle _nextId = 0;
    int _raising = 0;
    bool _dirty = false;
    // A handler was unmuted during a raise and is missing from the called list until the raise ends.
    bool _calledLacks = false;
};

}  // namespace engine
