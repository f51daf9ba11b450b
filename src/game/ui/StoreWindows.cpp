/*
 * Draws the windows that sell or give away currency and time, and turns presses on them into calls
 * on the game's models. A store card passes its offer to OfferModel, which answers through events:
 * a time skip opens the confirmation window, crystals send bubbles flying from the last press. The
 * starter set likewise waits for a purchase event, while the helicopter and the skip confirmation
 * spend crystals and give the reward themselves. Windows fetch the models when they are
 * initialised, opened or pressed, and tolerate a missing one by doing less. Event subscriptions
 * are made once per window and kept in its links.
 */
#include "game/core/GameResources.h"
#include "game/ui/StoreWindows.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/Payments.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/Random.h"
#include "framework/tools/SingletonAsset.h"
#include "framework/tools/Utilities.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/PlayerMessages.h"
#include "game/meta/AdModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/HelicopterModel.h"
#include "game/meta/OfferModel.h"
#include "game/ui/HUD.h"
#include "game/ui/HudElements.h"
#include "game/ui/ScreenTexts.h"

namespace game {

using framework::Localization;
using framework::TimeAndValuesDrawer;
using T = GameParamType;
namespace st = screen_text;

namespace {

// A price for money, or, where no payment can be made, a greyed word that says so.
void DrawMoneyButton(framework::BaseButton* button, double price) {
    if (!button) return;
    // One answer decides both the label and whether the button can be used, so the two cannot
    // disagree.
    const bool canPay = engine::PaymentService::Current().CanPay();
    button->Text(canPay ? Localization::Localized("money_price", {st::Plain(price)})
                        : Localization::Localized("purchase_unavailable"));
    ui_tools::SetUsable(button, canPay);
}

}  // namespace

// ---- StoreItem ----

void StoreItem::RemapReferences(const engine::CloneMap& map) {
    // The template's pointers lead to the template's own children; the map turns them into the
    // clone's. A new pointer to a child has to be added here. _offer and _game stay out, since
    // they point to shared data and not into the cloned tree.
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_title);
    map.Remap(_value);
    map.Remap(_buyButton);
    map.Remap(_adButton);
}

// Both buttons end up here, and the pressed one gives the starting point for bubbles. The point is
// stored before BuyOffer because the skip-time listener in StoreWindow::Init reads it when the
// model raises its event.
void StoreItem::Buy(framework::BaseButton* pressed) {
    auto* offers = framework::Models::Get<OfferModel>();
    if (!offers || !_offer) return;
    const glm::vec2 at = ui_tools::ScreenPoint(pressed);
    StoreWindow::LastPressPoint() = at;
    offers->BuyOffer(*_offer, at);
}

// Draws the remembered offer again, which also takes a cool-down off the button. Before the first
// Redraw with an offer there is nothing to draw.
void StoreItem::Redraw() {
    if (_offer) Redraw(*_offer);
}

