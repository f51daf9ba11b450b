/*
 * Turns box ids into card rewards and passes them to the cards model. Open either draws and
 * delivers at once or, when the main screen is covered and the call is not forced, queues the id.
 * Only ids are queued and saved, so the contents are drawn at delivery. Start delivers one queued
 * box.
 */
#include "game/meta/BoxesModel.h"

#include "engine/Json.h"
#include "engine/Log.h"
#include "framework/model/Models.h"
#include "framework/tools/Random.h"
#include "framework/tools/SingletonAsset.h"
#include "game/meta/CardsModel.h"

namespace game {

std::function<bool()>& BoxesModel::MainScreenOnTop() {
    // Returned by reference so that the caller can assign the callback.
    static std::function<bool()> f;
    return f;
}

framework::BaseModel* BoxesModel::Start() {
    _balance = framework::SingletonAsset<GameBalance>::Instance();
    _cards = framework::Models::Get<CardsModel>();
    // Forced, so the box is not queued again. The id leaves the queue only after delivery; a
    // failed draw keeps it for a later start.
    if (!_waitingBoxes.empty() && Open(_waitingBoxes.front(), true)) _waitingBoxes.erase(_waitingBoxes.begin());
    return framework::BaseModel::Start();
}

std::optional<Reward> BoxesModel::Draw(int boxId) const {
    // Answered before the balance is touched, so this box needs no config.
    if (boxId == TUTORIAL_BOX_ID) return Reward(RewardType::Card, TUTORIAL_BOX_CARD, TUTORIAL_BOX_COPIES);
    const GameBalance* balance = _balance ? _balance : framework::SingletonAsset<GameBalance>::Instance();
    const BoxConfig* box = balance ? balance->GetBoxConfig(boxId) : nullptr;
    if (!box) {
        engine::Log::Error("There is no box config with id {}", boxId);
        return std::nullopt;
    }
    std::vector<const MarauderCardConfig*> candidates;
    for (const auto& card : balance->Cards)
        if (!card.DefaultCard && card.cardQuality == box->CardQuality) candidates.push_back(&card);
    if (candidates.empty()) {
        engine::Log::Error("Cannot get random card from box {}", boxId);
        return std::nullopt;
    }
    const MarauderCardConfig* picked = framework::Random::RandomValue(candidates);
    // The added 1 lets MaxCards itself come up: limits of 2 and 4 ask for Range(2, 5).
    const int copies = framework::Random::Range(box->MinCards, box->MaxCards + 1);
    return Reward(RewardType::Card, picked->Id, copies);
}

bool BoxesModel::Open(int boxId, bool force) {
    if (!force && MainScreenOnTop() && !MainScreenOnTop()()) {
        _waitingBoxes.push_back(boxId);
        // False here means postponed, not lost; a failed draw below returns false too but is not
        // queued.
        return false;
    }
    auto reward = Draw(boxId);
    if (!reward) return false;
    if (!_cards) _cards = framework::Models::Get<CardsModel>();
    if (!_cards) return false;
    _cards->ReceiveReward(*reward);
    return true;
}

void BoxesModel::OpenFreeBox() {
    const GameBalance* balance = _balance ? _balance : framework::SingletonAsset<GameBalance>::Instance();
    if (!balance) return;
    for (const auto& offer : balance->Offers) {
        if (offer.Type != RewardType::Box) continue;
        const BoxConfig* box = balance->GetBoxConfig(static_cast<int>(offer.Value));
        // The first box offer with price 0 is opened and ends the search, so one call opens at
        // most one box, whatever window is on top.
        if (box && box->Price == 0) {
            Open(box->Id, true);
            return;
        }
    }
}

// Only the queue is taken over; the links to the balance and the cards stay this model's own.
void BoxesModel::CopyFrom(const BoxesModel& source) { _waitingBoxes = source._waitingBoxes; }

engine::Json BoxesModel::ToJson() const {
    engine::Json j;
    j["_waitingBoxes"] = _waitingBoxes;
    return j;
}

std::unique_ptr<BoxesModel> BoxesModel::FromJson(const engine::Json& j) {
    auto model = std::make_unique<BoxesModel>();
    if (auto it = j.find("_waitingBoxes"); it != j.end() && it->is_array())
        for (const auto& v : *it)
            if (v.is_number_integer()) model->_waitingBoxes.push_back(v.get<int>());
    return model;
}

}  // namespace game
