/*
 * Merges the saved cards with the balance, tracks which of them the player owns and turns their
 * bonuses into city-wide card boosts. The card list owns the cards, while the list of owned cards
 * holds plain pointers into it and is rebuilt whenever that list is replaced. Start launches the
 * card boosts, prepares the cards and then delivers the rewards left on show again. Adding or
 * upgrading a card changes it first, refreshes the owned list and the boosts where needed, and
 * raises the state event last, which updates the cards badge.
 */
#include "game/meta/CardsModel.h"

#include <algorithm>

#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModel.h"
#include "game/core/PlayerMessages.h"
#include "game/meta/BadgesModel.h"
#include "game/meta/BoostsModel.h"

namespace game {

using framework::Models;
using T = GameParamType;

framework::BaseModel* CardsModel::Init() {
    // The kinds UpdateBonuses sums. Start loops over them too, so Init has to run first.
    _bonuses = {T::BuildingIncome, T::BuildingCycleDelay};
    CardStateUpdatedEvent.Subscribe([this](CardData* card) { OnCardStateUpdated(card); });
    return framework::BaseModel::Init();
}

framework::BaseModel* CardsModel::Start() {
    _game = Models::Get<GameModel>();
    _boosts = Models::Get<BoostsModel>();
    // The card boosts come first: the bonus recomputation writes into them.
    if (_boosts)
        for (T kind : _bonuses) _boosts->RunCardBoost(kind);
    InitCards();
    // Set only after the cards are ready: until then CopyFrom leaves the preparation to Start
    // instead of doing it itself.
    _started = true;
    // Rewards the last launch left on show come back to the window, or are claimed when there is none.
    std::vector<Reward> restored = std::move(_rewardsOnShow);
    _rewardsOnShow.clear();
    // ReceiveReward may append to _rewardsOnShow, so the loop walks the separate local list.
    for (const Reward& reward : restored) ReceiveReward(reward);
    return framework::BaseModel::Start();
}

void CardsModel::OnCardStateUpdated(CardData*) {
    if (auto* badges = Models::Get<BadgesModel>()) badges->Update(BadgeNotificationType::Cards);
}

std::vector<CardData*> CardsModel::Cards() const {
    std::vector<CardData*> out;
    for (const auto& c : _cards) out.push_back(c.get());
    return out;
}

std::vector<CardData*> CardsModel::WindowCards() const {
    std::vector<CardData*> out;
    for (const auto& c : _cards)
        if (c->Config() && !c->Config()->DefaultCard) out.push_back(c.get());
    return out;
}

void CardsModel::InitCards() {
    const GameBalance* balance = framework::SingletonAsset<GameBalance>::Instance();
    if (balance) {
        for (const auto& config : balance->Cards) {
            const bool known = std::any_of(_cards.begin(), _cards.end(),
                                           [&](const std::unique_ptr<CardData>& c) { return c->Id() == config.Id; });
            // The check runs against the growing list, so a config id that occurs twice in the
            // balance still gives one card.
            if (!known) _cards.push_back(std::make_unique<CardData>(config));
        }
    }
    _currentCards.clear();
    for (auto& card : _cards) {
        if (!card->Config()) {
            // Kept as stored so the copies come back if the card returns to the balance; never drawn.
            engine::Log::Warning("There is no card config with id {}: the saved card is kept but not used", card->Id());
            continue;
        }
        // Called for its side effect: a card read from a save may lack these two parameters, and
        // they must exist before the update below fills them in.
        card->GetParam(T::MarauderValue, true);
        card->GetParam(T::MarauderSpeed, true);
        card->UpdateParamAndValues();
        if (card->IsExists()) _currentCards.push_back(card.get());
    }
    // Sums over _currentCards, so it has to wait until the loop has filled that list.
    UpdateBonuses();
}

CardData* CardsModel::GetCard() const {
    std::vector<CardData*> drawable;
    // Cards without weight are dropped here, so an empty result is caught before the random draw.
    for (CardData* c : _currentCards)
        if (c->RandomWeight() > 0.0f) drawable.push_back(c);
    if (drawable.empty()) return nullptr;
    return framework::Random::GetRandomItem(drawable);
}

CardData* CardsModel::GetCard(int id) const {
    for (CardData* c : _currentCards)
        if (c->Id() == id) return c;
    return nullptr;
}

// A saved card that has left the balance is not found, which is why AddCard and UpgradeCard refuse
// it.
CardData* CardsModel::FindCard(int id) const {
    for (const auto& c : _cards)
        if (c->Id() == id && c->Config()) return c.get();
    return nullptr;
}

void CardsModel::AddCard(int id, int amount) {
    CardData* card = FindCard(id);
    if (!card) {
        engine::Log::Error("There is no card with id {}", id);
        return;
    }
    if (amount <= 0) {
        // No copies: nothing changes, and an unowned card must not become drawable.
        engine::Log::Warning("Card {}: {} copies cannot be added", id, amount);
        return;
    }
    // Read before the copies are added. A card at level 1 with 0 copies turns from unowned to
    // owned when 3 arrive and joins _currentCards; one at level 2 with 0 copies is already there
    // and must not be listed twice.
    const bool existed = card->IsExists();
    card->IncreaseAmount(amount);
    if (!existed && card->IsExists()) {
        _currentCards.push_back(card);
        UpdateBonuses();
    }
    CardStateUpdatedEvent.Raise(card);
}

bool CardsModel::UpgradeCard(int id) {
    CardData* card = FindCard(id);
    if (!card) {
        engine::Log::Error("There is no card with id {}", id);
        return false;
    }
    // This check and the token check both come before the spending, so a refused upgrade changes
    // nothing.
    if (card->Amount() < card->NextLevelAmount) {
        PlayerMessages::Show("card_not_enough");
        return false;
    }
    if (!_game) _game = Models::Get<GameModel>();
    if (!_game || !_game->IsEnough(T::Tokens, card->NextLevelHardCost)) {
        PlayerMessages::Show("tokens_not_enough");
        return false;
    }
    _game->Spend(T::Tokens, card->NextLevelHardCost);
    card->Upgrade();
    // A card at level 2 with no copies is owned.
    if (std::find(_currentCards.begin(), _currentCards.end(), card) == _currentCards.end())
        _currentCards.push_back(card);
    // The boosts are refreshed before the events go out, so listeners already see the new bonuses.
    UpdateBonuses();
    framework::AppEventsProvider::TriggerEvent(GameEvents::UpgradeCard, {std::any(id)});
    CardStateUpdatedEvent.Raise(card);
    return true;
}

// Recomputes each factor from scratch instead of adjusting it, so repeated calls do not pile up.
// Owned cards giving 0.1 and 0.25 set a factor of 1.35; with no owned cards it is 1.0.
void CardsModel::UpdateBonuses() {
    if (!_boosts) _boosts = Models::Get<BoostsModel>();
    if (!_boosts) return;
    for (T kind : _bonuses) {
        double sum = 0.0;
        for (const CardData* c : _currentCards) sum += c->GetBonus(kind);
        if (Boost* boost = _boosts->GetCardBoost(kind)) boost->SetCardK(static_cast<float>(1.0 + sum));
    }
    // Told once, after the factors of all kinds are written.
    _boosts->OnCardBonusesChanged();
}

void CardsModel::CopyFrom(const CardsModel& source) {
    // Cards are taken over in place, so marauders already out keep valid cards.
    std::vector<std::unique_ptr<CardData>> next;
    for (const auto& stored : source._cards) {
        // Cards already moved to next leave a null slot behind, hence the test of c. A second
        // stored card with the same id therefore finds no live one and is cloned.
        auto live = std::find_if(_cards.begin(), _cards.end(),
                                 [&](const std::unique_ptr<CardData>& c) { return c && c->Id() == stored->Id(); });
        if (live == _cards.end()) {
            next.push_back(stored->Clone());
            continue;
        }
        (*live)->CopyFrom(*stored);
        next.push_back(std::move(*live));
    }
    // Cards the save does not hold start over as new cards.
    for (auto& left : _cards)
        if (left && left->Config()) {
            left->CopyFrom(CardData(*left->Config()));
            next.push_back(std::move(left));
        }
    // Cards that are neither in the save nor in the balance are destroyed here, so the pointers in
    // _currentCards must be dropped before anyone uses them.
    _cards = std::move(next);
    _rewardsOnShow = source._rewardsOnShow;
    _currentCards.clear();
    if (_started) InitCards();
}

void CardsModel::ReceiveReward(const Reward& reward) {
    if (RewardReceivedEvent.HasSubscribers()) {
        // Stored before the event is raised, so a listener that picks the reward up at once finds
        // it in the list.
        _rewardsOnShow.push_back(reward);
        RewardReceivedEvent.Raise(reward);
        return;
    }
    if (!_game) _game = Models::Get<GameModel>();
    if (_game) _game->ClaimReward(reward);
}

void CardsModel::PickUpReward(const Reward& reward) {
    // Rewards are matched by content, and only the first match is erased: two equal rewards on
    // show leave one pick-up at a time.
    auto it = std::find_if(_rewardsOnShow.begin(), _rewardsOnShow.end(), [&](const Reward& r) {
        return r.Type == reward.Type && r.Id == reward.Id && r.Amount == reward.Amount;
    });
    if (it != _rewardsOnShow.end()) _rewardsOnShow.erase(it);
    if (!_game) _game = Models::Get<GameModel>();
    if (_game) _game->ClaimReward(reward);
}

engine::Json CardsModel::ToJson() const {
    engine::Json list = engine::Json::array();
    // Unowned cards and cards without a config are written as well, so nothing is lost on a save
    // and load.
    for (const auto& c : _cards) list.push_back(c->ToJson());
    engine::Json j;
    j["_cards"] = std::move(list);
    engine::Json shown = engine::Json::array();
    for (const Reward& r : _rewardsOnShow) shown.push_back(r);
    j["_rewardsOnShow"] = std::move(shown);
    return j;
}

// A missing or malformed list leaves that part empty. The cards get their parameters and values
// later, in InitCards.
std::unique_ptr<CardsModel> CardsModel::FromJson(const engine::Json& j) {
    auto model = std::make_unique<CardsModel>();
    if (auto it = j.find("_cards"); it != j.end() && it->is_array())
        for (const auto& cj : *it)
            if (cj.is_object()) model->_cards.push_back(CardData::FromJson(cj));
    if (auto it = j.find("_rewardsOnShow"); it != j.end() && it->is_array())
        for (const auto& rj : *it) {
            Reward r;
            from_json(rj, r);
            // Only card rewards reach the window; anything else is not a state the game writes.
            if (r.Type == RewardType::Card && r.Amount > 0) model->_rewardsOnShow.push_back(r);
        }
    return model;
}

}  // namespace game
