/*
 * Shows the player's cards as a grid of tiles and one card close up, and lets that card be
 * upgraded. CardsWindow builds its tiles once from the cards model; after that, the model's update
 * event refreshes the numbers of the matching tile, while opening the window or changing the
 * language redraws the tiles in full. Pressing an owned tile passes its CardData to
 * CardInfoWindow, which fills the attribute rows from it. An upgrade goes through the model, and
 * the window compares the values before and after to play the gains. Tiles and windows hold plain
 * pointers to the same CardData, so a change made by the model is seen by all of them at their
 * next redraw.
 */
#include "game/core/GameResources.h"
#include "game/ui/CardWindows.h"

#include <fmt/format.h>

#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/tools/Prefabs.h"
#include "framework/ui/GameUI.h"
#include "game/core/GameEvents.h"
#include "game/meta/CardData.h"
#include "game/meta/CardsModel.h"
#include "game/ui/HUD.h"
#include "game/ui/ScreenTexts.h"

namespace game {

using framework::AppEventsProvider;
using framework::Localization;
using T = GameParamType;
namespace st = screen_text;

// ---- CardUI ----

void CardUI::RemapReferences(const engine::CloneMap& map) {
    // A copied tile starts with pointers to the parts of the tile it was copied from, and the map
    // exchanges them for its own. A new part field has to be added here, or the copy would draw
    // into its source. Card is left out because it belongs to the model, not to the copied tree.
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_button);
    map.Remap(_upgradeIcon);
    map.Remap(_icon);
    map.Remap(_comingSoon);
    map.Remap(_frame);
    map.Remap(_nameContainer);
    map.Remap(_amountContainer);
    map.Remap(_title);
    map.Remap(_level);
    map.Remap(_amountProgress);
    map.Remap(_amountProgressSlider);
}

// Binds the tile to a card and switches on the parts that DrawComingSoon hides. The upgrade arrow
// is left to RedrawValues, as it depends on the card. No text or picture is filled in here, so a
// Redraw has to follow.
void CardUI::SetCard(CardData* card) {
    Card = card;
    // The callback holds this tile, so a copy needs its own SetCard call to react with its own
    // card.
    if (_button) _button->SetCallback([this] { OnCardPressed(); });
    ui_tools::SetActive(_comingSoon, false);
    ui_tools::SetActive(_nameContainer, true);
    ui_tools::SetActive(_amountContainer, true);
    ui_tools::SetActive(_icon, true);
    ui_tools::SetActive(_button, true);
    ui_tools::SetActive(_level, true);
}

void CardUI::OnCardPressed() {
    // Only an owned card opens its window.
    if (!Card || !Card->IsExists()) return;
    if (auto* w = framework::GameUI::Get<CardInfoWindow>()) w->Open(Card);
}

// Turns the tile into an empty place. It may be a copy of the first real card, so the quality
// frame and the upgrade arrow that came with it have to be reset too.
void CardUI::DrawComingSoon() {
    if (_frame) _frame->sprite = "Common";
    ui_tools::SetActive(_nameContainer, false);
    ui_tools::SetActive(_amountContainer, false);
    ui_tools::SetActive(_icon, false);
    ui_tools::SetActive(_button, false);
    ui_tools::SetActive(_upgradeIcon, false);
    ui_tools::SetActive(_level, false);
    ui_tools::SetActive(_comingSoon, true);
}

void CardUI::Redraw() {
    // Coming-soon tiles have no card and stop here, which lets the window call Redraw on its whole
    // list.
    if (!Card) return;
    const MarauderCardConfig* config = Card->Config();
    if (_icon) {
        if (config) _icon->sprite = GameResourcesTools::GetCardSprite(config->Visual);
        // A card the player does not own shows as a black silhouette. Without a config the sprite,
        // title and frame stay as they were, but this tint and the values are still updated.
        _icon->color = Card->IsExists() ? engine::Colors::White : engine::Colors::Black;
    }
    if (_title && config) _title->text = Localization::Localized(config->Name);
    // The frame sprite is looked up by the name of the quality value, so a new quality needs a
    // sprite of the same name.
    if (_frame && config) _frame->sprite = framework::EnumTools::Name(config->cardQuality);
    RedrawValues();
}

