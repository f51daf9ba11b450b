#pragma once
// Whether any marauder is out: Waiting (no flag) or NoFood.
#include <array>

#include "framework/tools/EnumTools.h"

namespace game {

enum class OrdersState {
    Waiting = 0,
    NoFood = 1,
};

}  // namespace game

template <>
struct framework::EnumMembers<game::OrdersState> {
    using E = game::OrdersState;
    static constexpr std::array<EnumMember<E>, 2> list{{{E::Waiting, "Waiting"}, {E::NoFood, "NoFood"}}};
};
