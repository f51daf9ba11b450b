#include "game/meta/BadgesModel.h"

#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"

namespace game {

using B = BadgeNotificationType;

BadgesModel::BadgesModel() : _allTypes(framework::EnumTools::GetValues<BadgeNotificationType>()) {}

framework::BaseModel* BadgesModel::Start() {
    _game = framework::Models::Get<GameModel>();
    _buildings = framework::Models::Get<BuildingsContainer>();
    // The cards model and the HUD are linked here once they exist.
    return framework::BaseModel::Start();
}

void BadgesModel::UpdateBadgeCounts(BadgeNotificationType type) {
    if (type == B::None) {
        for (B t : _allTypes) _counts[t] = Count(t);
        return;
    }
    _counts[type] = Count(type);
    // The HUD redraws this badge with the count here once it exists.
}

int BadgesModel::GetCount(BadgeNotificationType type) const {
    auto it = _counts.find(type);
    return it == _counts.end() ? 0 : it->second;
}

int BadgesModel::Count(BadgeNotificationType type) const {
    switch (type) {
    case B::DailyReward: return _game && _game->DailyRewardAvailable() ? 1 : 0;
    case B::Store:
        if (!_game) return 0;
        return (_game->FreeStoreBoxTimer().CurrentValue() == 0 ? 1 : 0) +
               (_game->FreeStoreHardTimer().CurrentValue() == 0 ? 1 : 0);
    case B::Cards:
        // 1 when any card has the copies its next level needs (tokens aside), once the cards model exists.
        return 0;
    case B::UpgradeBuildings: {
        if (!_game) return 0;
        int n = 0;
        const GameParam* autoSpawn = _game->FindParam(GameParamType::AutoSpawn);
        const double price = _game->Balance ? _game->Balance->AutoSpawnPrice : 0.0;
        if (autoSpawn && autoSpawn->Level() == 1 && _game->Soft() >= price) ++n;
        if (_buildings) n += _buildings->GetBuildingBuyAutoCollect();
        return n;
    }
    default: return 0;
    }
}

}  // namespace game
