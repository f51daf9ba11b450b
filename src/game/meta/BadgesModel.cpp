#include "game/meta/BadgesModel.h"

#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "framework/ui/GameUI.h"
#include "game/meta/CardsModel.h"
#include "game/ui/HUD.h"

namespace game {

using B = BadgeNotificationType;

BadgesModel::BadgesModel() : _allTypes(framework::EnumTools::GetValues<BadgeNotificationType>()) {}

framework::BaseModel* BadgesModel::Start() {
    _game = framework::Models::Get<GameModel>();
    _buildings = framework::Models::Get<BuildingsContainer>();
    _cards = framework::Models::Get<CardsModel>();
    // The HUD is looked up when a badge is redrawn.
    return framework::BaseModel::Start();
}

void BadgesModel::UpdateBadgeCounts(BadgeNotificationType type) {
    // Only the HUD reads the counts, and it stands still in a catch-up: each kind is counted once at its end
    // instead of at every auto-collected cycle.
    const auto kind = static_cast<std::size_t>(type);
    if (kind < _laterCounts.size() && _laterCounts[kind].PutOff([this, type] { UpdateBadgeCounts(type); })) return;
    if (type == B::None) {
        for (B t : _allTypes) _counts[t] = Count(t);
        return;
    }
    _counts[type] = Count(type);
    if (HUD* hud = framework::GameUI::Find<HUD>()) hud->RedrawBadgeNotification(type, _counts[type]);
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
    case B::Cards: {
        // Tokens aside: enough copies alone shows the badge.
        auto* cards = _cards ? _cards : framework::Models::Get<CardsModel>();
        if (!cards) return 0;
        for (const CardData* c : cards->Cards())
            if (c->Config() && c->CouldBeUpgraded()) return 1;
        return 0;
    }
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