// Keeps the address of the offer, not a copy, so the offer must outlive the card's use of it;
// StoreWindow passes entries of the balance.
void StoreItem::Redraw(const OfferConfig& offer) {
    _offer = &offer;
    _game = framework::Models::Get<GameModel>();
    if (_title) _title->text = Localization::Localized(offer.Name);
    if (_buyButton) _buyButton->SetCallback([this] { Buy(_buyButton); });
    if (_adButton) _adButton->SetCallback([this] { Buy(_adButton); });
    // Everything a former drawing or ShowTimeLeft may have changed goes back to a default first:
    // buy button shown, ad button and value hidden, both usable, no cost. The cases below only
    // state what differs.
    ui_tools::SetActive(_buyButton, true);
    ui_tools::SetActive(_adButton, false);
    ui_tools::SetActive(_value, false);
    ui_tools::SetUsable(_buyButton, true);
    ui_tools::SetUsable(_adButton, true);
    ui_tools::ShowCost(_buyButton, T::None, 0);
    switch (offer.Type) {
    case RewardType::Hard:
        if (_value) _value->text = st::Plain(offer.Value);
        ui_tools::SetActive(_value, true);
        if (OfferModel::IsFreeHardOffer(offer)) {
            // What is left of today's free packs, out of the day's count (the balance's, not a fixed five).
            const Progress* counter = _game ? _game->GetProgress(T::FreeStoreHardCounter) : nullptr;
            // With a target of 5 and a current value of 2 the button reads 3/5. Without a counter
            // it reads 0/0.
            const double target = counter ? counter->TargetValue() : 0.0;
            const double left = counter ? target - counter->CurrentValue() : 0.0;
            if (_buyButton) _buyButton->Text(fmt::format("{}{}/{}", sprite::AD, st::Plain(left), st::Plain(target)));
        } else {
            DrawMoneyButton(_buyButton, offer.Price);
        }
        break;
    case RewardType::SkipTime:
        if (_buyButton) _buyButton->Text(fmt::format("{} <sprite name=Hard>", st::Plain(offer.Price)));
        // The cost is handed over besides the label, in the same currency and amount; the two have
        // to be changed together.
        ui_tools::ShowCost(_buyButton, T::Hard, offer.Price);
        if (_value) _value->text = Localization::Localized(offer.Name);
        break;
    case RewardType::Box: {
        const GameBalance* balance = framework::SingletonAsset<GameBalance>::Instance();
        // For a box the offer's value is the box's id, and the price comes from the box's own
        // config, not from the offer.
        const BoxConfig* box = balance ? balance->GetBoxConfig(static_cast<int>(offer.Value)) : nullptr;
        if (_value) _value->text = Localization::Localized(offer.Name);
        // Free needs a config that was found and has a price of 0. A box without a config counts
        // as not free and keeps the buy button.
        const bool free = box && box->Price == 0;
        ui_tools::SetActive(_adButton, free);
        ui_tools::SetActive(_buyButton, !free);
        if (_buyButton)
            _buyButton->Text(free ? Localization::Localized("open_free_box")
                                  : fmt::format("{} <sprite name=Hard>", box ? box->Price : 0));
        // A free box clears the cost, and the ad button takes the buy button's place.
        ui_tools::ShowCost(_buyButton, free ? T::None : T::Hard, box ? box->Price : 0);
        if (_adButton) _adButton->Text(std::string(sprite::AD) + Localization::Localized("open_free_box"));
        break;
    }
    case RewardType::Tokens:
        if (_title) _title->text = fmt::format("{} <sprite name=Hard>", st::Plain(offer.Price));
        if (_value) _value->text = st::Plain(offer.Value);
        break;
    default: break;
    }
}

void StoreItem::ShowTimeLeft(double seconds) {
    // Redraw leaves one button active, and that one has to carry the time. The buy button is asked
    // first; if it is missing or hidden, the ad button is taken.
    framework::BaseButton* shown = _buyButton && _buyButton->gameObject().activeSelf() ? _buyButton : _adButton;
    if (!shown) return;
    shown->Text(TimeAndValuesDrawer::GetTimeStr(seconds, 3, true));
    // Nothing to take until the time is up.
    ui_tools::SetUsable(shown, false);
}

// ---- StoreWindow ----

void StoreWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_title);
    map.Remap(_boxesTitle);
    map.Remap(_skipTimeTitle);
    map.Remap(_crystalsTitle);
    // The loop variable is a reference to the pointer, so the remapped address is written back
    // into the list.
    for (auto*& item : _items) map.Remap(item);
}

// One point for the whole program, returned by reference so that StoreItem::Buy can write it and
// the listeners in Init can read it. It is (0, 0) until the first press.
glm::vec2& StoreWindow::LastPressPoint() {
    static glm::vec2 point{0.0f};
    return point;
}

void StoreWindow::Init() {
    // These listeners capture nothing and look up what they need when called, so they work whether
    // or not the store is open.
    if (auto* offers = framework::Models::Get<OfferModel>()) {
        // A skip the player can pay asks first; free crystals fly from where they were pressed.
        _links.On(offers->SkipTimeRequestedEvent, [](const OfferConfig& offer, double income) {
            if (auto* w = framework::GameUI::Get<SkipTimeWindow>()) w->Open(income, offer, LastPressPoint());
        });
        _links.On(offers->HardBubblesEvent,
                  [](glm::vec2 at, double value) { ui_tools::FlyBubbles(BubbleTypes::Hard, value, at); });
    }
    BaseWindow::Init();
}

