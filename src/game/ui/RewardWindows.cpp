/*
 * Plays the opening of a reward box as a strip of pooled tiles and runs the window that pays out a
 * completed task. A reward enters through RewardOpeningWindow::Open, which shows it, or queues it
 * while the window is open. Show empties, fills and measures the strip; then PlayNextAnim steps
 * through the states, each tween calling it again on completion, until Finish reveals the pick-up
 * button. Filling, animation and reveal all rely on the won tile standing at index
 * _fakeCardsCount. The models get the reward only at pick-up, and closing starts the next queued
 * one. ReceiveRewardWindow is filled from a task on each Open and pays through OnPressedGet.
 */
#include "game/core/GameResources.h"
#include "game/ui/RewardWindows.h"

#include <algorithm>
#include <cstdlib>

#include <fmt/format.h>

#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/AppEventsProvider.h"
#include "framework/tools/Pool.h"
#include "framework/tools/Random.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameEvents.h"
#include "game/core/GameModel.h"
#include "game/input/GameCamera.h"
#include "game/meta/BaseTaskHandler.h"
#include "game/meta/CardData.h"
#include "game/meta/CardsModel.h"
#include "game/meta/TaskModel.h"
#include "game/ui/CardWindows.h"
#include "game/ui/HudElements.h"
#include "game/ui/ScreenTexts.h"
#include "game/ui/TaskCards.h"
#include "game/views/BuildingView.h"

namespace game {

using framework::AppEventsProvider;
using framework::Localization;
using S = RewardOpeningWindow::AnimsState;
namespace st = screen_text;

namespace {

// The getter and setter are copied into the tween, so the objects their captured pointers lead to
// must outlive it, or the tween must be killed first.
engine::TweenHandle TweenFloat(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return engine::Tweens::To([get] { return get(); }, [set](const float& v) { set(v); }, to, duration);
}

}  // namespace

// ---- BoxRewardItemUI ----

void BoxRewardItemUI::RemapReferences(const engine::CloneMap& map) {
    // The base remaps its own references first, then each pointer set on the template goes through
    // the map. A new reference field needs a line here too, or a clone keeps the pointer it was
    // copied with.
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_cardUI);
    map.Remap(_hardReward);
    map.Remap(_amount);
    map.Remap(_newMark);
}

// The tile becomes the owner of the card, and the one it held before is let go. DrawCard hands
// _cardUI only a plain pointer, so the card has to stay here for as long as it is shown.
void BoxRewardItemUI::SetCardData(std::unique_ptr<CardData> card) { *_card = std::move(card); }

// Tiles are reused from the pool, so whatever an earlier show may have switched on (hard picture,
// new mark, amount plate) is switched off before the card is drawn.
void BoxRewardItemUI::DrawCard(CardData* card, bool owned) {
    ui_tools::SetActive(_hardReward, false);
    ui_tools::SetActive(_newMark, false);
    if (_amount && _amount->gameObject().Parent()) _amount->gameObject().Parent()->SetActive(false);
    if (!_cardUI) return;
    _cardUI->gameObject().SetActive(true);
    _cardUI->SetCard(card);
    _cardUI->Redraw();
    ui_tools::SetActive(_cardUI->Button(), false);
    ui_tools::SetActive(_cardUI->_amountContainer, false);
    ui_tools::SetActive(_cardUI->_upgradeIcon, false);
    if (_cardUI->_icon) {
        _cardUI->_icon->color = owned ? engine::Colors::White : engine::Colors::Black;
        GameResourcesTools::SetGrayscaleState(_cardUI->_icon, !owned);
    }
}

// Works on the tile's own copy of the card, so setting the amount here changes the display and not
// the player's card. A hard tile holds no card and is left as it is.
void BoxRewardItemUI::DrawWon(int amount, bool isNew) {
    CardData* card = _card->get();
    if (!_cardUI || !card) return;
    card->SetAmount(amount);
    _cardUI->RedrawValues();
    ui_tools::SetActive(_cardUI->_amountContainer, true);
    if (_cardUI->_icon) {
        // Colour and material are both put back, because DrawCard may have drawn this icon black
        // and grey for a card not yet owned.
        _cardUI->_icon->color = engine::Colors::White;
        _cardUI->_icon->material = engine::ImageMaterial::Default;
    }
    ui_tools::SetActive(_newMark, isNew);
    if (isNew && _newMark)
        if (auto* text = _newMark->GetComponentInChildren<engine::Text>(true)) text->text = Localization::Localized("box_summary_new");
}

