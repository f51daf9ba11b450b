/*
 * Numbers the tutorials and gives each number its name through a table that generic enum code can
 * walk.
 */
#pragma once
// The tutorials the game can run; stored nowhere.
#include <array>

#include "framework/tools/EnumTools.h"

namespace game {

enum class TutorialType : int {
    None = 0,
    Intro = 1,
    ClaimReward = 2,
    BuildingUpgrades = 3,
    UpgradeCharacter = 4,
};

}  // namespace game

template <>
struct framework::EnumMembers<game::TutorialType> {
    using E = game::TutorialType;
    // A new enumerator needs a row here and a larger array size; raising the size alone leaves a
    // value-initialised entry at the end.
    static constexpr std::array<EnumMember<E>, 5> list{{{E::None, "None"},
                                                        {E::Intro, "Intro"},
                                                        {E::ClaimReward, "ClaimReward"},
                                                        {E::BuildingUpgrades, "BuildingUpgrades"},
                                                        {E::UpgradeCharacter, "UpgradeCharacter"}}};
};