// Null when no card has the id; callers check for it.
StoreItem* StoreWindow::Item(int id) const {
    for (StoreItem* item : _items)
        if (item->Id() == id) return item;
    return nullptr;
}

// A timer above zero is running, and the card shows the remainder: a target of 600 with a current
// value of 150 gives 450 seconds. At zero, or without a timer, the card is drawn in full again,
// which makes its button usable.
void StoreWindow::RefreshFree(StoreItem* item, GameParamType timer) {
    if (!item || !_game) return;
    const Progress* p = _game->GetProgress(timer);
    if (p && p->CurrentValue() > 0)
        item->ShowTimeLeft(p->TargetValue() - p->CurrentValue());
    else
        item->Redraw();
}

framework::BaseUI* StoreWindow::Open() {
    // The counters on the overlay stay pressable above an open store.
    if (IsOpened()) return this;
    _game = framework::Models::Get<GameModel>();
    if (_title) _title->text = Localization::Localized("store");
    if (_boxesTitle) _boxesTitle->text = Localization::Localized("boxes");
    if (_skipTimeTitle) _skipTimeTitle->text = Localization::Localized("skip_time");
    if (_crystalsTitle) _crystalsTitle->text = Localization::Localized("crystals");
    // Without a balance no card finds an offer, so all of them are hidden while the window still
    // opens.
    const GameBalance* balance = _game ? _game->Balance : nullptr;
    for (StoreItem* item : _items) {
        const OfferConfig* offer = balance ? balance->GetOfferConfig(item->Id()) : nullptr;
        item->gameObject().SetActive(offer != nullptr);
        if (offer) item->Redraw(*offer);
    }
    // Set before the subscription below, whose handlers reach the cards through these two members.
    _freeBox = Item(FREE_BOX_ID);
    _freeHard = Item(FREE_HARD_ID);
    // The flag is set only once a game model is there, so an opening without one leaves the
    // subscription to a later opening.
    if (_game && !_subscribed) {
        // Once: later openings redraw, they do not subscribe again.
        _subscribed = true;
        // Ties one free card to its day's counter and its cool-down timer. The handlers keep the
        // address of the member, not the card it holds now, so they use whatever card the latest
        // Open found and do nothing while it is null.
        const auto follow = [this](GameParamType counterKind, GameParamType timerKind, StoreItem** item) {
            if (Progress* counter = _game->GetProgress(counterKind))
                _links.On(counter->UpdatedEvent, [item] {
                    if (*item) (*item)->Redraw();
                });
            if (Progress* timer = _game->GetProgress(timerKind)) {
                // Each tick of the timer passes through RefreshFree, so the remaining time on the
                // card follows it; completion draws the offer again.
                _links.On(timer->UpdatedEvent, [this, item, timerKind] { RefreshFree(*item, timerKind); });
                _links.On(timer->CompletedEvent, [item] {
                    if (*item) (*item)->Redraw();
                });
            }
        };
        follow(T::FreeStoreBoxCounter, T::FreeStoreBoxTimer, &_freeBox);
        follow(T::FreeStoreHardCounter, T::FreeStoreHardTimer, &_freeHard);
    }
    // The loop above drew both cards as ready to take, so a cool-down that is still running has to
    // be laid over them afterwards.
    RefreshFree(_freeBox, T::FreeStoreBoxTimer);
    RefreshFree(_freeHard, T::FreeStoreHardTimer);
    BaseWindow::Open();
    // After the window went to the top: the counters stand above it.
    if (HUD* hud = framework::GameUI::Find<HUD>()) hud->MoveCurrencyToOverlay();
    return this;
}

// ---- StartOfferWindow ----

void OfferItemUI::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_text1);
}

void OfferItemUI::Show(const std::string& key) {
    if (_text1) _text1->text = Localization::Localized(key);
}

void StartOfferWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_buyButton);
    map.Remap(_title);
    map.Remap(_timer);
    for (auto*& item : _items) map.Remap(item);
}