void BoxRewardItemUI::DrawHard(int amount) {
    // Dropping the card makes ShownCard return null, which is how Finish and ShowSummary tell a
    // hard tile from a card tile.
    _card->reset();
    ui_tools::SetActive(_newMark, false);
    ui_tools::SetActive(_cardUI, false);
    if (_amount && _amount->gameObject().Parent()) _amount->gameObject().Parent()->SetActive(false);
    ui_tools::SetActive(_hardReward, true);
    // The strip is built with an amount of 0, which shows the picture without a plate; the won
    // tile gets its plate later, from Finish.
    if (amount > 0) DrawAmount(amount, false);
}

void BoxRewardItemUI::DrawAmount(int amount, bool shake) {
    if (!_amount) return;
    if (engine::GameObject* plate = _amount->gameObject().Parent()) plate->SetActive(true);
    _amount->text = fmt::format("+{}", amount);
    if (!shake) return;
    // An earlier shake has to end before home is read below, or an offset from the middle of it
    // would become the plate's new resting place.
    _shake->Kill(true);
    auto* rt = _amount->rectTransform();
    if (!rt) return;
    // A fading jitter around the plate's own place: strength 10, 50 vibrations in 0.8 s.
    const glm::vec2 home = rt->anchoredPosition;
    // Held by shared pointer because the getter and the setter both use it long after this call
    // has returned.
    auto progress = std::make_shared<float>(0.0f);
    *_shake = engine::Tweens::To([progress] { return *progress; },
                                 [rt, home, progress](const float& p) {
                                     *progress = p;
                                     // The jitter shrinks to nothing as p reaches 1. At p = 0.5
                                     // the fade is 0.5, so the plate strays at most 5 units on
                                     // each axis instead of 10.
                                     const float fade = 1.0f - p;
                                     // Fifty full turns over the whole tween. The 1.3 factor below
                                     // puts the vertical swing out of step with the horizontal
                                     // one, so the plate does not simply run round a circle.
                                     const float angle = p * 50.0f * 6.2831853f;
                                     rt->anchoredPosition = home + glm::vec2(std::sin(angle), std::cos(angle * 1.3f)) * 10.0f * fade;
                                 },
                                 1.0f, 0.8f);
    _shake->SetUpdate(true).OnComplete([rt, home] { rt->anchoredPosition = home; });
}

// Covers the shake held by the tile, tweens aimed at the tile, and those aimed at its rectangle,
// such as the neighbours' step aside in PlayNextAnim. It has to run before the tile goes back to
// the pool, or an old tween would move it in its next use.
void BoxRewardItemUI::StopTweens() {
    _shake->Kill(true);
    engine::Tweens::KillAll(this);
    if (auto* rt = rectTransform()) engine::Tweens::KillAll(rt);
}

// ---- RewardOpeningWindow ----

void RewardOpeningWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_boxRewardPrefab);
    map.Remap(_cardsContainer);
    map.Remap(_pickupButton);
    map.Remap(_summary);
    map.Remap(_summaryTitle);
    map.Remap(_summaryText);
    // Init finds this one itself, but it is remapped too, so that a clone made after Init does not
    // hold the layout of its template.
    map.Remap(_cardsLayout);
}

void RewardOpeningWindow::Init() {
    // The default curves apply only where none has been set.
    if (!_cardAppearanceCurve) _cardAppearanceCurve = [](float t) { return engine::Evaluate(engine::Ease::OutCubic, t); };
    if (!_cardPlacementCurve) _cardPlacementCurve = [](float t) { return engine::Evaluate(engine::Ease::InOutSine, t); };
    if (_boxRewardPrefab) {
        _boxRewardPrefab->gameObject().SetActive(false);
        // The strip normally holds the fillers, the won tile and two more behind it: with 10
        // fillers that is 13 tiles.
        framework::Pool::Spawn(_boxRewardPrefab, _fakeCardsCount + 3);
    }
    if (_cardsContainer) {
        // The height comes from the layout as authored and x is 0; PlaceStrip returns the strip to
        // this point at the start of each show.
        _startRectPos = glm::vec2(0.0f, _cardsContainer->anchoredPosition.y);
        _cardsLayout = _cardsContainer->gameObject().GetComponent<engine::HorizontalLayoutGroup>();
    }
    if (_pickupButton) _pickupButton->SetCallback([this] { OnPressedPickup(); });
    _game = framework::Models::Get<GameModel>();
    if (auto* cards = framework::Models::Get<CardsModel>())
        _links.On(cards->RewardReceivedEvent, [this](const Reward& reward) { Open(reward); });
    BaseWindow::Init();
}

