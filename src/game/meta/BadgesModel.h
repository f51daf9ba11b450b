#pragma once
// Counts, per HUD button that can carry a badge, how many things wait for the player there.
#include <array>
#include <map>
#include <vector>

#include "framework/model/BaseModel.h"
#include "game/catchup/CatchUp.h"
#include "game/meta/BadgeNotificationType.h"

namespace game {

class BuildingsContainer;
class CardsModel;
class GameModel;

class BadgesModel : public framework::BaseModel {
public:
    BadgesModel();

    framework::BaseModel* Start() override;
    using framework::BaseModel::Update;
    void Update(BadgeNotificationType type) { UpdateBadgeCounts(type); }
    // One type: count, store and redraw it. None: count and store every type, redraw nothing.
    void UpdateBadgeCounts(BadgeNotificationType type);
    int GetCount(BadgeNotificationType type) const;

private:
    int Count(BadgeNotificationType type) const;

    std::vector<BadgeNotificationType> _allTypes;
    std::map<BadgeNotificationType, int> _counts;
    // Counts put off to the end of a catch-up, by kind (None: every kind); every collection asks for one.
    std::array<LaterDraw, 6> _laterCounts;
    GameModel* _game = nullptr;
    BuildingsContainer* _buildings = nullptr;
    CardsModel* _cards = nullptr;
};

}  // namespace game