// The offer model is fetched here once; Open, UpdateMe and OnPressedBuy rely on it, and without it
// the window does not open.
void StartOfferWindow::Init() {
    if (_buyButton) _buyButton->SetCallback([this] { OnPressedBuy(); });
    _offers = framework::Models::Get<OfferModel>();
    if (_offers) {
        // The event is raised for offers in general, so the id decides whether it concerns this
        // window.
        _links.On(_offers->OfferOpenRequestedEvent, [this](int id) {
            if (id == OFFER_ID) Open();
        });
        _links.On(_offers->OnPurchase, [this](bool success) { OnPurchased(success); });
    }
    BaseWindow::Init();
}

framework::BaseUI* StartOfferWindow::Open() {
    const GameModel* game = framework::Models::Get<GameModel>();
    const GameBalance* balance = game ? game->Balance : nullptr;
    // The window stays closed unless the balance holds both offers and the offer model is there.
    // Of the reference offer only its existence counts here.
    if (!balance || !balance->GetOfferConfig(OFFER_ID) || !balance->GetOfferConfig(REFERENCE_OFFER_ID) || !_offers) return this;
    const MarauderCardConfig* card = balance->GetCardConfig(OfferModel::START_OFFER_CARD);
    // One key per row, in the template's order. The first is the name of the card in the set,
    // taken from the balance; the others are fixed.
    const std::vector<std::string> keys{card ? card->Name : std::string(), "Permanent_x2", "x300", "extend_offline_time",
                                        "skip_time_4_hours"};
    // Stops at the shorter of the two lists, so a template with fewer or more rows is still drawn
    // within bounds.
    for (std::size_t i = 0; i < _items.size() && i < keys.size(); ++i) _items[i]->Show(keys[i]);
    DrawMoneyButton(_buyButton, balance->GetOfferConfig(OFFER_ID)->Price);
    // The rows and the price are already fresh by now, so opening an open window only updates its
    // contents.
    if (IsOpened()) return this;
    return BaseWindow::Open();
}

void StartOfferWindow::UpdateLocalization() {
    if (_title) _title->text = Localization::Localized("beginners_set");
    // The base class goes first and the price is drawn after it, so the price is the last text put
    // on the button.
    BaseWindow::UpdateLocalization();
    // The set is bought for money: its button says what it costs, as the store's packs do.
    const GameModel* game = framework::Models::Get<GameModel>();
    const OfferConfig* config = game && game->Balance ? game->Balance->GetOfferConfig(OFFER_ID) : nullptr;
    if (config) DrawMoneyButton(_buyButton, config->Price);
}

void StartOfferWindow::UpdateMe(float deltaTime) {
    const OfferData* offer = _offers ? _offers->GetOffer(OFFER_ID) : nullptr;
    // -1 stands for no running offer and hides the timer; a remainder of exactly 0 is still shown.
    const double left = offer ? offer->_duration : -1.0;
    if (_timer) {
        const bool show = left >= 0;
        _timer->gameObject().SetActive(show);
        // The plate is the text's parent and disappears with it. If the text hung directly on the
        // window, its parent would be the window itself, and switching that off would hide
        // everything, hence the comparison.
        if (engine::GameObject* plate = _timer->gameObject().Parent(); plate && plate != &gameObject())
            plate->SetActive(show);
        if (show) _timer->text = TimeAndValuesDrawer::GetTimeStr(left, 3, true);
    }
    BaseWindow::UpdateMe(deltaTime);
}

void StartOfferWindow::OnPressedBuy() {
    const GameModel* game = framework::Models::Get<GameModel>();
    const OfferConfig* config = game && game->Balance ? game->Balance->GetOfferConfig(OFFER_ID) : nullptr;
    if (!_offers || !config) return;
    // Set before BuyOffer, so that a result reported during the call is already recognised as this
    // window's.
    _waitingForPurchase = true;
    // The offer model grants the set once the store reports the purchase; the window shows it and closes.
    _offers->BuyOffer(*config);
}