RewardOpeningWindow* RewardOpeningWindow::Open(const Reward& reward) {
    // One show at a time: a second box waits instead of replacing the reward not yet picked up.
    if (IsOpened()) {
        _waiting.push_back(reward);
        return this;
    }
    Show(reward);
    return this;
}

void RewardOpeningWindow::Show(const Reward& reward) {
    BaseWindow::Open();
    _reward = reward;
    _animsState = S::None;
    _wonIsNew = false;
    // The amounts are read now, before the pick-up credits anything. With 3 copies owned and 2
    // won, the start is 3 and the destination 5. A card the model lists but the player does not
    // yet have counts as new.
    if (reward.Type == RewardType::Card) {
        auto* cards = framework::Models::Get<CardsModel>();
        const CardData* owned = cards ? cards->FindCard(reward.Id) : nullptr;
        _startAmount = owned ? owned->Amount() : 0;
        _destAmount = _startAmount + reward.AmountInt();
        _wonIsNew = owned && !owned->IsExists();
    }
    const bool isHard = reward.Type == RewardType::Hard;
    // Fillers alternate between hard and card, and this picks the first kind so that the last
    // filler differs from the won tile. With 10 fillers and a card won the flag starts true: tile
    // 0 is a card, tile 9 is hard, and the won card follows at index 10.
    _lastCardWasHard = _fakeCardsCount % 2 == 0 ? !isHard : isHard;
    _lastRandomCardId = -1;
    // The order matters: Reset returns the old tiles, FillStrip adds the new ones, PlaceStrip
    // measures where the won tile landed, and the animation scrolls to that measure.
    Reset();
    FillStrip();
    PlaceStrip();
    PlayNextAnim();
}

void RewardOpeningWindow::AddCardTile(std::unique_ptr<CardData> card) {
    if (!_cardsContainer) return;
    auto* tile = framework::Pool::Pop<BoxRewardItemUI>(&_cardsContainer->transform());
    if (!tile) return;
    tile->gameObject().SetName("Reward" + std::to_string(_rewards.size()));
    // Taken before the move below leaves the unique pointer empty; the card itself stays at the
    // same address once the tile owns it.
    CardData* shown = card.get();
    auto* cards = framework::Models::Get<CardsModel>();
    // Ownership is looked up in the model by id, because the card on the tile is only a copy made
    // for display.
    const CardData* mine = cards ? cards->FindCard(shown->Id()) : nullptr;
    tile->SetCardData(std::move(card));
    tile->DrawCard(shown, mine && mine->IsExists());
    _rewards.push_back(tile);
}

void RewardOpeningWindow::AddHardTile() {
    if (!_cardsContainer) return;
    auto* tile = framework::Pool::Pop<BoxRewardItemUI>(&_cardsContainer->transform());
    if (!tile) return;
    tile->gameObject().SetName("Reward" + std::to_string(_rewards.size()));
    tile->DrawHard(0);
    _rewards.push_back(tile);
}

