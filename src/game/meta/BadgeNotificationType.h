/*
 * Names the kinds of badge that BadgesModel counts and pairs each one with its text.
 */
#pragma once
// The HUD buttons that can carry a notification badge.
#include <array>

#include "framework/tools/EnumTools.h"

namespace game {

// The values run from 0 without gaps because BadgesModel uses them as indexes into its six
// _laterCounts slots. A kind past the end would be counted at once, even during a catch-up.
enum class BadgeNotificationType {
    None = 0,
    DailyReward = 1,
    Store = 2,
    Cards = 3,
    Spin = 4,
    UpgradeBuildings = 5,
};

}  // namespace game

template <>
struct framework::EnumMembers<game::BadgeNotificationType> {
    using E = game::BadgeNotificationType;
    static constexpr std::array<EnumMember<E>, 6> list{{{E::None, "None"},
                                                        {E::DailyReward, "DailyReward"},
                                                        {E::Store, "Store"},
                                                        {E::Cards, "Cards"},
                                                        {E::Spin, "Spin"},
                                                        {E::UpgradeBuildings, "UpgradeBuildings"}}};
};
