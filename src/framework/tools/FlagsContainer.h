/*
 * Holds flags as bits of one 32-bit integer and reports changes through ChangedEvent. Set works on
 * the bits it is given, while CopyFrom and the full Clear walk the non-zero members of
 * EnumMembers<T>, so bits that no member covers stay as they are. The value is stored before the
 * event is raised, so a handler reads the new state.
 */
#pragma once
// A set of bit flags over an enumeration, with one change event per flag that really changes.
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/Event.h"
#include "framework/tools/EnumTools.h"

namespace framework {

template <class T>
class FlagsContainer {
public:
    FlagsContainer() {
        for (const auto& m : EnumMembers<T>::list) {
            const auto raw = static_cast<std::int32_t>(m.value);
            // Has(0) is true for any value, so a zero member could never read as cleared.
            if (raw == 0) continue;
            _allValues.push_back(m.value);
        }
        std::sort(_allValues.begin(), _allValues.end(),
                  [](T a, T b) { return static_cast<std::int32_t>(a) < static_cast<std::int32_t>(b); });
        for (T v : _allValues) _allValuesInt.push_back(static_cast<std::int32_t>(v));
    }

    T Value() const { return static_cast<T>(_flagsValue); }
    std::int32_t IntValue() const { return _flagsValue; }

    bool Has(T flag) const { return Has(static_cast<std::int32_t>(flag)); }
    bool Has(std::int32_t flag) const { return (_flagsValue & flag) == flag; }
    bool HasAny(T flag) const { return HasAny(static_cast<std::int32_t>(flag)); }
    bool HasAny(std::int32_t flag) const { return (_flagsValue & flag) > 0; }

    void Set(T flag) { Set(flag, true); }
    void Clear(T flag) { Set(flag, false); }
    void Set(T flag, bool active) {
        if (Has(flag) == active) return;
        const auto bits = static_cast<std::int32_t>(flag);
        // XOR removes the bits only because Has has just found all of them set; a missing bit
        // would be turned on instead.
        _flagsValue = active ? (_flagsValue | bits) : (_flagsValue ^ bits);
        ChangedEvent.Raise(flag, active);
    }

    void CopyFrom(T source) { CopyFrom(static_cast<std::int32_t>(source)); }
    void CopyFrom(std::int32_t source) {
        for (std::size_t i = 0; i < _allValues.size(); ++i) {
            const std::int32_t bits = _allValuesInt[i];
            const bool active = (source & bits) == bits;
            // Has is asked anew for each member, since earlier steps may have settled it: copying
            // 3 over 0 with members 1, 2 and 3 raises events for 1 and 2, none for 3.
            if (active == Has(bits)) continue;
            _flagsValue = active ? (_flagsValue | bits) : (_flagsValue ^ bits);
            ChangedEvent.Raise(_allValues[i], active);
        }
    }

    void Clear() {
        for (std::size_t i = 0; i < _allValues.size(); ++i) {
            if (!Has(_allValuesInt[i])) continue;
            _flagsValue ^= _allValuesInt[i];
            ChangedEvent.Raise(_allValues[i], false);
        }
    }

    engine::Event<T, bool> ChangedEvent;

private:
    std::int32_t _flagsValue = 0;
    std::vector<T> _allValues;
    std::vector<std::int32_t> _allValuesInt;
};

}  // namespace framework