// Adds the kind that the previous tile was not, and keeps _lastCardWasHard in step for the next
// call. An id of -1 means there is no card to avoid.
void RewardOpeningWindow::AddFiller(int avoidCardId) {
    if (!_lastCardWasHard) {
        AddHardTile();
        _lastCardWasHard = true;
        return;
    }
    _lastCardWasHard = false;
    const GameBalance* balance = _game ? _game->Balance : nullptr;
    std::vector<const MarauderCardConfig*> candidates;
    if (balance)
        for (const auto& c : balance->Cards)
            if (!c.DefaultCard) candidates.push_back(&c);
    // With no card to draw from, a hard tile takes the place, so the strip keeps its length and
    // the won tile its index.
    if (candidates.empty()) {
        AddHardTile();
        return;
    }
    // Drawn among the cards that differ from both the card to avoid and the last filler; when none does,
    // the last filler may come again, and with a single candidate it is always that card.
    std::vector<const MarauderCardConfig*> pool;
    // With candidates 1, 2 and 3, card 2 to avoid and 1 drawn last, only 3 is left. With just 1
    // and 2, this pass finds nothing and the next one lets 1 come again.
    for (const auto* c : candidates)
        if (c->Id != avoidCardId && c->Id != _lastRandomCardId) pool.push_back(c);
    if (pool.empty())
        for (const auto* c : candidates)
            if (c->Id != avoidCardId) pool.push_back(c);
    if (pool.empty()) pool = candidates;
    // The pool cannot be empty here: in the last resort it is the full candidate list, which was
    // checked above.
    const MarauderCardConfig* picked = framework::Random::RandomValue(pool);
    _lastRandomCardId = picked->Id;
    auto card = std::make_unique<CardData>(*picked);
    card->SetAmount(1);
    AddCardTile(std::move(card));
}

void RewardOpeningWindow::FillStrip() {
    const int won = _reward.Type == RewardType::Card ? _reward.Id : -1;
    // All fillers before the won tile go in first, which is what puts it at index _fakeCardsCount.
    for (int i = 0; i < _fakeCardsCount - 1; ++i) AddFiller(-1);
    AddFiller(won);
    if (_reward.Type == RewardType::Card) {
        auto* cards = framework::Models::Get<CardsModel>();
        const CardData* owned = cards ? cards->FindCard(_reward.Id) : nullptr;
        if (!owned) {
            _lastCardWasHard = !_lastCardWasHard;
            AddFiller(-1);
            AddFiller(-1);
            return;
        }
        // A clone, so that the amount set for the show does not touch the player's card.
        std::unique_ptr<CardData> copy = owned->Clone();
        copy->UpdateParamAndValues();
        copy->SetAmount(_startAmount);
        AddCardTile(std::move(copy));
    } else {
        // Every reward that is not a card is shown with the hard picture.
        AddHardTile();
    }
    // The won tile was not added by AddFiller, so the flag is turned by hand to keep the
    // alternation going: after a won card comes a hard tile, then a card.
    _lastCardWasHard = !_lastCardWasHard;
    AddFiller(won);
    AddFiller(-1);
}

float RewardOpeningWindow::TileStep() const {
    const float width = _boxRewardPrefab ? _boxRewardPrefab->gameObject().GetComponent<engine::RectTransform>()->sizeDelta.x : 0.0f;
    return width + (_cardsLayout ? _cardsLayout->spacing : 0.0f);
}

// Null while the strip is shorter than that, for instance when the pool gave no tiles, so callers
// have to check.
BoxRewardItemUI* RewardOpeningWindow::WonTile() const {
    const auto index = static_cast<std::size_t>(_fakeCardsCount);
    return index < _rewards.size() ? _rewards[index] : nullptr;
}

void RewardOpeningWindow::PlaceStrip() {
    if (!_cardsContainer) return;
    if (_cardsLayout) {
        // The layout must be on and applied before the won tile's position is read below.
        _cardsLayout->enabled = true;
        _cardsLayout->Apply();
    }
    _cardsContainer->anchoredPosition = _startRectPos;
    BoxRewardItemUI* won = WonTile();
    // Moving the strip by the negative of the tile's x brings that tile to the strip's origin: a
    // tile at 2000 gives a target of -2000.
    _targetPosition = won && won->rectTransform() ? -won->rectTransform()->anchoredPosition.x : 0.0f;
}

