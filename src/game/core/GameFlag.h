/*
 * Defines the progress switches of a game as single bits, so that one integer can hold a whole set
 * of them, and lists their names for lookup. GameModel asks its Flags for a member with Has, for
 * instance to decide between the intro and the usual greeting after loading. The enumeration and
 * the name table have to be extended together.
 */
#pragma once
// Game-wide unlock flags (bit values are stored in saves).
#include <array>

#include "framework/tools/EnumTools.h"

namespace game {

// Each member after None is one power of two, so sets combine without overlap: TutorialFinished
// with StoreUnlocked is 1 + 64 = 65. The value 2 has no member. A new flag needs a bit of its own,
// the next above RandomTasks being 262144.
enum class GameFlag : int {
    None = 0,
    // Until this is set, GameModel ignores focus changes and starts the intro after loading.
    TutorialFinished = 1,
    CurrencyUnlocked = 4,
    ProgressUnlocked = 8,
    DoubleIncomeButton = 16,
    DailyRewardUnlocked = 32,
    StoreUnlocked = 64,
    SpinUnlocked = 128,
    CardsUnlocked = 256,
    UpgradeMaraudersUnlocked = 512,
    CapacityUnlocked = 1024,
    ProductionUnlocked = 2048,
    SpawnUnlocked = 4096,
    HelicopterUnlocked = 8192,
    UpgradeBuildingsUnlocked = 16384,
    TaskCards = 32768,
    RunFromTutorial = 65536,
    RandomTasks = 131072,
};

}  // namespace game

template <>
struct framework::EnumMembers<game::GameFlag> {
    using E = game::GameFlag;
    // The count covers None and the 17 bits, and has to grow with the rows.
    static constexpr std::array<EnumMember<E>, 18> list{{{E::None, "None"},
                                                         {E::TutorialFinished, "TutorialFinished"},
                                                         {E::CurrencyUnlocked, "CurrencyUnlocked"},
                                                         {E::ProgressUnlocked, "ProgressUnlocked"},
                                                         {E::DoubleIncomeButton, "DoubleIncomeButton"},
                                                         {E::DailyRewardUnlocked, "DailyRewardUnlocked"},
                                                         {E::StoreUnlocked, "StoreUnlocked"},
                                                         {E::SpinUnlocked, "SpinUnlocked"},
                                                         {E::CardsUnlocked, "CardsUnlocked"},
                                                         {E::UpgradeMaraudersUnlocked, "UpgradeMaraudersUnlocked"},
                                                         {E::CapacityUnlocked, "CapacityUnlocked"},
                                                         {E::ProductionUnlocked, "ProductionUnlocked"},
                                                         {E::SpawnUnlocked, "SpawnUnlocked"},
                                                         {E::HelicopterUnlocked, "HelicopterUnlocked"},
                                                         {E::UpgradeBuildingsUnlocked, "UpgradeBuildingsUnlocked"},
                                                         {E::TaskCards, "TaskCards"},
                                                         {E::RunFromTutorial, "RunFromTutorial"},
                                                         {E::RandomTasks, "RandomTasks"}}};
};
