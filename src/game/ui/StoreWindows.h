/*
 * Declares the windows that sell or give currency and time, together with the cards, rows and
 * counters inside them. The public pointers are filled by the template code and remapped when a
 * window is cloned, while the private state starts empty and is set by Init, Open or Redraw. Init
 * hooks up buttons and events, Open fills in texts and prices, and the press handlers go on from
 * there. Offers are held as pointers to config data that these classes do not own.
 */
#pragma once
// The windows that hand out currency and time: the store, the starter set, the helicopter's bonus, the
// time-skip confirmation, and the offer counters on the HUD.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "game/core/GameBalance.h"
#include "game/meta/OfferData.h"
#include "game/ui/UILinks.h"

namespace game {

// Only pointers to these two are kept here, so the declarations are enough and their headers stay
// out.
class GameModel;
class OfferModel;

// One store offer.
class StoreItem : public engine::Cloneable<StoreItem, framework::BaseUIBehaviour> {
public:
    // Given by the template and used by StoreWindow::Open to find the offer in the balance.
    int _id = 0;
    engine::Text* _title = nullptr;
    engine::Text* _value = nullptr;
    framework::BaseButton* _buyButton = nullptr;
    framework::BaseButton* _adButton = nullptr;

    int Id() const { return _id; }
    void Redraw(const OfferConfig& offer);
    void Redraw();
    // The free item's cool-down on whichever of its buttons shows.
    void ShowTimeLeft(double seconds);
    // Null until the card has been drawn with an offer.
    const OfferConfig* Offer() const { return _offer; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Buy(framework::BaseButton* pressed);
    const OfferConfig* _offer = nullptr;
    GameModel* _game = nullptr;
};

class StoreWindow : public engine::Cloneable<StoreWindow, framework::BaseWindow> {
public:
    // Ids of the two cards with a daily counter and a cool-down: the first box and the first
    // crystal pack of the store template.
    static constexpr int FREE_BOX_ID = 1;
    static constexpr int FREE_HARD_ID = 7;

    engine::Text* _title = nullptr;
    engine::Text* _boxesTitle = nullptr;
    engine::Text* _skipTimeTitle = nullptr;
    engine::Text* _crystalsTitle = nullptr;
    std::vector<StoreItem*> _items;

    void Init() override;
    framework::BaseUI* Open() override;
    StoreItem* Item(int id) const;
    // Where the last store purchase was pressed: bubbles and the skip window start there.
    static glm::vec2& LastPressPoint();

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void RefreshFree(StoreItem* item, GameParamType timer);
    // Found again on every Open. The event handlers hold the addresses of these two members, so
    // they must stay members of the window.
    StoreItem* _freeBox = nullptr;
    StoreItem* _freeHard = nullptr;
    GameModel* _game = nullptr;
    // Keeps the handlers from being added again on later openings, which would run each of them
    // several times per event.
    bool _subscribed = false;
    UILinks _links;
};

class OfferItemUI : public engine::Cloneable<OfferItemUI, framework::BaseUIBehaviour> {
public:
    engine::Text* _text1 = nullptr;
    void Show(const std::string& key);

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

class StartOfferWindow : public engine::Cloneable<StartOfferWindow, framework::BaseWindow> {
public:
    static constexpr int OFFER_ID = 14;
    // This offer has to be in the balance for the window to open, though nothing else of it is
    // read.
    static constexpr int REFERENCE_OFFER_ID = 13;

    framework::BaseButton* _buyButton = nullptr;
    engine::Text* _title = nullptr;
    engine::Text* _timer = nullptr;
    // In the order of the template's rows, which Open matches with its list of keys.
    std::vector<OfferItemUI*> _items;

    void Init() override;
    framework::BaseUI* Open() override;
    void UpdateLocalization() override;
    void UpdateMe(float deltaTime) override;
    void OnPressedBuy();

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnPurchased(bool success);
    OfferModel* _offers = nullptr;
    // True from the press on the buy button until the next purchase result, which is then taken as
    // the answer to that press.
    bool _waitingForPurchase = false;
    UILinks _links;
};

class HelicopterWindow : public engine::Cloneable<HelicopterWindow, framework::BaseWindow> {
public:
    // A new value also needs its name in the EnumMembers list at the end of this header, a branch
    // in BonusText, and handling in Open and both press handlers.
    enum class OfferType { None = 0, BuildingPrice = 1, Hard = 2, TimeSkip = 3 };
    // The price and the Hard bonus are in crystals; the skip is in seconds, so 300 is five
    // minutes.
    static constexpr double HARD_PRICE = 5;
    static constexpr double HARD_VALUE = 5;
    static constexpr double SKIP_TIME = 300;
    static constexpr int PRICE_DISCOUNT_BOOST_ID = 1;

    engine::Text* _title = nullptr;
    engine::Text* _description = nullptr;
    framework::BaseButton* _adButton = nullptr;
    framework::BaseButton* _hardButton = nullptr;
    engine::GameObject* _typeHard = nullptr;
    engine::GameObject* _typeBuildingPrice = nullptr;
    engine::GameObject* _typeTimeSkip = nullptr;

    void Init() override;
    framework::BaseUI* Open() override;
    void UpdateLocalization() override;
    void OnPressedAd();
    void OnPressedHard();
    OfferType Type() const { return _type; }
    // What the bonus gives, in words and numbers: the discount and how long it runs, the crystals, the
    // income of the skipped time.
    std::string BonusText(OfferType type) const;

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Done();
    void Describe();
    // Kept when the window closes without the bonus being taken, so reopening shows the same one;
    // None means that the next Open draws.
    OfferType _type = OfferType::None;
    // The ad button's place beside the hard button, taken from the template in Init.
    glm::vec2 _adButtonPosition{0.0f};
    GameModel* _game = nullptr;
    bool _subscribed = false;
    UILinks _links;
};

class SkipTimeWindow : public engine::Cloneable<SkipTimeWindow, framework::BaseWindow> {
public:
    static constexpr int BUBBLES = 10;

    engine::Text* _title = nullptr;
    engine::Text* _infoText = nullptr;
    engine::Text* _cashText = nullptr;
    engine::Image* _icon = nullptr;
    framework::BaseButton* _buyButton = nullptr;

    void Init() override;
    using BaseWindow::Open;
    // Declaring this overload would hide the base class's Open without arguments, so the using
    // line above brings it back.
    SkipTimeWindow* Open(double value, const OfferConfig& offer, glm::vec2 position);
    void OnPressedBuy();
    double Value() const { return _value; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    const OfferConfig* _offer = nullptr;
    // The income shown at opening, which is also the sum paid out on purchase.
    double _value = 0.0;
    glm::vec2 _pos{0.0f};
};

// A small counter of a running timed offer on the HUD.
class HudOfferItem : public engine::Cloneable<HudOfferItem, framework::BaseUIBehaviour> {
public:
    engine::Image* _icon = nullptr;
    engine::Text* _timer = nullptr;
    framework::BaseButton* _button = nullptr;

    // The key for looking the offer up again on each timer update; no pointer to the offer is
    // kept.
    int OfferId = 0;
    void Show(const OfferData& offer);
    void UpdateTimer();

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace game

// Gives the bonus kinds their names as text. The array's size is written out, so it has to grow
// with the enum.
template <>
struct framework::EnumMembers<game::HelicopterWindow::OfferType> {
    using E = game::HelicopterWindow::OfferType;
    static constexpr std::array<EnumMember<E>, 4> list{
        {{E::None, "None"}, {E::BuildingPrice, "BuildingPrice"}, {E::Hard, "Hard"}, {E::TimeSkip, "TimeSkip"}}};
};