// Moves the state on first, then starts the tween for the state just left, so _animsState names
// the phase now playing. Adding 1 works only while the enumerators keep consecutive values in
// playing order.
void RewardOpeningWindow::PlayNextAnim() {
    _tween->Kill();
    const S from = _animsState;
    _animsState = static_cast<S>(static_cast<int>(from) + 1);
    engine::RectTransform* strip = _cardsContainer;
    switch (from) {
    case S::None: {
        engine::CanvasGroup* group = CanvasGroup;
        if (!group) {
            // Without a canvas group there is nothing to fade, so the show goes straight on to the
            // scroll.
            PlayNextAnim();
            return;
        }
        group->alpha = 0.0f;
        *_tween = TweenFloat([group] { return group->alpha; }, [group](float v) { group->alpha = v; }, 1.0f,
                             _introFadeDuration);
        _tween->SetEase(engine::Ease::OutCubic).OnComplete([this] { PlayNextAnim(); });
        break;
    }
    case S::IntroFade: {
        if (!strip) return;
        // The scroll first stops half a tile to one side at random, and the next phase settles it.
        // With a target of -2000 and a step of 200 it stops at -1900 or -2100.
        const float side = framework::Random::value() > 0.5f ? 0.5f : -0.5f;
        *_tween = TweenFloat([strip] { return strip->anchoredPosition.x; }, [strip](float v) { strip->anchoredPosition.x = v; },
                             _targetPosition + TileStep() * side, _cardsAppearanceDuration);
        _tween->SetEase(_cardAppearanceCurve).OnComplete([this] { PlayNextAnim(); });
        break;
    }
    case S::CardsAppearance: {
        if (!strip) return;
        *_tween = TweenFloat([strip] { return strip->anchoredPosition.x; }, [strip](float v) { strip->anchoredPosition.x = v; },
                             _targetPosition, _cardPlacementDuration);
        _tween->SetEase(_cardPlacementCurve).OnComplete([this] { PlayNextAnim(); });
        break;
    }
    case S::CardPlacement: {
        // From here on tiles are moved one by one, so the layout must no longer decide their
        // places.
        if (_cardsLayout) _cardsLayout->enabled = false;
        BoxRewardItemUI* won = WonTile();
        if (!won || !won->rectTransform()) {
            PlayNextAnim();
            return;
        }
        engine::RectTransform* rt = won->rectTransform();
        const glm::vec2 start = rt->anchoredPosition;
        // Both are distances from the resting state, scaled by p below. With a scale of 1.1, the
        // tile stands at 1.05 when p is 0.5.
        const float lift = _selectedPosition - start.y, grow = _selectedScale - 1.0f;
        engine::Transform* t = &won->transform();
        auto progress = std::make_shared<float>(0.0f);
        *_tween = TweenFloat([progress] { return *progress; },
                             [progress, rt, t, start, lift, grow](float p) {
                                 *progress = p;
                                 rt->anchoredPosition = start + glm::vec2(0.0f, lift * p);
                                 t->localScale = glm::vec3(1.0f + p * grow);
                             },
                             1.0f, _cardTransitionDuration);
        _tween->SetDelay(_cardTransitionDelay).SetEase(engine::Ease::InCubic).OnComplete([this] { PlayNextAnim(); });
        // The neighbours step one width aside with the same timing; nobody waits for them.
        const auto index = static_cast<std::size_t>(_fakeCardsCount);
        for (int dir : {-1, 1}) {
            // For index 0 the subtraction wraps round to a huge number; the next line leaves that
            // side out before it is used.
            const std::size_t i = dir < 0 ? index - 1 : index + 1;
            if (index == 0 && dir < 0) continue;
            if (i >= _rewards.size() || !_rewards[i]->rectTransform()) continue;
            engine::RectTransform* n = _rewards[i]->rectTransform();
            const float to = n->anchoredPosition.x + static_cast<float>(dir) * n->sizeDelta.x;
            // This tween is not kept in _tween. Setting the rectangle as its target is what lets
            // SkipToEnd and StopTweens find and kill it.
            TweenFloat([n] { return n->anchoredPosition.x; }, [n](float v) { n->anchoredPosition.x = v; }, to,
                       _cardTransitionDuration)
                .SetDelay(_cardTransitionDelay)
                .SetEase(engine::Ease::InCubic)
                .SetTarget(n);
        }
        break;
    }
    case S::CardTransition:
        // Replaces the CardUpgrade state set at the top of this call; no upgrade phase is played.
        _animsState = S::WaitingForPickup;
        Finish();
        break;
    default: break;
    }
}

