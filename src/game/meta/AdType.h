/*
 * Pairs each kind of rewarded video, and each way one can end, with the text name used in reports.
 * AdModel holds an AdType from the request until the video counts as watched, and switches on the
 * AdWatchType to decide whether the grant runs.
 */
#pragma once
// The kinds of rewarded video and how a video ended (numbers as declared; reported by name).
#include <array>

#include "framework/tools/EnumTools.h"

namespace game {

enum class AdType : int {
    // Also the resting value: AdModel goes back to it after a counted video, and the analytics
    // code passes it as the default when it reads an event's ad type.
    None = 0,
    GlobalDoubleIncome = 1,
    GlobalPriceDiscount = 2,
    TimeSkip = 3,
    Hard = 4,
    Upgrade = 5,
    FreeBox = 6,
    AdStoreHard = 7,
    ReturnToGame = 8,
    Spin = 9,
};

// Watched and Clicked both run the grant in AdModel. Canceled and the two errors leave it pending,
// and the errors are reported with their code.
enum class AdWatchType : int { Watched = 0, Clicked = 1, Canceled = 2, ErrorLoaded = 3, ErrorDisplay = 4 };

}  // namespace game

template <>
struct framework::EnumMembers<game::AdType> {
    using E = game::AdType;
    // The size is written out, so a new kind needs an entry here and a larger count. Statistics
    // get a name as it stands ("Hard"), attribution gets it in lower case ("hard").
    static constexpr std::array<EnumMember<E>, 10> list{{{E::None, "None"},
                                                         {E::GlobalDoubleIncome, "GlobalDoubleIncome"},
                                                         {E::GlobalPriceDiscount, "GlobalPriceDiscount"},
                                                         {E::TimeSkip, "TimeSkip"},
                                                         {E::Hard, "Hard"},
                                                         {E::Upgrade, "Upgrade"},
                                                         {E::FreeBox, "FreeBox"},
                                                         {E::AdStoreHard, "AdStoreHard"},
                                                         {E::ReturnToGame, "ReturnToGame"},
                                                         {E::Spin, "Spin"}}};
};

template <>
struct framework::EnumMembers<game::AdWatchType> {
    using E = game::AdWatchType;
    static constexpr std::array<EnumMember<E>, 5> list{{{E::Watched, "Watched"},
                                                        {E::Clicked, "Clicked"},
                                                        {E::Canceled, "Canceled"},
                                                        {E::ErrorLoaded, "ErrorLoaded"},
                                                        {E::ErrorDisplay, "ErrorDisplay"}}};
};
