/*
 * Numbers the kinds of building and pairs each number with its name for the EnumTools helpers;
 * None is what a model holds before it is given a kind.
 */
#pragma once
// The kind of a building; a view carries it and the model copies it when bound.
#include <array>

#include "framework/tools/EnumTools.h"

namespace game {

// The apartment houses are 6, 7 and 10, with FireStation and Bank between them, so test for them
// by name and not by range.
enum class BuildingType {
    None = 0,
    MarauderBase = 1,
    Police = 2,
    Pizza = 3,
    NightClub = 4,
    GasStation = 5,
    ApartmentHouse1 = 6,
    ApartmentHouse2 = 7,
    FireStation = 8,
    Bank = 9,
    ApartmentHouse3 = 10,
    Hospital = 11,
    Market = 12,
    Diamond = 13,
};

}  // namespace game

// Stands outside namespace game because a specialization must be declared in a namespace that
// encloses its template.
template <>
struct framework::EnumMembers<game::BuildingType> {
    using E = game::BuildingType;
    // Fourteen entries: None and the thirteen kinds. A new kind needs its entry here and a larger
    // size.
    static constexpr std::array<EnumMember<E>, 14> list{{{E::None, "None"},
                                                         {E::MarauderBase, "MarauderBase"},
                                                         {E::Police, "Police"},
                                                         {E::Pizza, "Pizza"},
                                                         {E::NightClub, "NightClub"},
                                                         {E::GasStation, "GasStation"},
                                                         {E::ApartmentHouse1, "ApartmentHouse1"},
                                                         {E::ApartmentHouse2, "ApartmentHouse2"},
                                                         {E::FireStation, "FireStation"},
                                                         {E::Bank, "Bank"},
                                                         {E::ApartmentHouse3, "ApartmentHouse3"},
                                                         {E::Hospital, "Hospital"},
                                                         {E::Market, "Market"},
                                                         {E::Diamond, "Diamond"}}};
};