// The event says only whether a purchase succeeded, not which one; the flag set by OnPressedBuy
// tells this window's purchase from others.
void StartOfferWindow::OnPurchased(bool success) {
    if (!_waitingForPurchase) return;
    // Cleared before the other checks, so that a failed purchase, or one that ends after the
    // window was closed, does not make a later purchase look like this one.
    _waitingForPurchase = false;
    if (!success || !IsOpened()) return;
    ui_tools::FlyBubblesFromPointer(BubbleTypes::Card, 1);
    ui_tools::FlyBubblesFromPointer(BubbleTypes::Hard, static_cast<int>(OfferModel::START_OFFER_HARD));
    ui_tools::FlyBubblesFromPointer(BubbleTypes::Soft, 10);
    Close();
}

// ---- HelicopterWindow ----

void HelicopterWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_title);
    map.Remap(_description);
    map.Remap(_adButton);
    map.Remap(_hardButton);
    map.Remap(_typeHard);
    map.Remap(_typeBuildingPrice);
    map.Remap(_typeTimeSkip);
}

void HelicopterWindow::Init() {
    if (_adButton) _adButton->SetCallback([this] { OnPressedAd(); });
    // Read once, before Open can move the button. Read after a Hard bonus, it would give the
    // centred x of 0, and the place beside the hard button would be lost.
    if (auto* rt = _adButton ? _adButton->rectTransform() : nullptr) _adButtonPosition = rt->anchoredPosition;
    if (_hardButton) _hardButton->SetCallback([this] { OnPressedHard(); });
    BaseWindow::Init();
}

framework::BaseUI* HelicopterWindow::Open() {
    _game = framework::Models::Get<GameModel>();
    auto* helicopter = framework::Models::Get<HelicopterModel>();
    auto* boosts = framework::Models::Get<BoostsModel>();
    // Subscribes on the first opening that finds the model. When the helicopter leaves, the bonus
    // is forgotten, and the next opening draws a new one.
    if (helicopter && !_subscribed) {
        _subscribed = true;
        _links.On(helicopter->HideAction, [this] { _type = OfferType::None; });
    }
    std::vector<OfferType> candidates{OfferType::Hard, OfferType::TimeSkip};
    // The price discount joins the draw only while no such boost is running, so the choice is
    // among three bonuses or two. A missing boosts model counts as no running boost.
    if (!boosts || !(boosts->GetLeftBoostDuration(PRICE_DISCOUNT_BOOST_ID) > 0)) candidates.push_back(OfferType::BuildingPrice);
    // The same bonus stays on offer until the helicopter leaves.
    if (_type == OfferType::None) _type = framework::Random::RandomValue(candidates);
    // Only the discount and the time skip can be paid for. The Hard bonus gives 5 crystals and the
    // price is 5 too, so paying would gain nothing.
    const bool forHard = _type == OfferType::BuildingPrice || _type == OfferType::TimeSkip;
    ui_tools::SetActive(_hardButton, forHard);
    // Alone, the ad button stands in the middle of the row it shares with the hard button.
    if (auto* rt = _adButton ? _adButton->rectTransform() : nullptr)
        rt->anchoredPosition = forHard ? _adButtonPosition : glm::vec2(0.0f, _adButtonPosition.y);
    ui_tools::SetActive(_typeHard, _type == OfferType::Hard);
    ui_tools::SetActive(_typeBuildingPrice, _type == OfferType::BuildingPrice);
    ui_tools::SetActive(_typeTimeSkip, _type == OfferType::TimeSkip);
    Describe();
    ui_tools::ShowCost(_hardButton, T::Hard, HARD_PRICE);
    // An open window has been redrawn by now and is not opened a second time.
    if (IsOpened()) return this;
    return BaseWindow::Open();
}

