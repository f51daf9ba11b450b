#pragma once
// What a marauder is doing; the view turns each real change into an animation or a speed.
#include <array>

#include "framework/tools/EnumTools.h"

namespace game {

enum class UnitFlag {
    None = 0,
    Running = 1,
    Sprint = 2,
    Kick = 4,
    Jump = 8,
    BracedHang = 16,
    Walking = 32,
};

}  // namespace game

template <>
struct framework::EnumMembers<game::UnitFlag> {
    using E = game::UnitFlag;
    static constexpr std::array<EnumMember<E>, 7> list{{{E::None, "None"},
                                                        {E::Running, "Running"},
                                                        {E::Sprint, "Sprint"},
                                                        {E::Kick, "Kick"},
                                                        {E::Jump, "Jump"},
                                                        {E::BracedHang, "BracedHang"},
                                                        {E::Walking, "Walking"}}};
};
