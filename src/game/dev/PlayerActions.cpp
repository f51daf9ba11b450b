/*
 * Carries out the player's purchases against the game and building models and reports a refusal as
 * text. Apart from Buy, the actions follow one pattern: check that the button is usable, copy the
 * price, compare it with the Soft balance, then pay and apply the effect. Every refusal of theirs
 * returns before anything is changed, so a refused action can be retried later.
 */
#include "game/dev/PlayerActions.h"

#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/PlayerMessages.h"
#include "game/meta/BadgesModel.h"

namespace game {
namespace {

using T = GameParamType;

// The HUD's two upgrade buttons: capped, affordable, then the level of the value and of the upgrade counter.
std::string UpgradeHud(GameModel& game, T value, T counter) {
    // The counter parameter plays two parts: its level is tested against the cap and its value is
    // the price. With no balance loaded the cap is unknown, so the answer is "max".
    GameParam* upgrade = game.GetParam(counter, true);
    if (!game.Balance || game.Balance->IsLevelCap(counter, upgrade->Level())) return "max";
    // Copied by value, because raising the counter's level below may change what the parameter
    // yields.
    const BigNumber price = *upgrade;
    if (!game.IsEnough(T::Soft, price)) return "soft_not_enough";
    game.Spend(T::Soft, price);
    game.GetParam(value, true)->IncLevel();
    upgrade->IncLevel();
    return {};
}

}  // namespace

std::string PlayerActions::Buy(BuildingModel& building) {
    if (building.State() != BuildingState::NotBuilt) return "buy: building " + std::to_string(building.Id()) + " is not on sale";
    std::string refusal;
    // Build() returns no result here, so a message token shown while it runs is taken as the
    // refusal; with several, the last one wins. The handler holds a reference to a local string
    // and must be unsubscribed before this method returns.
    auto handle = PlayerMessages::ShownEvent().Subscribe([&refusal](const std::string& token) { refusal = token; });
    building.Build();
    PlayerMessages::ShownEvent().Unsubscribe(handle);
    return refusal;
}

std::string PlayerActions::Upgrade(BuildingModel& building, GameModel& game) {
    if (!building.IsUnlocked()) return "upgrade: building " + std::to_string(building.Id()) + " is not taken";
    // The price is read before Upgrade(1), so the player pays for the level being bought and not
    // for the next one.
    const BigNumber price = *building.GetParam(T::BuildingUpgradePrice, true);
    if (!game.IsEnough(T::Soft, price)) return "soft_not_enough";
    building.Upgrade(1);
    game.Spend(T::Soft, price);
    return {};
}

std::string PlayerActions::BuyAutoCollect(BuildingModel& building, GameModel& game) {
    if (building.IsHub() || !building.IsUnlocked() || !building.AutoCollectCouldBeUnlocked() ||
        building.AutoCollectUnlocked())
        return "autocollect: building " + std::to_string(building.Id()) + " has no auto-collect to buy now";
    const BigNumber price = *building.GetParam(T::AutoCollectCost, true);
    if (!game.IsEnough(T::Soft, price)) return "soft_not_enough";
    game.Spend(T::Soft, price);
    building.BuyAutoCollect();
    if (auto* buildings = framework::Models::Get<BuildingsContainer>()) buildings->AddUpgradedBuilding(&building);
    return {};
}

std::string PlayerActions::BuyAutoSpawn(GameModel& game) {
    if (game.AutoSpawnEnabled()) return "autospawn: already bought";
    const BigNumber price = game.Balance ? game.Balance->AutoSpawnPrice : 0.0;
    if (!game.IsEnough(T::Soft, price)) return "soft_not_enough";
    game.Spend(T::Soft, price);
    // The level goes up before TrySpawnMarauder, so the spawn attempt already sees the purchase.
    game.GetParam(T::AutoSpawn, true)->IncLevel();
    if (auto* badges = framework::Models::Get<BadgesModel>())
        badges->UpdateBadgeCounts(BadgeNotificationType::UpgradeBuildings);
    game.TrySpawnMarauder();
    return {};
}

std::string PlayerActions::UpgradeProduction(GameModel& game) {
    return UpgradeHud(game, T::MarauderProduction, T::UpgradeMarauderProduction);
}

std::string PlayerActions::UpgradeCapacity(GameModel& game) {
    std::string refusal = UpgradeHud(game, T::MarauderMax, T::UpgradeMarauderMax);
    // A raised maximum may make room, so with auto-spawn on a spawn is tried at once. A refused
    // upgrade skips this.
    if (refusal.empty() && game.AutoSpawnEnabled()) game.TrySpawnMarauder();
    return refusal;
}

std::string PlayerActions::Spawn(GameModel& game) {
    // Usable only while auto-spawn is off, production has reached its target and capacity is below
    // its target. With a capacity of 5 out of 5 the button is refused; with 4 out of 5 it passes.
    const GameProgress& production = game.MarauderProductionProgress();
    const GameProgress& capacity = game.MarauderCapacity();
    if (game.AutoSpawnEnabled() || production.CurrentValue() < production.TargetValue() ||
        capacity.CurrentValue() >= capacity.TargetValue())
        return "spawn: the button is not usable now";
    const BigNumber price = *game.GetParam(T::MarauderPrice, true);
    if (!game.IsEnough(T::Soft, price)) return "soft_not_enough";
    game.Spend(T::Soft, price);
    game.TrySpawnMarauder();
    return {};
}

}  // namespace game
