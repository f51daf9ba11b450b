#pragma once
// Every card of the balance, owned or not: copies, upgrades, weighted draws and the city-wide card bonuses.
#include <memory>
#include <vector>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "framework/model/BaseModel.h"
#include "game/core/Reward.h"
#include "game/meta/CardData.h"

namespace game {

class BoostsModel;
class GameModel;

class CardsModel : public framework::BaseModel {
public:
    framework::BaseModel* Init() override;
    framework::BaseModel* Start() override;

    std::vector<CardData*> Cards() const;
    const std::vector<CardData*>& CurrentCards() const { return _currentCards; }
    // The cards the cards window lists: every card that is not a default card, in order.
    std::vector<CardData*> WindowCards() const;
    // A random owned card by weight; none when no owned card has a weight above 0.
    CardData* GetCard() const;
    // The owned card with that id, or none.
    CardData* GetCard(int id) const;
    // Any card with that id, owned or not.
    CardData* FindCard(int id) const;
    void AddCard(int id, int amount);
    // False when refused (unknown card, too few copies, too few tokens).
    bool UpgradeCard(int id);
    void CopyFrom(const CardsModel& source);
    // Hands a won reward to the reward window; claimed at once while there is no window to show it. A reward
    // on show stays in the save until it is picked up, so a paid box outlives the app being killed.
    void ReceiveReward(const Reward& reward);
    // The reward window's pick-up: the reward leaves the ones on show and is claimed.
    void PickUpReward(const Reward& reward);
    const std::vector<Reward>& RewardsOnShow() const { return _rewardsOnShow; }
    void UpdateBonuses();

    // Stored form: {"_cards": [card, ...], "_rewardsOnShow": [reward, ...]}.
    engine::Json ToJson() const;
    static std::unique_ptr<CardsModel> FromJson(const engine::Json& j);

    engine::Event<CardData*> CardStateUpdatedEvent;
    // The reward-opening window subscribes; it claims the reward when the player picks it up.
    engine::Event<const Reward&> RewardReceivedEvent;

private:
    void InitCards();
    void OnCardStateUpdated(CardData* card);

    std::vector<std::unique_ptr<CardData>> _cards;
    std::vector<CardData*> _currentCards;
    std::vector<GameParamType> _bonuses;
    std::vector<Reward> _rewardsOnShow;
    GameModel* _game = nullptr;
    BoostsModel* _boosts = nullptr;
    bool _started = false;
};

}  // namespace game