// Reached both at the end of the animation and from SkipToEnd. The plate shows what was won and
// the card its new total: 3 owned and 2 won give "+2" on the plate and 5 on the card.
void RewardOpeningWindow::Finish() {
    BoxRewardItemUI* won = WonTile();
    if (won && _reward.Amount > 0) won->DrawAmount(_reward.AmountInt(), true);
    // Only now does the won card look received: in colour, with the copies it comes to.
    if (won && _reward.Type == RewardType::Card && won->ShownCard()) won->DrawWon(_destAmount, _wonIsNew);
    ShowSummary();
    if (!_pickupButton) return;
    _pickupButton->gameObject().SetActive(true);
    _pickupButton->Text(Localization::Localized("get"));
    if (auto* pulse = _pickupButton->gameObject().GetComponent<engine::Animator>()) pulse->SetTrigger("pulse");
    // The first entry for the reward's type decides the button's height; a type without an entry
    // gets 0. The x stays as it is.
    int pos = 0;
    for (const auto& p : _pickupButtonPositions)
        if (p.Type == _reward.Type) {
            pos = p.Pos;
            break;
        }
    if (auto* rt = _pickupButton->rectTransform()) rt->anchoredPosition.y = static_cast<float>(pos);
}

void RewardOpeningWindow::ShowSummary() {
    if (!_summary) return;
    _summary->SetActive(true);
    if (_summaryTitle) _summaryTitle->text = Localization::Localized("box_summary_title");
    if (!_summaryText) return;
    const BoxRewardItemUI* won = WonTile();
    if (_reward.Type == RewardType::Card && won && won->ShownCard() && won->ShownCard()->Config()) {
        const std::string name = Localization::Localized(won->ShownCard()->Config()->Name);
        std::string text = Localization::Localized("box_summary_card", {name, std::to_string(_reward.AmountInt())});
        if (_wonIsNew) text += "\n" + Localization::Localized("box_summary_new_card");
        _summaryText->text = text;
    } else if (_reward.Type == RewardType::Hard) {
        _summaryText->text = Localization::Localized("box_summary_hard", {std::to_string(_reward.AmountInt())});
    } else {
        // Cleared so that the words of an earlier show do not stay under a reward that has none of
        // its own.
        _summaryText->text.clear();
    }
}

// Sets directly what the remaining tweens were heading for: the strip on its target, the won tile
// lifted and enlarged. Finish then reveals the reward as after a full show.
void RewardOpeningWindow::SkipToEnd() {
    _tween->Kill();
    if (_cardsContainer) _cardsContainer->anchoredPosition.x = _targetPosition;
    if (_cardsLayout) _cardsLayout->enabled = false;
    const auto index = static_cast<std::size_t>(_fakeCardsCount);
    if (BoxRewardItemUI* won = WonTile(); won && won->rectTransform()) {
        won->rectTransform()->anchoredPosition.y = _selectedPosition;
        won->transform().localScale = glm::vec3(_selectedScale);
    }
    for (int dir : {-1, 1}) {
        if (index == 0 && dir < 0) continue;
        const std::size_t i = dir < 0 ? index - 1 : index + 1;
        if (i >= _rewards.size() || !_rewards[i]->rectTransform()) continue;
        engine::RectTransform* n = _rewards[i]->rectTransform();
        engine::Tweens::KillAll(n);
        n->anchoredPosition.x += static_cast<float>(dir) * n->sizeDelta.x;
    }
    Finish();
}

void RewardOpeningWindow::OnPressedClose() {
    switch (_animsState) {
    case S::PickpedUp: Close(); break;
    case S::CardsAppearance:
    case S::CardPlacement:
    case S::CardTransition:
    case S::CardUpgrade: SkipToEnd(); break;
    // The reward must be picked up; the fade-in cannot be skipped.
    default: break;
    }
}

void RewardOpeningWindow::OnPressedPickup() {
    // The button shows once the show has ended or was skipped; the reward is taken once.
    if (_animsState == S::PickpedUp || !_pickupButton || !_pickupButton->gameObject().activeSelf()) return;
    if (!_game) _game = framework::Models::Get<GameModel>();
    if (auto* cards = framework::Models::Get<CardsModel>())
        cards->PickUpReward(_reward);
    else if (_game)
        _game->ClaimReward(_reward);
    // The bubbles need the button's place and the reward, so they start before the window closes:
    // Close may go straight into the next Show, which overwrites _reward.
    if (_reward.Type == RewardType::Hard)
        ui_tools::FlyBubbles(BubbleTypes::Hard, _reward.Amount, ui_tools::ScreenPoint(_pickupButton));
    // Set before OnPressedClose, which closes only in this state. It also makes a second press
    // stop at the check above.
    _animsState = S::PickpedUp;
    AppEventsProvider::TriggerEvent(GameEvents::FirstCollectCard);
    OnPressedClose();
}