std::string HelicopterWindow::BonusText(OfferType type) const {
    switch (type) {
    case OfferType::BuildingPrice: {
        // The discount boost's own numbers: its factor and the length of the run it would start now.
        const GameBalance* balance = framework::SingletonAsset<GameBalance>::Instance();
        const BoostConfig* boost = balance ? balance->GetBoostConfig(PRICE_DISCOUNT_BOOST_ID) : nullptr;
        const auto* boosts = framework::Models::Get<BoostsModel>();
        // The model is asked for the length of a new run; the config's own duration serves only
        // when there is no model.
        const double seconds = boosts ? boosts->GetNewBoostDuration(PRICE_DISCOUNT_BOOST_ID) : (boost ? boost->Duration : 0.0);
        // K is the share of the price that remains: 0.75 gives (1 - 0.75) * 100 = 25 percent.
        // Rounding removes the tiny remainder a factor such as 0.9 leaves in floating point.
        // Without a config the text says 0.
        const double percent = boost ? std::round((1.0 - static_cast<double>(boost->K)) * 100.0) : 0.0;
        return Localization::Localized("helicopter_bonus_building_price",
                                       {st::Plain(percent), TimeAndValuesDrawer::GetTimeStr(seconds, 2, false)});
    }
    case OfferType::Hard:
        return Localization::Localized("helicopter_bonus_hard", {std::string(sprite::HARD) + st::Plain(HARD_VALUE)});
    case OfferType::TimeSkip:
        // The income is what the game model computes for the skipped time at this moment; before
        // the first Open there is no model here and it reads as 0.
        return Localization::Localized("helicopter_bonus_time_skip",
                                       {TimeAndValuesDrawer::GetTimeStr(SKIP_TIME, 2, false),
                                        st::SoftPrice(_game ? _game->SkipTimeIncome(SKIP_TIME) : 0.0)});
    case OfferType::None: break;
    }
    return {};
}

// With no bonus chosen the former text stays, so a change of language before the first opening
// does no harm.
void HelicopterWindow::Describe() {
    if (_description && _type != OfferType::None) _description->text = BonusText(_type);
}

void HelicopterWindow::UpdateLocalization() {
    if (_adButton) _adButton->Text(std::string(sprite::AD) + Localization::Localized("get"));
    if (_hardButton) _hardButton->Text(fmt::format("{}{}", sprite::HARD, st::Plain(HARD_PRICE)));
    if (_title) _title->text = Localization::Localized("your_reward");
    Describe();
    BaseWindow::UpdateLocalization();
}

// Ends the offer for both ways of taking it. The bonus is reset here as well as in the HideAction
// listener, so it cannot be taken twice even when no helicopter model exists.
void HelicopterWindow::Done() {
    _type = OfferType::None;
    if (auto* helicopter = framework::Models::Get<HelicopterModel>()) helicopter->Hide();
    Close();
}

void HelicopterWindow::OnPressedAd() {
    auto* ads = framework::Models::Get<AdModel>();
    if (!ads || !_game || _type == OfferType::None) return;
    // The bonus and the button's place are copied for the callback. _type can fall back to None if
    // the helicopter leaves before the ad is over, and the reward must still be the one that was
    // pressed for.
    const OfferType type = _type;
    // None was turned away above and the other two are named, so the last branch is the time skip.
    const AdType ad = type == OfferType::BuildingPrice ? AdType::GlobalPriceDiscount
                      : type == OfferType::Hard        ? AdType::Hard
                                                       : AdType::TimeSkip;
    const glm::vec2 from = ui_tools::ScreenPoint(_adButton);
    // The reward, the bubbles and the closing all wait for ShowAd to call back; the press alone
    // gives nothing.
    ads->ShowAd(ad, [this, type, from] {
        if (type == OfferType::TimeSkip) {
            // The same skip as the hard button's: the running buildings' income, auto-collect or not.
            _game->SkipTime(SKIP_TIME);
            ui_tools::FlyBubbles(BubbleTypes::Soft, 10, from);
        } else if (type == OfferType::Hard) {
            _game->ClaimReward(RewardType::Hard, HARD_VALUE);
            ui_tools::FlyBubbles(BubbleTypes::Hard, HARD_VALUE, from);
        } else if (auto* boosts = framework::Models::Get<BoostsModel>()) {
            boosts->RunBoost(PRICE_DISCOUNT_BOOST_ID);
        }
        Done();
    });
}