// The part of a redraw that follows the card's progress, kept apart so that a model update does
// not look up names and sprites again.
void CardUI::RedrawValues() {
    if (!Card) return;
    GameResourcesTools::SetGrayscaleState(_icon, !Card->IsExists());
    if (_level) _level->text = std::to_string(Card->Level());
    // Prefix and suffix enclose the owned amount alone: with P and S, 3 copies of 10 read
    // "P3S/10".
    if (_amountProgress)
        _amountProgress->text = fmt::format("{}{}{}/{}", _amountPrefix, Card->Amount(), _amountSuffix, Card->NextLevelAmount);
    if (_amountProgressSlider) _amountProgressSlider->SetValue(Card->AmountProgress());
    ui_tools::SetActive(_upgradeIcon, Card->CouldBeUpgraded());
}

// ---- CardsWindow ----

void CardsWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_title);
    map.Remap(_cardUi);
    // The loop variable is a reference to the pointer, so the remapped value is written back into
    // the list.
    for (auto*& c : _cards) map.Remap(c);
}

void CardsWindow::Init() {
    if (_cardUi) _cardUi->gameObject().SetActive(false);
    _cardsModel = framework::Models::Get<CardsModel>();
    if (_cardsModel) {
        _links.On(_cardsModel->CardStateUpdatedEvent, [this](CardData* card) { RedrawCardStats(card); });
        InitCards(_cardsModel->WindowCards());
    }
    BaseWindow::Init();
}

void CardsWindow::InitCards(const std::vector<CardData*>& cards) {
    // Runs once: with tiles already in place a second call would double the grid.
    if (!_cardUi || !_cards.empty()) return;
    engine::Transform* grid = _cardUi->transform().parent();
    for (CardData* card : cards) {
        CardUI* tile = framework::Prefabs::Copy(_cardUi, grid);
        if (!tile) continue;
        tile->gameObject().SetName("Card" + std::to_string(card->Id()));
        tile->SetCard(card);
        tile->Redraw();
        _cards.push_back(tile);
    }
    // The grid is never shorter than TOTAL_CARDS: the rest are coming-soon places.
    while (static_cast<int>(_cards.size()) < TOTAL_CARDS) {
        // With 5 cards and a TOTAL_CARDS of 8, this adds places 5, 6 and 7; with more cards than
        // TOTAL_CARDS it adds none. A failed copy has to leave the loop, since the count would
        // stop growing.
        CardUI* tile = framework::Prefabs::Copy(_cards.empty() ? _cardUi : _cards.front(), grid);
        if (!tile) break;
        tile->gameObject().SetName("ComingSoon" + std::to_string(_cards.size()));
        // A copy of the first card's tile may carry its card along; without this reset, GetCard
        // and the redraws would take the empty place for that card.
        tile->Card = nullptr;
        _cards.push_back(tile);
    }
    // Draws the empty places once the copying is over, so the tile that serves as their source is
    // not changed in between.
    for (std::size_t i = cards.size(); i < static_cast<std::size_t>(TOTAL_CARDS) && i < _cards.size(); ++i)
        _cards[i]->DrawComingSoon();
}

framework::BaseUI* CardsWindow::Open() {
    if (_title) _title->text = Localization::Localized("looters");
    for (CardUI* tile : _cards) tile->Redraw();
    AppEventsProvider::TriggerEvent(GameEvents::FirstOpenCardsWindow);
    BaseWindow::Open();
    // After the window went to the top: the counters stand above it.
    if (HUD* hud = framework::GameUI::Find<HUD>()) hud->MoveCurrencyToOverlay();
    return this;
}