bool RewardOpeningWindow::PickUpNow() {
    if (!IsOpened() || _animsState == S::PickpedUp) return false;
    // SkipToEnd runs Finish, which switches the button on; OnPressedPickup does nothing while the
    // button is hidden.
    if (_animsState != S::WaitingForPickup) SkipToEnd();
    _animsState = S::WaitingForPickup;
    OnPressedPickup();
    return true;
}

void RewardOpeningWindow::Reset() {
    _tween->Kill();
    for (BoxRewardItemUI* tile : _rewards) {
        // Tweens are stopped and the scale restored before the tile goes to the pool, since the
        // won tile may have been left enlarged.
        tile->StopTweens();
        tile->transform().localScale = glm::vec3(1.0f);
        framework::Pool::PushToPool(tile);
    }
    _rewards.clear();
    if (_cardsLayout) _cardsLayout->enabled = true;
    if (_pickupButton) _pickupButton->gameObject().SetActive(false);
    if (_summary) _summary->SetActive(false);
    // A fade cut short would otherwise leave the window partly transparent.
    if (CanvasGroup) CanvasGroup->alpha = 1.0f;
    BaseWindow::Reset();
}

void RewardOpeningWindow::Close() {
    // A second close must not take another reward off the queue.
    if (!IsOpened()) return;
    BaseWindow::Close();
    // The next box waiting its turn is shown now.
    if (!_waiting.empty()) {
        // Copied before the pop, which destroys the element that front refers to. Rewards are
        // shown in the order they arrived.
        const Reward next = _waiting.front();
        _waiting.pop_front();
        Show(next);
    }
}

// ---- ReceiveRewardWindow ----

void ReceiveRewardWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_title);
    map.Remap(_taskText);
    map.Remap(_taskProgressText);
    map.Remap(_rewardTitleText);
    map.Remap(_rewardText);
    map.Remap(_getButton);
    map.Remap(_focusTaskTarget);
    map.Remap(_icon);
    map.Remap(_slider);
}

void ReceiveRewardWindow::Init() {
    if (_getButton) _getButton->SetCallback([this] { OnPressedGet(); });
    if (_focusTaskTarget) _focusTaskTarget->SetCallback([this] { OnPressedFocusTaskTarget(); });
    // Remembered before the first Open, which may move the button to the middle; Open later
    // returns it to this place when the focus button shows.
    if (auto* rt = _getButton ? _getButton->rectTransform() : nullptr) _getButtonPosition = rt->anchoredPosition;
    BaseWindow::Init();
}

void ReceiveRewardWindow::UpdateLocalization() {
    if (_title) _title->text = Localization::Localized("mission");
    if (_rewardTitleText) _rewardTitleText->text = Localization::Localized("your_reward");
    BaseWindow::UpdateLocalization();
}

