/*
 * Declares what the marauder cards are shown with: a tile, a window that holds many tiles, and a
 * window for one card with four attribute rows. The tile type is shared, since both windows keep a
 * CardUI pointer of their own. The widgets reach the cards through plain CardData pointers, which
 * they do not delete here. Each class overrides RemapReferences because its widget fields are raw
 * pointers, and a copied object has to point at its own children.
 */
#pragma once
// The marauder cards: the grid of card tiles and the card window with its attributes and upgrade button.
#include <string>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/UILinks.h"

namespace game {

// Forward declarations are enough while this header only handles both types through pointers; code
// that reads a card needs the full definitions.
class CardData;
class CardsModel;

// One card tile: picture, name, level, copies toward the next level.
class CardUI : public engine::Cloneable<CardUI, framework::BaseUIBehaviour> {
public:
    framework::BaseButton* _button = nullptr;
    engine::GameObject* _upgradeIcon = nullptr;
    engine::Image* _icon = nullptr;
    engine::Image* _comingSoon = nullptr;
    engine::Image* _frame = nullptr;
    engine::GameObject* _nameContainer = nullptr;
    engine::GameObject* _amountContainer = nullptr;
    engine::Text* _title = nullptr;
    engine::Text* _level = nullptr;
    engine::Text* _amountProgress = nullptr;
    engine::Slider* _amountProgressSlider = nullptr;
    std::string _amountPrefix;
    std::string _amountSuffix;

    CardData* Card = nullptr;

    void SetCard(CardData* card);
    void Redraw();
    void RedrawValues();
    void DrawComingSoon();
    framework::BaseButton* Button() const { return _button; }
    // No flag is stored for this state: the answer is whether the image is switched on, so showing
    // or hiding that image changes it. A tile without the image answers false.
    bool IsComingSoon() const { return _comingSoon && _comingSoon->gameObject().activeSelf(); }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void OnCardPressed();
};

class CardsWindow : public engine::Cloneable<CardsWindow, framework::BaseWindow> {
public:
    static constexpr int TOTAL_CARDS = 21;

    engine::Text* _title = nullptr;
    CardUI* _cardUi = nullptr;

    void Init() override;
    framework::BaseUI* Open() override;
    void UpdateLocalization() override;
    void InitCards(const std::vector<CardData*>& cards);
    framework::BaseButton* GetCard(int id) const;
    void RedrawCardStats(CardData* card);
    // Gives the list itself, not a copy, so the reference is good only as long as the window is,
    // and iterators into it end when the list is refilled.
    const std::vector<CardUI*>& Cards() const { return _cards; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::vector<CardUI*> _cards;
    CardsModel* _cardsModel = nullptr;
    UILinks _links;
};

// One attribute row of the card window with its own "+value" labels.
class CardInfoAttribute : public engine::Cloneable<CardInfoAttribute, framework::BaseUIBehaviour> {
public:
    static constexpr int LEVEL_UP_POOL = 5;

    engine::Image* _image = nullptr;
    engine::Text* _name = nullptr;
    engine::Text* _value = nullptr;

    void Setup();
    void Draw(const std::string& name, const std::string& value);
    void PlayUpgradeAnim(double gain);
    const LevelUpLabels& Labels() const { return _labels; }
    // Reads back the text on the label, so the caller gets the formatted string and not a number;
    // without a label it is empty.
    std::string Value() const { return _value ? _value->text : std::string(); }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    LevelUpLabels _labels;
    bool _setUp = false;
};

class CardInfoWindow : public engine::Cloneable<CardInfoWindow, framework::BaseWindow> {
public:
    CardUI* _cardUI = nullptr;
    engine::Text* _attributesText = nullptr;
    CardInfoAttribute* _power = nullptr;
    CardInfoAttribute* _speed = nullptr;
    CardInfoAttribute* _extraChance = nullptr;
    CardInfoAttribute* _incomeBonus = nullptr;
    framework::BaseButton* _upgradeButton = nullptr;

    CardData* Card = nullptr;

    void Init() override;
    using BaseWindow::Open;
    // Declaring this overload would hide the inherited Open; the using line above keeps both
    // callable on this class.
    CardInfoWindow* Open(CardData* card);
    void Redraw(CardData* card);
    void OnPressedUpgrade();
    framework::BaseButton* UpgradeButton() const { return _upgradeButton; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Redraw();
    CardsModel* _cards = nullptr;
};

}  // namespace game
