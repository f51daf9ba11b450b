#pragma once
// The bits of one trivially copyable value as another type of the same size. Stands in for
// std::bit_cast, which the web build's standard library lacks.
#include <cstring>
#include <type_traits>

namespace game {

template <class To, class From>
To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From));
    static_assert(std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof(To));
    return to;
}

}  // namespace game
