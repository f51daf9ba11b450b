/*
 * Counts down the timed offers and carries out the store's purchases. An offer is added once by
 * id, loses time in Update or in skipped batches, and has its HUD icon hidden once, when the time
 * runs out or the offer is stopped. Buying branches on the reward type: the price is hard
 * currency, a watched ad or a store payment. Ads and payments finish in callbacks, so those grant
 * the reward and save by themselves. Offers point at their balance config, which is not stored and
 * is looked up again when a save is copied in.
 */
#include "game/meta/OfferModel.h"

#include "engine/Payments.h"
#include "framework/model/Models.h"
#include "framework/tools/SingletonAsset.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/PlayerMessages.h"
#include "game/meta/AdModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/BoxesModel.h"
#include "game/meta/CardsModel.h"
#include "game/core/GameSave.h"
#include "game/numbers/RepeatedSum.h"

#include <algorithm>

namespace game {

using framework::Models;
using T = GameParamType;

namespace {
const GameBalance* OfferBalance() { return framework::SingletonAsset<GameBalance>::Instance(); }
}  // namespace

// Config and IconHidden are left out: CopyFrom finds the config again by id, and IconHidden starts
// as false after a load.
engine::Json OfferData::ToJson() const {
    engine::Json j;
    j["_id"] = _id;
    j["_duration"] = _duration;
    j["_state"] = static_cast<int>(_state);
    return j;
}

OfferData OfferData::FromJson(const engine::Json& j) {
    OfferData o;
    int state = 0;
    json_read::Integer(j, "_id", o._id);
    json_read::Number(j, "_duration", o._duration);
    // A number outside the enum, such as 7, leaves the state at None, so the offer neither counts
    // down nor shows an icon.
    if (json_read::Integer(j, "_state", state) && framework::EnumTools::IsDefined<OfferState>(state))
        o._state = static_cast<OfferState>(state);
    return o;
}

framework::BaseModel* OfferModel::Start() {
    _game = Models::Get<GameModel>();
    // Offers restored from a save did not pass through StartOffer, so their icons are announced
    // here. One without a config or without time left is passed over.
    for (const auto& o : _offers)
        if (o._state == OfferState::Started && o.Config && o.Config->HudOffer && o._duration > 0)
            HudOfferShownEvent.Raise(o._id);
    return framework::BaseModel::Start();
}

void OfferModel::Update(float deltaTime) {
    for (auto& o : _offers) {
        if (o._state != OfferState::Started) continue;
        o._duration -= deltaTime;
        // Running out does not change the state, so the offer keeps counting below 0; IconHidden
        // is what keeps the event from being raised every frame.
        if (o._duration <= 0 && !o.IconHidden) {
            o.IconHidden = true;
            HudOfferHiddenEvent.Raise(o._id);
        }
    }
    framework::BaseModel::Update(deltaTime);
}

// Counts the steps that can be skipped without missing a hide event. With 1.0 s left and steps of
// 0.25, Update would raise it on the fourth step, so three are quiet. Passing quiet as the limit
// lets each further offer only lower the result.
long long OfferModel::QuietSteps(float step, long long limit) const {
    long long quiet = limit;
    for (const auto& o : _offers) {
        // An offer whose icon is already hidden has no event left to raise and does not hold back
        // the skipping.
        if (o._state != OfferState::Started || o.IconHidden) continue;
        // The time left falls by step each time; negated it rises, rounded the same way.
        quiet = std::min(quiet, repeated::CountBelow(-o._duration, step, 0.0f, quiet));
        if (quiet == 0) return 0;
    }
    return quiet;
}

// Raises no events, so steps must not exceed what QuietSteps allowed. The time is taken off as
// repeated single steps rather than one product, to land on the same float that Update would
// reach.
void OfferModel::SkipSteps(long long steps, float step) {
    for (auto& o : _offers)
        if (o._state == OfferState::Started) o._duration = repeated::Sum(o._duration, -step, steps);
}

// The pointer leads into _offers and is good only until StartOffer adds an offer or CopyFrom
// replaces the list.
OfferData* OfferModel::GetOffer(int id) {
    for (auto& o : _offers)
        if (o._id == id) return &o;
    return nullptr;
}

void OfferModel::StartOffer(const OfferConfig& config) {
    // An id already in the list is left alone in any state, so a finished offer does not start
    // again.
    if (GetOffer(config.Id)) return;
    OfferData o;
    o._id = config.Id;
    o._duration = config.Duration;
    o._state = OfferState::Started;
    // Only the address is kept, so the config must outlive the offer.
    o.Config = &config;
    _offers.push_back(o);
    if (config.HudOffer) HudOfferShownEvent.Raise(config.Id);
}

void OfferModel::StopOffer(int id) {
    OfferData* o = GetOffer(id);
    if (!o || o->_state == OfferState::Finished) return;
    o->_state = OfferState::Finished;
    // Shares the flag with Update: an offer that ran out before it was stopped does not hide its
    // icon twice.
    if (!o->IconHidden) {
        o->IconHidden = true;
        HudOfferHiddenEvent.Raise(id);
    }
}

void OfferModel::OpenOffer(int id) {
    // Other ids are ignored.
    if (id == START_OFFER_ID) OfferOpenRequestedEvent.Raise(id);
}

// The callback owns grant and may run after this call has returned, so grant must carry its own
// copies of what it needs from config.
void OfferModel::BuyForMoney(const OfferConfig& config, std::function<void()> grant) {
    // Granted only after the store says the purchase completed.
    engine::PaymentService::Current().Purchase(ProductId(config), [grant = std::move(grant)](engine::PurchaseResult r) {
        switch (r) {
        case engine::PurchaseResult::Completed: grant(); break;
        case engine::PurchaseResult::NotAvailable: PlayerMessages::Show("purchase_not_available"); break;
        case engine::PurchaseResult::Failed: PlayerMessages::Show("purchase_failed"); break;
        // Cancelling grants nothing and shows no message.
        case engine::PurchaseResult::Canceled: break;
        }
    });
}

void OfferModel::BuyOffer(const OfferConfig& config, glm::vec2 point) {
    _currentOffer = &config;
    // Kept as a member because the ad callback reads it after this call has returned.
    _bubblePoint = point;
    if (!_game) _game = Models::Get<GameModel>();
    if (!_game) return;
    switch (config.Type) {
    case RewardType::Hard:
        if (IsFreeHardOffer(config)) {
            if (_game->FreeStoreHardTimer().CurrentValue() > 0) return;
            auto* ads = Models::Get<AdModel>();
            if (!ads) return;
            // Copied so that the callback does not depend on config still being there.
            const double value = config.Value;
            ads->ShowAd(AdType::AdStoreHard, [this, value] {
                _game->GetParam(T::Hard, true)->Change(value);
                _game->DecreaseStoreHardCounter();
                HardBubblesEvent.Raise(_bubblePoint, value);
                GameSave::Save();
            });
        } else {
            const double value = config.Value;
            BuyForMoney(config, [this, value] {
                _game->GetParam(T::Hard, true)->Change(value);
                OnPurchase.Raise(true);
                GameSave::Save();
            });
        }
        break;
    case RewardType::SkipTime: {
        if (!_game->IsEnough(T::Hard, config.Price)) {
            PlayerMessages::Show("hard_not_enough");
            return;
        }
        // The skip pays what the running buildings would earn in that time (one cycle where nothing
        // collects it); a city that earns nothing yet is not sold a skip worth nothing.
        const double income = _game->SkipTimeIncome(config.Value);
        // Written as a negation so that a NaN income is turned away too.
        if (!(income > 0)) {
            PlayerMessages::Show("skip_time_nothing");
            return;
        }
        if (SkipTimeRequestedEvent.HasSubscribers()) {
            // With a listener nothing is spent or paid here; that is left to the window.
            SkipTimeRequestedEvent.Raise(config, income);
        } else if (_game->Spend(T::Hard, config.Price)) {
            // What the confirmation window pays when its buy button is pressed.
            _game->GetParam(T::Soft, true)->Change(income);
            GameSave::Save();
        }
        break;
    }
    case RewardType::Box: {
        const GameBalance* b = OfferBalance();
        // For a box offer Value holds the id of the box, not an amount.
        const BoxConfig* box = b ? b->GetBoxConfig(static_cast<int>(config.Value)) : nullptr;
        if (!box) {
            engine::Log::Error("There is no box config with id {}", static_cast<int>(config.Value));
            return;
        }
        if (box->Price > 0 && !_game->IsEnough(T::Hard, box->Price)) {
            PlayerMessages::Show("hard_not_enough");
            return;
        }
        OnBoxPurchased(*box);
        break;
    }
    case RewardType::Offer: {
        const int id = config.Id;
        BuyForMoney(config, [this, id] {
            OnPurchase.Raise(true);
            GrantStartOffer();
            StopOffer(id);
            GameSave::Save();
        });
        break;
    }
    default: break;
    }
}

// Checks the price itself even though BuyOffer already did, because it can also be called
// directly. A box priced at 0 or less is paid for with an ad and held back while its timer runs.
void OfferModel::OnBoxPurchased(const BoxConfig& box) {
    if (!_game) _game = Models::Get<GameModel>();
    auto* boxes = Models::Get<BoxesModel>();
    if (!_game || !boxes) return;
    if (box.Price <= 0) {
        if (_game->FreeStoreBoxTimer().CurrentValue() > 0) return;
        auto* ads = Models::Get<AdModel>();
        if (!ads) return;
        ads->ShowAd(AdType::FreeBox, [this, boxes] {
            boxes->OpenFreeBox();
            _game->DecreaseStoreBoxCounter();
            GameSave::Save();
        });
        return;
    }
    if (!_game->IsEnough(T::Hard, box.Price)) {
        PlayerMessages::Show("hard_not_enough");
        return;
    }
    // Paid only for a box that gives something: one that cannot be drawn has logged why and costs nothing.
    if (!boxes->Open(box.Id, true)) return;
    _game->Spend(T::Hard, box.Price);
    GameSave::Save();
}

void OfferModel::GrantStartOffer() {
    if (!_game) _game = Models::Get<GameModel>();
    if (!_game) return;
    if (auto* cards = Models::Get<CardsModel>()) cards->AddCard(START_OFFER_CARD, 1);
    _game->GetParam(T::Hard, true)->Change(START_OFFER_HARD);
    // Set, not added: the limit becomes 28800 seconds whatever it was, while the hard and soft
    // currency below and above are added to what the player has.
    _game->GetParam(T::MaxOfflineTime, true)->SetValue(START_OFFER_OFFLINE_TIME);
    if (auto* boosts = Models::Get<BoostsModel>()) boosts->RunBoost(START_OFFER_BOOST);
    if (auto* buildings = Models::Get<BuildingsContainer>())
        _game->GetParam(T::Soft, true)->Change(buildings->GetSkippedIncome(START_OFFER_SKIP_TIME));
}

// Takes the time away off in one go and raises no HUD events. An offer with 100 s left after 3600
// s away would stand at -3500, so it is set to 0 and finished, and Start then does not show its
// icon.
void OfferModel::CalculateOffline(double seconds) {
    for (auto& o : _offers) {
        o._duration = static_cast<float>(o._duration - seconds);
        if (o._duration <= 0) {
            o._duration = 0;
            o._state = OfferState::Finished;
        }
    }
}

void OfferModel::CopyFrom(const OfferModel& source) {
    _offers = source._offers;
    const GameBalance* b = OfferBalance();
    // Looked up for each offer, since one read from JSON carries only its id; without a balance
    // the pointer is null.
    for (auto& o : _offers) o.Config = b ? b->GetOfferConfig(o._id) : nullptr;
}

engine::Json OfferModel::ToJson() const {
    engine::Json list = engine::Json::array();
    for (const auto& o : _offers) list.push_back(o.ToJson());
    engine::Json j;
    j["_offers"] = std::move(list);
    return j;
}

std::unique_ptr<OfferModel> OfferModel::FromJson(const engine::Json& j) {
    auto model = std::make_unique<OfferModel>();
    if (auto it = j.find("_offers"); it != j.end() && it->is_array())
        for (const auto& oj : *it)
            if (oj.is_object()) model->_offers.push_back(OfferData::FromJson(oj));
    return model;
}

}  // namespace game