void CardsWindow::UpdateLocalization() {
    // Card names are localized inside Redraw, so the tiles need a full redraw and not just their
    // values.
    for (CardUI* tile : _cards) tile->Redraw();
    BaseWindow::UpdateLocalization();
}

// Finds the button of the tile for a card id, passing over coming-soon places. The result is null
// when no tile has that id, so callers have to check it.
framework::BaseButton* CardsWindow::GetCard(int id) const {
    for (CardUI* tile : _cards)
        if (tile->Card && tile->Card->Id() == id) return tile->Button();
    return nullptr;
}

void CardsWindow::RedrawCardStats(CardData* card) {
    for (CardUI* tile : _cards)
        if (tile->Card == card) tile->RedrawValues();
}

// ---- CardInfoAttribute ----

void CardInfoAttribute::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_image);
    map.Remap(_name);
    map.Remap(_value);
    _labels.Remap(map);
}

void CardInfoAttribute::Setup() {
    // Draw comes through here at each redraw; without the flag, every one would add another
    // LEVEL_UP_POOL label copies.
    if (_setUp) return;
    _setUp = true;
    _labels.Setup(gameObject().GetComponentInChildren<InfoWindowLevelUp>(true), LEVEL_UP_POOL);
}

void CardInfoAttribute::Draw(const std::string& name, const std::string& value) {
    Setup();
    if (_name) _name->text = name;
    if (_value) _value->text = value;
}

// Expects Draw to have run before, because that is what sets up the labels.
void CardInfoAttribute::PlayUpgradeAnim(double gain) { _labels.Play(st::Amount(gain)); }

// ---- CardInfoWindow ----

void CardInfoWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_cardUI);
    map.Remap(_attributesText);
    map.Remap(_power);
    map.Remap(_speed);
    map.Remap(_extraChance);
    map.Remap(_incomeBonus);
    map.Remap(_upgradeButton);
}

void CardInfoWindow::Init() {
    if (_upgradeButton) _upgradeButton->SetCallback([this] { OnPressedUpgrade(); });
    BaseWindow::Init();
}

CardInfoWindow* CardInfoWindow::Open(CardData* card) {
    _cards = framework::Models::Get<CardsModel>();
    if (_attributesText) _attributesText->text = Localization::Localized("attributes");
    // Filled before the window opens, so it does not appear with the previous card. If it is open
    // already, just the content changes.
    Redraw(card);
    AppEventsProvider::TriggerEvent(GameEvents::FirstOpenCardInfoWindow);
    if (!IsOpened()) BaseWindow::Open();
    return this;
}

void CardInfoWindow::Redraw(CardData* card) {
    Card = card;
    if (_cardUI) {
        _cardUI->SetCard(card);
        // The large tile only shows the card.
        ui_tools::SetActive(_cardUI->Button(), false);
    }
    Redraw();
}

