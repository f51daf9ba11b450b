/*
 * Gives the parts of the HUD that can be shown, hidden or highlighted an id, and gives each id its
 * name as text for the enum tools.
 */
#pragma once
// Which HUD element a gameplay element stands for; the unlock flags and the tutorial show and hide them.
#include <array>

#include "framework/tools/EnumTools.h"

namespace game {

// The numbers are written out and run from 0 to 19 without a gap, so reordering the lines does not
// change a value. Some names are close but stand for separate ids: TaskCard is 6 and TaskCards is
// 17, DoubleIncomeButton is 10 and DoubleIncomeStatus is 18. HUD::ShowGameplayElements treats
// DoubleIncomeStatus and DailyAdStatus apart from the others.
enum class GamePlayElement {
    None = 0,
    SoftCurrency = 1,
    TokensCurrency = 2,
    HardCurrency = 3,
    SettingsButton = 4,
    Progression = 5,
    TaskCard = 6,
    CardsButton = 7,
    StoreButton = 8,
    UpgradesButton = 9,
    DoubleIncomeButton = 10,
    SpinButton = 11,
    DailyRewards = 12,
    CapacityButton = 13,
    SpawnButton = 14,
    ProductionRateButton = 15,
    UpgradeMaraudersButton = 16,
    TaskCards = 17,
    DoubleIncomeStatus = 18,
    DailyAdStatus = 19,
};

}  // namespace game

// Stands outside namespace game because a specialization has to be declared in a namespace that
// encloses its primary template.
template <>
struct framework::EnumMembers<game::GamePlayElement> {
    using E = game::GamePlayElement;
    // The size is counted by hand. A new enumerator needs a row here and a larger number: one row
    // too many does not compile, while one too few compiles and leaves a value-initialized entry
    // at the end.
    static constexpr std::array<EnumMember<E>, 20> list{{{E::None, "None"},
                                                         {E::SoftCurrency, "SoftCurrency"},
                                                         {E::TokensCurrency, "TokensCurrency"},
                                                         {E::HardCurrency, "HardCurrency"},
                                                         {E::SettingsButton, "SettingsButton"},
                                                         {E::Progression, "Progression"},
                                                         {E::TaskCard, "TaskCard"},
                                                         {E::CardsButton, "CardsButton"},
                                                         {E::StoreButton, "StoreButton"},
                                                         {E::UpgradesButton, "UpgradesButton"},
                                                         {E::DoubleIncomeButton, "DoubleIncomeButton"},
                                                         {E::SpinButton, "SpinButton"},
                                                         {E::DailyRewards, "DailyRewards"},
                                                         {E::CapacityButton, "CapacityButton"},
                                                         {E::SpawnButton, "SpawnButton"},
                                                         {E::ProductionRateButton, "ProductionRateButton"},
                                                         {E::UpgradeMaraudersButton, "UpgradeMaraudersButton"},
                                                         {E::TaskCards, "TaskCards"},
                                                         {E::DoubleIncomeStatus, "DoubleIncomeStatus"},
                                                         {E::DailyAdStatus, "DailyAdStatus"}}};
};