void HelicopterWindow::OnPressedHard() {
    // The hard button is hidden for the Hard bonus; the check also keeps a direct call from
    // charging for it.
    if (!_game || (_type != OfferType::BuildingPrice && _type != OfferType::TimeSkip)) return;
    // Payment comes before the reward. When it fails, the message shows, and the window and its
    // bonus stay as they were, so the player can still choose the ad.
    if (!_game->Spend(T::Hard, HARD_PRICE)) {
        PlayerMessages::Show("hard_not_enough");
        return;
    }
    if (_type == OfferType::TimeSkip) {
        _game->SkipTime(SKIP_TIME);
        ui_tools::FlyBubbles(BubbleTypes::Soft, 10, ui_tools::ScreenPoint(_hardButton));
    } else if (auto* boosts = framework::Models::Get<BoostsModel>()) {
        boosts->RunBoost(PRICE_DISCOUNT_BOOST_ID);
    }
    Done();
}

// ---- SkipTimeWindow ----

void SkipTimeWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_title);
    map.Remap(_infoText);
    map.Remap(_cashText);
    map.Remap(_icon);
    map.Remap(_buyButton);
}

void SkipTimeWindow::Init() {
    if (_buyButton) _buyButton->SetCallback([this] { OnPressedBuy(); });
    BaseWindow::Init();
}

// Keeps the income and the address of the offer until the buy button is pressed, so the offer must
// stay alive that long. Called on an open window, it replaces what is shown without opening it
// again.
SkipTimeWindow* SkipTimeWindow::Open(double value, const OfferConfig& offer, glm::vec2 position) {
    _value = value;
    _offer = &offer;
    _pos = position;
    if (_title) _title->text = Localization::Localized("cash_title");
    // One key serves as both the text's key and the sprite's name: offer 5 gives
    // "cash_per_four_hour" for both. For other ids the text and the picture stay as they were.
    const char* key = offer.Id == 4 ? "cash_per_hour" : offer.Id == 5 ? "cash_per_four_hour" : offer.Id == 6 ? "cash_per_twenty_four_hour" : nullptr;
    if (key) {
        if (_infoText) _infoText->text = Localization::Localized(key);
        if (_icon) _icon->sprite = GameResourcesTools::GetSprite(key);
    }
    if (_cashText) _cashText->text = st::SoftPrice(value);
    if (_buyButton) _buyButton->Text(fmt::format("{} <sprite name=Hard>", st::Plain(offer.Price)));
    ui_tools::ShowCost(_buyButton, T::Hard, offer.Price);
    if (!IsOpened()) BaseWindow::Open();
    return this;
}

void SkipTimeWindow::OnPressedBuy() {
    GameModel* game = framework::Models::Get<GameModel>();
    if (!game || !_offer) return;
    // The crystals are taken first; if that fails, no money is added and the window stays open.
    if (!game->Spend(T::Hard, _offer->Price)) {
        PlayerMessages::Show("hard_not_enough");
        return;
    }
    // Pays the amount the window displayed, not one computed anew, so the player gets what was
    // promised even if the income has changed since.
    game->AddMoney(_value);
    ui_tools::FlyBubbles(BubbleTypes::Soft, BUBBLES, _pos);
    Close();
}

// ---- HudOfferItem ----

void HudOfferItem::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_icon);
    map.Remap(_timer);
    map.Remap(_button);
}

void HudOfferItem::Show(const OfferData& offer) {
    // Set first, because UpdateTimer at the end finds the offer by this id.
    OfferId = offer._id;
    if (_icon && offer.Config) _icon->sprite = GameResourcesTools::GetSprite(offer.Config->Visual);
    // The callback keeps only the number, so it does not depend on the offer data still being
    // there when the button is pressed.
    const int id = offer._id;
    if (_button)
        _button->SetCallback([id] {
            if (auto* offers = framework::Models::Get<OfferModel>()) offers->OpenOffer(id);
        });
    gameObject().SetActive(true);
    UpdateTimer();
}

// Asks the model for the offer each time instead of holding a pointer to it. Once the offer is
// gone the last text stays; nothing here hides the counter.
void HudOfferItem::UpdateTimer() {
    auto* offers = framework::Models::Get<OfferModel>();
    const OfferData* offer = offers ? offers->GetOffer(OfferId) : nullptr;
    if (_timer && offer) _timer->text = TimeAndValuesDrawer::GetTimeStr(offer->_duration, 2, true);
}

}  // namespace game
