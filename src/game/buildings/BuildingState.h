/*
 * Lists the states of a building, from waiting for its predecessor through purchase and capture to
 * paying in cycles, and pairs each with the name that EnumTools::Name gives the log.
 */
#pragma once
#include <array>

#include "framework/tools/EnumTools.h"

namespace game {

enum class BuildingState : int {
    None = 0,
    WaitingForPreviousBuilt = 1,
    NotBuilt = 2,
    WaitingForMarauders = 3,
    WaitingForMoneyPickup = 4,
    NewCycle = 5,
    SpawnMarauder = 6,
};

}  // namespace game

template <>
struct framework::EnumMembers<game::BuildingState> {
    using E = game::BuildingState;
    // The size is written by hand: a new state needs its own entry and a larger number, or the
    // list doesn't compile.
    static constexpr std::array<EnumMember<E>, 7> list{{{E::None, "None"},
                                                        {E::WaitingForPreviousBuilt, "WaitingForPreviousBuilt"},
                                                        {E::NotBuilt, "NotBuilt"},
                                                        {E::WaitingForMarauders, "WaitingForMarauders"},
                                                        {E::WaitingForMoneyPickup, "WaitingForMoneyPickup"},
                                                        {E::NewCycle, "NewCycle"},
                                                        {E::SpawnMarauder, "SpawnMarauder"}}};
};