// Also serves as a refresh: every field is filled again, but the window itself is opened only if
// it is not open yet. A null task changes nothing.
ReceiveRewardWindow* ReceiveRewardWindow::Open(BaseTaskHandler* task) {
    if (!task) return this;
    _task = task;
    const bool completed = task->IsCompleted();
    ui_tools::SetUsable(_getButton, completed);
    if (_getButton) _getButton->Text(Localization::Localized("claim_reward"));
    if (_taskText) _taskText->text = task->GetLocalizedDescription();
    const double current = task->CurrentCount(), need = task->NeedCount();
    if (_taskProgressText) _taskProgressText->text = st::Amount(current) + "/" + st::Amount(need);
    // A need of 0 gives an empty slider instead of a division by zero; 3 of 5 gives 0.6.
    if (_slider) _slider->SetValue(need > 0 ? static_cast<float>(current / need) : 0.0f);
    const TaskType type = task->GetTaskType();
    // A building to take can be focused whether or not the task is completed, one to upgrade only
    // until it is.
    const bool focus = type == TaskType::TakeBuilding || (type == TaskType::UpgradeBuilding && !completed);
    ui_tools::SetActive(_focusTaskTarget, focus);
    // Alone, the get button stands in the middle of the row it shares with the focus button.
    if (auto* rt = _getButton ? _getButton->rectTransform() : nullptr)
        rt->anchoredPosition = focus ? _getButtonPosition : glm::vec2(0.0f, _getButtonPosition.y);
    if (_icon && type != TaskType::BuildingLevels)
        if (const std::string icon = TaskIcon(*task, framework::Models::Get<BuildingsContainer>()); !icon.empty())
            _icon->sprite = icon;
    // Only the first reward of the task is shown here; a task without rewards leaves a default one
    // and an empty text.
    _reward = task->Rewards().empty() ? Reward() : task->Rewards().front();
    std::string rewardText;
    if (!task->Rewards().empty()) switch (_reward.Type) {
        case RewardType::Soft: rewardText = sprite::SOFT + st::Plain(_reward.Amount); break;
        case RewardType::Hard: rewardText = sprite::HARD + st::Plain(_reward.Amount); break;
        case RewardType::Tokens: rewardText = sprite::TOKENS + st::Plain(_reward.Amount); break;
        case RewardType::Box: rewardText = sprite::BOX; break;
        default: break;
        }
    if (_rewardText) _rewardText->text = rewardText;
    if (task->ID() == 1) AppEventsProvider::TriggerEvent(GameEvents::FirstOpenReceiveRewardWindow);
    if (!IsOpened()) BaseWindow::Open();
    return this;
}

void ReceiveRewardWindow::OnPressedGet() {
    // Only a completed task pays, whatever pressed the button.
    if (!_task || !_task->IsCompleted()) return;
    if (_getButton) _getButton->Text(Localization::Localized("get"));
    // The cast drops the fraction, so 2.9 flies as 2. This number feeds only the bubbles; the
    // payment goes through the task below.
    const int amount = static_cast<int>(_reward.Amount);
    switch (_reward.Type) {
    case RewardType::Soft:
    case RewardType::SkipTime: ui_tools::FlyBubblesFromPointer(BubbleTypes::Soft, amount); break;
    case RewardType::Hard: ui_tools::FlyBubblesFromPointer(BubbleTypes::Hard, amount); break;
    case RewardType::Tokens: ui_tools::FlyBubblesFromPointer(BubbleTypes::Tokens, amount); break;
    default: break;
    }
    BaseTaskHandler* task = _task;
    // Cleared before the claim, so that a second press, or a call back into the window while the
    // claim runs, stops at the check above. The local pointer carries the task through.
    _task = nullptr;
    // The task model claims by id; without that model the task finishes itself.
    if (auto* tasks = framework::Models::Get<TaskModel>())
        tasks->Claim(task->ID());
    else
        task->Finish();
    AppEventsProvider::TriggerEvent(GameEvents::FirstReceiveReward);
    Close();
}

void ReceiveRewardWindow::OnPressedFocusTaskTarget() {
    if (!_task) return;
    // The range check near the end depends on the order of the TaskType enumerators: a kind placed
    // between its two bounds keeps the window open, while other kinds close it.
    const TaskType type = _task->GetTaskType();
    if (type == TaskType::TakeBuilding || type == TaskType::UpgradeBuilding) {
        auto* buildings = framework::Models::Get<BuildingsContainer>();
        const std::string& var = _task->Data().Var1;
        // An empty variable means no building. Text that does not start with a number is read by
        // atoi as 0 and looked up as building 0.
        BuildingModel* b = buildings && !var.empty() ? buildings->GetBuilding(std::atoi(var.c_str())) : nullptr;
        if (auto* camera = GameCamera::Instance(); camera && b && b->View())
            camera->Focus(b->View()->PositionWithAssetOffset(), true, true);
        // The window closes even when the building, its view or the camera is not there and
        // nothing was focused.
        Close();
        return;
    }
    // The kinds from auto-collect to tokens have no place in the city to show.
    if (type >= TaskType::BuyAutoCollect && type <= TaskType::CollectTokens) return;
    Close();
}

}  // namespace game
