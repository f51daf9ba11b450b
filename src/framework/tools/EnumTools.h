#pragma once
// Enumeration members by value and name; a specialisation of EnumMembers lists them in declaration order.
#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace framework {

template <class E>
struct EnumMember {
    E value;
    std::string_view name;
};

// Specialise with: static constexpr std::array<EnumMember<E>, N> list{{...}};
template <class E>
struct EnumMembers;

class EnumTools {
public:
    template <class E>
    static std::vector<E> GetValues(bool excludeDefault = false) {
        std::vector<E> out;
        for (const auto& m : EnumMembers<E>::list)
            if (!excludeDefault || static_cast<std::underlying_type_t<E>>(m.value) != 0) out.push_back(m.value);
        return out;
    }

    // The member's name, or its number when it has none.
    template <class E>
    static std::string Name(E value) {
        for (const auto& m : EnumMembers<E>::list)
            if (m.value == value) return std::string(m.name);
        return std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<E>>(value)));
    }

    template <class E>
    static std::optional<E> Parse(std::string_view name) {
        for (const auto& m : EnumMembers<E>::list)
            if (m.name == name) return m.value;
        return std::nullopt;
    }

    template <class E>
    static bool IsDefined(std::underlying_type_t<E> raw) {
        return std::any_of(EnumMembers<E>::list.begin(), EnumMembers<E>::list.end(), [&](const auto& m) {
            return static_cast<std::underlying_type_t<E>>(m.value) == raw;
        });
    }
};

}  // namespace framework