void CardInfoWindow::Redraw() {
    if (!Card) return;
    if (_cardUI) _cardUI->Redraw();
    const MarauderCardConfig* config = Card->Config();
    // The default card has its own rules: its chance reads a fixed 100% and its bonus row is
    // hidden.
    const bool isDefault = config && config->DefaultCard;
    if (_power) _power->Draw(Localization::Localized("marauder_power"), st::Amount(Card->ParamValue(T::MarauderValue)));
    if (_speed)
        _speed->Draw(Localization::Localized("marauder_speed"),
                     Localization::Localized("meters_per_second", {st::Plain(Card->ParamValue(T::MarauderSpeed))}));
    if (_extraChance)
        _extraChance->Draw(Localization::Localized("marauder_extra_chance"),
                           isDefault ? std::string("100%") : fmt::format("{}%", st::Plain(Card->RandomWeight())));
    if (_incomeBonus) {
        _incomeBonus->gameObject().SetActive(!isDefault);
        // The first bonus above 0 decides; without one the row keeps what it showed.
        for (const GameParam& bonus : Card->Bonuses()) {
            if (!(bonus.Value() > 0)) continue;
            // Bonus values are fractions, so 0.25 is shown as 25, unlike the chance above, which
            // is printed unscaled. If the first bonus above 0 is of another type, neither branch
            // applies and the search still ends.
            if (bonus.Type() == T::BuildingCycleDelay) {
                if (_incomeBonus->_image) _incomeBonus->_image->sprite = GameResourcesTools::GetSprite("IconClock");
                _incomeBonus->Draw(Localization::Localized("marauder_bonus"), st::Amount(bonus.Value() * 100) + "%");
            } else if (bonus.Type() == T::BuildingIncome) {
                if (_incomeBonus->_image) _incomeBonus->_image->sprite = GameResourcesTools::GetSprite("IconSoft");
                _incomeBonus->Draw(Localization::Localized("marauder_bonus"), "x" + st::Amount(bonus.Value() * 100) + "%");
            }
            break;
        }
    }
    if (_upgradeButton) _upgradeButton->Text(fmt::format("{}<sprite name=Tokens>", Card->NextLevelHardCost));
    // Green only when both the copies and the tokens are there.
    ui_tools::ShowCost(_upgradeButton, GameParamType::Tokens, Card->NextLevelHardCost, Card->CouldBeUpgraded());
}

void CardInfoWindow::OnPressedUpgrade() {
    if (!Card) return;
    if (!_cards) _cards = framework::Models::Get<CardsModel>();
    if (!_cards) return;
    const MarauderCardConfig* config = Card->Config();
    const bool isDefault = config && config->DefaultCard;
    // UpgradeCard changes this same card, so the old values have to be read first; afterwards
    // there would be nothing to compare with.
    const double power = Card->ParamValue(T::MarauderValue);
    const double speed = Card->ParamValue(T::MarauderSpeed);
    const double weight = Card->RandomWeight();
    const double income = Card->GetBonusValue(T::BuildingIncome);
    const double cycle = Card->GetBonusValue(T::BuildingCycleDelay);
    // The cards model checks copies and tokens and says what is missing.
    _cards->UpgradeCard(Card->Id());
    // Shows the new values before the labels rise over them, and makes sure the rows are set up
    // for PlayUpgradeAnim.
    Redraw();
    // A refused upgrade leaves the values equal, and the strict comparison then keeps "+0" labels
    // from playing.
    const auto rose = [](double before, double after) { return after > before; };
    if (_power && rose(power, Card->ParamValue(T::MarauderValue)))
        _power->PlayUpgradeAnim(Card->ParamValue(T::MarauderValue) - power);
    if (_speed && rose(speed, Card->ParamValue(T::MarauderSpeed)))
        _speed->PlayUpgradeAnim(Card->ParamValue(T::MarauderSpeed) - speed);
    // Left out for the default card, whose row shows a fixed 100% whatever its weight.
    if (_extraChance && !isDefault && rose(weight, Card->RandomWeight()))
        _extraChance->PlayUpgradeAnim(Card->RandomWeight() - weight);
    // A bonus that was 0 before the upgrade plays no gain. The factor of 100 matches the row's
    // units: from 0.20 to 0.25 the row goes from 20 to 25 and the label shows 5.
    if (_incomeBonus && income > 0 && rose(income, Card->GetBonusValue(T::BuildingIncome)))
        _incomeBonus->PlayUpgradeAnim((Card->GetBonusValue(T::BuildingIncome) - income) * 100);
    if (_incomeBonus && cycle > 0 && rose(cycle, Card->GetBonusValue(T::BuildingCycleDelay)))
        _incomeBonus->PlayUpgradeAnim((Card->GetBonusValue(T::BuildingCycleDelay) - cycle) * 100);
}

}  // namespace game
