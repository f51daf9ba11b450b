/*
 * Gives the app-wide notifications fixed integer identities and pairs each with its text name. The
 * enumeration is the identity, and the EnumMembers specialisation at the end is a second list kept
 * by hand beside it. A raiser such as GameModel passes a member to AppEventsProvider, with
 * arguments where the event has some, so raiser and listener have to agree on their order and
 * types.
 */
#pragma once
// The game's app-wide events, with the arguments each carries (see the raisers).
#include <array>

#include "framework/tools/EnumTools.h"

namespace game {

// The values are explicit, and 26 and 27 have no member. Members 30 to 37 carry the names of
// TaskType 1 to 8 in the same order, so UpgradeCard is 33 here and 4 there.
enum class GameEvents : int {
    None = 0,
    BuildingStateChanged = 1,
    TutorialMarauderSpawned = 2,
    TutorialMarauderMoved = 3,
    FirstBuildingMoneyPickedUp = 4,
    FirstBuildingMoneyPickedUpComplete = 5,
    FirstOpenBuildingInfo = 6,
    FirstCloseBuildingUpgrade = 7,
    TutorialStepFinished = 8,
    FirstOpenReceiveRewardWindow = 9,
    FirstReceiveReward = 10,
    FirstOpenBuildingUpgradeWindow = 11,
    FirstBuyAutoCollect = 12,
    FirstCollectCard = 13,
    FirstOpenCardsWindow = 14,
    FirstOpenCardInfoWindow = 15,
    PlayTime = 16,
    RewardVideoAdError = 17,
    RewardVideoAdStarted = 18,
    RewardVideoAdShowed = 19,
    Rewarded_10 = 20,
    Rewarded_20 = 21,
    RV10_d0 = 22,
    RV20_d0 = 23,
    // GameModel raises this with two ints: the whole minute of play just reached, 1 to 60, and the
    // session number.
    Timer = 24,
    // Three ints in this order: days since the first session, minutes played, session number.
    Timer24 = 25,
    TaskReceived = 28,
    TaskFinished = 29,
    TakeBuilding = 30,
    UpgradeBuilding = 31,
    BuyAutoCollect = 32,
    UpgradeCard = 33,
    SpawnMarauders = 34,
    CollectSoft = 35,
    CollectTokens = 36,
    BuildingLevels = 37,
};

}  // namespace game

template <>
struct framework::EnumMembers<game::GameEvents> {
    using E = game::GameEvents;
    // The row count is written out, so a new member needs both its row and a higher number. Too
    // many rows fail to compile; too few leave an empty entry at the end.
    static constexpr std::array<EnumMember<E>, 36> list{{
        {E::None, "None"},
        {E::BuildingStateChanged, "BuildingStateChanged"},
        {E::TutorialMarauderSpawned, "TutorialMarauderSpawned"},
        {E::TutorialMarauderMoved, "TutorialMarauderMoved"},
        {E::FirstBuildingMoneyPickedUp, "FirstBuildingMoneyPickedUp"},
        {E::FirstBuildingMoneyPickedUpComplete, "FirstBuildingMoneyPickedUpComplete"},
        {E::FirstOpenBuildingInfo, "FirstOpenBuildingInfo"},
        {E::FirstCloseBuildingUpgrade, "FirstCloseBuildingUpgrade"},
        {E::TutorialStepFinished, "TutorialStepFinished"},
        {E::FirstOpenReceiveRewardWindow, "FirstOpenReceiveRewardWindow"},
        {E::FirstReceiveReward, "FirstReceiveReward"},
        {E::FirstOpenBuildingUpgradeWindow, "FirstOpenBuildingUpgradeWindow"},
        {E::FirstBuyAutoCollect, "FirstBuyAutoCollect"},
        {E::FirstCollectCard, "FirstCollectCard"},
        {E::FirstOpenCardsWindow, "FirstOpenCardsWindow"},
        {E::FirstOpenCardInfoWindow, "FirstOpenCardInfoWindow"},
        {E::PlayTime, "PlayTime"},
        {E::RewardVideoAdError, "RewardVideoAdError"},
        {E::RewardVideoAdStarted, "RewardVideoAdStarted"},
        {E::RewardVideoAdShowed, "RewardVideoAdShowed"},
        {E::Rewarded_10, "Rewarded_10"},
        {E::Rewarded_20, "Rewarded_20"},
        {E::RV10_d0, "RV10_d0"},
        {E::RV20_d0, "RV20_d0"},
        {E::Timer, "Timer"},
        {E::Timer24, "Timer24"},
        {E::TaskReceived, "TaskReceived"},
        {E::TaskFinished, "TaskFinished"},
        {E::TakeBuilding, "TakeBuilding"},
        {E::UpgradeBuilding, "UpgradeBuilding"},
        {E::BuyAutoCollect, "BuyAutoCollect"},
        {E::UpgradeCard, "UpgradeCard"},
        {E::SpawnMarauders, "SpawnMarauders"},
        {E::CollectSoft, "CollectSoft"},
        {E::CollectTokens, "CollectTokens"},
        {E::BuildingLevels, "BuildingLevels"}
    }};
};
