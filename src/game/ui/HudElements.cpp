/*
 * Draws the small live pieces of the HUD: price-grayed buttons, currency amounts, progress views,
 * badges, the bottom buttons that sell spawns and upgrades, the daily ad counter and the overlay
 * that can block touches. Cost looks, currencies and progress views subscribe to a model value
 * through _links and redraw themselves when it changes, while _later holds that redraw back until
 * a running catch-up ends. Bottom buttons and badges have no subscription here and change when
 * someone calls their Redraw. A purchase goes from the price stored by Redraw, through
 * SpendSoftOrRefuse, to the level increases and back to Redraw.
 */
#include "game/core/GameResources.h"
#include "game/ui/HudElements.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/core/PlayerMessages.h"
#include "game/numbers/GameParam.h"
#include "game/numbers/GameProgress.h"
#include "game/ui/ScreenTexts.h"

namespace game {

using framework::Localization;
using T = GameParamType;
namespace st = screen_text;

// ---- tools ----

// ---- CostLook ----

void CostLook::RemapReferences(const engine::CloneMap& map) { BaseUIBehaviour::RemapReferences(map); }

// Can be called again on every redraw of the owning screen: a new price or condition only replaces
// the stored values, and the subscription is rebuilt only when the currency resolves to a
// different parameter.
void CostLook::Show(GameParamType currency, double price, bool otherwise) {
    _currency = currency;
    _price = price;
    _otherwise = otherwise;
    GameModel* game = framework::Models::Get<GameModel>();
    BigNumber* param = game ? game->GetParam(currency, true) : nullptr;
    if (param != _followed) {
        // Unmute needs the old handle, so it runs before the links are dropped and before
        // _followed moves to the new parameter.
        Unmute();
        _links.Drop();
        _followed = param;
        if (param)
            _subscription.handle = _links.On(param->UpdatedEvent, [this] {
                // Outside a catch-up PutOff returns false and the look is redrawn at once. During
                // one, the stored callback lifts the mute first and then redraws, so later changes
                // of the currency are heard again.
                if (!_later.PutOff([this] {
                        Unmute();
                        Redraw();
                    })) {
                    Redraw();
                    return;
                }
                // Nothing to do until the catch-up ends: the currency's next changes skip this look.
                if (!_subscription.muted && _followed) {
                    _followed->UpdatedEvent.Mute(_subscription.handle, true);
                    _subscription.muted = _followed;
                }
            });
    }
    Redraw();
}

// Does nothing when no mute is in force, so it can be called before any rebinding. The muted
// pointer serves both as the flag and as the parameter on which the mute has to be undone.
void CostLook::Unmute() {
    if (_subscription.muted) _subscription.muted->UpdatedEvent.Mute(_subscription.handle, false);
    _subscription.muted = nullptr;
}

// Stops following the currency and hands the gray state back to the button's own interactable
// flag. With the currency at None, a redraw that still arrives returns early and leaves the image
// alone.
void CostLook::Clear() {
    Unmute();
    _links.Drop();
    _followed = nullptr;
    _currency = GameParamType::None;
    if (auto* button = gameObject().GetComponent<framework::BaseButton>())
        GameResourcesTools::SetGrayscaleState(button->_image, !button->Interactable());
}

// The caller's extra condition must hold in every case. With no parameter to follow the price
// counts as met, and an exact match is enough: 100 in hand pays a price of 100.
bool CostLook::Affordable() const { return _otherwise && (!_followed || _followed->Value() >= _price); }

// Changes only the image. The interactable flag is read and never written, so a button grayed for
// its price can still take a press and let its handler refuse the purchase.
void CostLook::Redraw() {
    auto* button = gameObject().GetComponent<framework::BaseButton>();
    if (!button || !button->_image || _currency == GameParamType::None) return;
    GameResourcesTools::SetGrayscaleState(button->_image, !(button->Interactable() && Affordable()));
}

namespace ui_tools {

// Keeps one CostLook per button: it is added on the first real price and reused afterwards. A
// currency of None releases an existing look but never adds one.
void ShowCost(framework::BaseButton* button, GameParamType currency, double price, bool otherwise) {
    if (!button) return;
    auto* look = button->gameObject().GetComponent<CostLook>();
    if (currency == GameParamType::None) {
        if (look) look->Clear();
        return;
    }
    if (!look) look = button->gameObject().AddComponent<CostLook>();
    look->Show(currency, price, otherwise);
}

// Sets touch and color together, unlike ShowCost. Both write the same gray state, so on a button
// that uses both the later call decides how it looks.
void SetUsable(framework::BaseButton* button, bool usable) {
    if (!button) return;
    button->SetInteractable(usable);
    GameResourcesTools::SetGrayscaleState(button->_image, !usable);
}

void SetActive(engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

// An element without a RectTransform gives (0, 0), so callers need no check of their own before
// starting an effect there.
glm::vec2 ScreenPoint(const engine::Component* element) {
    if (!element) return {};
    const auto* rt = element->gameObject().GetComponent<engine::RectTransform>();
    return rt ? rt->ScreenCenter() : glm::vec2(0.0f);
}

void FlyBubbles(BubbleTypes type, double count, glm::vec2 from) {
    if (auto* bubbles = framework::GameUI::Get<ResourceBubblesContainer>()) bubbles->Show(type, count, from);
}

void FlyBubblesFromPointer(BubbleTypes type, int count) {
    if (auto* bubbles = framework::GameUI::Get<ResourceBubblesContainer>()) bubbles->Show(type, count);
}

// True means the price has already been taken and the caller must now deliver. On false nothing
// should be delivered: the player has been told, and the optional redraw brings the caller's
// button up to date.
bool SpendSoftOrRefuse(GameModel& game, double price, const std::function<void()>& redraw) {
    if (game.Spend(GameParamType::Soft, price)) return true;
    PlayerMessages::Show("soft_not_enough");
    if (redraw) redraw();
    return false;
}

}  // namespace ui_tools

// ---- CurrencyUI ----

void CurrencyUI::RemapReferences(const engine::CloneMap& map) {
    GameParamUI::RemapReferences(map);
    // A clone starts with pointers copied from its source, so every wired child pointer has to
    // pass through the map. A new pointer field in any of these classes needs its own line in that
    // class's RemapReferences.
    map.Remap(_text);
}

// Dropping the old links first lets the view be bound again without drawing twice per change. Null
// is accepted: the language link is still made and the text shows dots until a value arrives.
void CurrencyUI::SetValue(BigNumber* value) {
    _links.Drop();
    Value = value;
    if (value)
        _valueHandle = _links.On(value->UpdatedEvent, [this, value] {
            // Every collection of a catch-up changes the amount: the text is drawn at its end.
            if (!_later.PutOffMuted(value->UpdatedEvent, _valueHandle, [this] { Redraw(); })) Redraw();
        });
    _links.On(Localization::LanguageChangedEvent(), [this] { Redraw(); });
    // A value that is not a GameParam has no type to offer, so ParamType keeps what it had.
    if (auto* param = dynamic_cast<GameParam*>(value)) ParamType = param->Type();
    Redraw();
}

void CurrencyUI::Redraw() {
    // Drawn once after a catch-up, not at each of its changes.
    if (_later.PutOff([this] { Redraw(); })) return;
    if (_text) _text->text = Value ? st::Amount(Value->Value()) : "...";
}

// ---- progress views ----

void ProgressItemUI::SetProgress(Progress* progress) {
    // Null is refused before the links are dropped, so the view stays bound to its earlier
    // progress and keeps drawing it.
    if (!progress) {
        engine::Log::Error("Cannot set null progress");
        return;
    }
    _links.Drop();
    if (auto* gp = dynamic_cast<GameProgress*>(progress)) ParamType = gp->Type();
    // The target can grow by a level without the current value moving, which changes the ratio, so
    // a target that is a GameParam is followed as well.
    if (auto* target = dynamic_cast<GameParam*>(progress->TargetNumber().get()))
        _links.On(target->LevelChanged, [this] { OnProgressChanged(); });
    _progress = progress;
    _progressHandle = _links.On(progress->UpdatedEvent, [this, progress] {
        // A building's cycle moves at every step of a catch-up: the bar is drawn at its end.
        if (!_later.PutOffMuted(progress->UpdatedEvent, _progressHandle, [this] { Redraw(); })) Redraw();
    });
    Redraw();
}

void ProgressItemUI::OnProgressChanged() {
    if (_later.PutOff([this] { Redraw(); })) return;
    Redraw();
}

void ProgressItemUI::OnDestroy() {
    // Both the put-off redraw and the links hold callbacks that capture this object, so they are
    // released before the base class is torn down.
    _later.Drop();
    _links.Drop();
    GameParamUI::OnDestroy();
}

void CircleProgressUI::RemapReferences(const engine::CloneMap& map) {
    ProgressItemUI::RemapReferences(map);
    map.Remap(_fill);
}

void CircleProgressUI::Redraw() {
    if (_fill) _fill->fillAmount = _progress ? static_cast<float>(_progress->ProgressValue()) : 0.0f;
}

void SliderProgressUI::RemapReferences(const engine::CloneMap& map) {
    ProgressItemUI::RemapReferences(map);
    map.Remap(_slider);
}

void SliderProgressUI::Redraw() {
    if (_slider) _slider->SetValue(_progress ? static_cast<float>(_progress->ProgressValue()) : 0.0f);
}

void TextProgressUI::RemapReferences(const engine::CloneMap& map) {
    ProgressItemUI::RemapReferences(map);
    map.Remap(_text);
    map.Remap(_textAutoSize);
}

void TextProgressUI::SetProgress(Progress* progress) {
    ProgressItemUI::SetProgress(progress);
    // The base call drops all links, so the language link has to be added after it. After a
    // refused null the earlier links are still in place, and adding another would redraw twice per
    // language change.
    if (progress) _links.On(Localization::LanguageChangedEvent(), [this] { Redraw(); });
}

void TextProgressUI::Redraw() {
    const std::string text = _progress ? st::Amount(_progress->CurrentValue()) + " / " + st::Amount(_progress->TargetValue())
                                       : std::string("0 / 0");
    // Only one of the two receives the text, and the auto-sizing one takes precedence when both
    // are wired.
    if (_textAutoSize)
        _textAutoSize->Text(text);
    else if (_text)
        _text->text = text;
}

// ---- BadgeNotification ----

void BadgeNotification::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_text);
}

void BadgeNotification::Redraw(const GameModel& game) { Redraw(game.GetBadgeCount(_type)); }

// The text is looked up among the children on first use if it was not wired. A count of 0 hides
// the whole badge and leaves the old number in it; any other count shows the badge again.
void BadgeNotification::Redraw(int count) {
    if (!_text) _text = gameObject().GetComponentInChildren<engine::Text>(true);
    if (count == 0) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    if (_text) _text->text = std::to_string(count);
}

// ---- ProgressionSlider ----

void ProgressionSlider::RemapReferences(const engine::CloneMap& map) {
    GameParamUI::RemapReferences(map);
    map.Remap(_slider);
    map.Remap(_progressText);
}

void ProgressionSlider::RedrawProgress() {
    if (!_buildings) return;
    const int built = static_cast<int>(_buildings->GetBuiltBuildings().size());
    // One building, the base, is left out of the total. With 6 buildings and 2 built, n is 5, the
    // slider stands at 0.4 and the text reads 2/5.
    const int n = _buildings->GetBuildingsCount() - 1;
    // A city of the base alone has nothing to take: the slider stays empty instead of dividing by zero.
    if (_slider) _slider->SetValue(n > 0 ? static_cast<float>(built) / static_cast<float>(n) : 0.0f);
    if (_progressText) _progressText->text = fmt::format("{}/{}", built, n);
}

// ---- HUDBottomButton ----

void HUDBottomButton::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_title);
    map.Remap(_value);
    map.Remap(_price);
    map.Remap(_text);
    map.Remap(_button);
}

// The game is stored before Redraw, which returns early without one. The redrawAll callback may be
// empty, as it is tested before use.
void HUDBottomButton::Open(GameModel* game, std::function<void()> redrawAll) {
    _game = game;
    *_redrawAll = std::move(redrawAll);
    if (_button) _button->SetCallback([this] { OnPressedButton(); });
    Redraw();
}

// Meant for the two upgrade buttons only: any kind other than MarauderProduction is judged by the
// capacity counter, so the spawn button has to be excluded by the caller. Without a balance or a
// counter the answer is capped, so nothing is sold without a known limit. _game must be set.
bool HUDBottomButton::IsUpgradeCapped() const {
    const T counter = _gameParam == T::MarauderProduction ? T::UpgradeMarauderProduction : T::UpgradeMarauderMax;
    const GameParam* upgrade = _game->FindParam(counter);
    return !_game->Balance || !upgrade || _game->Balance->IsLevelCap(counter, upgrade->Level());
}

// Besides drawing, this stores _priceValue, the amount OnPressedButton later charges. The button
// therefore has to be redrawn after anything that moves its price.
void HUDBottomButton::Redraw() {
    if (!_game) return;
    bool usable = false;
    bool capped = false;
    switch (_gameParam) {
    case T::MarauderPrice: {
        if (_text) _text->text = Localization::Localized("spawn");
        _priceValue = _game->GetParam(T::MarauderPrice, true)->Value();
        const GameProgress& production = _game->MarauderProductionProgress();
        const GameProgress& capacity = _game->MarauderCapacity();
        // A manual spawn needs four things at once: auto-spawn off, a full production gauge, a
        // free place and enough soft currency. At a capacity of 10/10 the button is gray however
        // rich the player is.
        usable = !_game->AutoSpawnEnabled() && production.CurrentValue() >= production.TargetValue() &&
                 capacity.CurrentValue() < capacity.TargetValue() && _game->IsEnough(T::Soft, _priceValue);
        break;
    }
    case T::MarauderProduction:
        if (_title) _title->text = Localization::Localized("production_rate");
        if (_text) _text->text = Localization::Localized("upgrade");
        if (_value)
            _value->text = Localization::Localized("seconds_per_spawn", {st::Amount(_game->GetParam(T::MarauderProduction, true)->Value())});
        _priceValue = _game->GetParam(T::UpgradeMarauderProduction, true)->Value();
        capped = IsUpgradeCapped();
        usable = !capped && _game->IsEnough(T::Soft, _priceValue);
        break;
    case T::MarauderMax: {
        if (_title) _title->text = Localization::Localized("capacity");
        if (_text) _text->text = Localization::Localized("upgrade");
        const GameProgress& capacity = _game->MarauderCapacity();
        if (_value) _value->text = fmt::format("{}/{}", st::Plain(capacity.CurrentValue()), st::Plain(capacity.TargetValue()));
        _priceValue = _game->GetParam(T::UpgradeMarauderMax, true)->Value();
        capped = IsUpgradeCapped();
        usable = !capped && _game->IsEnough(T::Soft, _priceValue);
        break;
    }
    // Other kinds leave before the price and the usable state are written, so such a button keeps
    // its look.
    default: return;
    }
    if (_price) _price->text = capped ? Localization::Localized("max") : st::SoftPrice(_priceValue);
    ui_tools::SetUsable(_button, usable);
}

void HUDBottomButton::OnPressedButton() {
    if (!_game) return;
    // The state can have moved since the last redraw: nothing is charged for a purchase that cannot happen.
    if (_gameParam != T::MarauderPrice && IsUpgradeCapped()) {
        Redraw();
        return;
    }
    // Payment comes before delivery, and a failed payment ends the press with no level changed.
    if (!ui_tools::SpendSoftOrRefuse(*_game, _priceValue, [this] { Redraw(); })) return;
    switch (_gameParam) {
    case T::MarauderPrice: _game->TrySpawnMarauder(); break;
    case T::MarauderProduction:
        // The value and its upgrade counter rise together. The counter supplies the next price and
        // is the level IsUpgradeCapped compares, so raising only one would separate the effect
        // from its cost and cap.
        _game->GetParam(T::MarauderProduction, true)->IncLevel();
        _game->GetParam(T::UpgradeMarauderProduction, true)->IncLevel();
        break;
    case T::MarauderMax:
        _game->GetParam(T::MarauderMax, true)->IncLevel();
        _game->GetParam(T::UpgradeMarauderMax, true)->IncLevel();
        // The new place can be filled at once when spawning is automatic. The other buttons are
        // then redrawn, because the spawn button's usable state depends on this capacity.
        if (_game->AutoSpawnEnabled()) _game->TrySpawnMarauder();
        if (*_redrawAll) (*_redrawAll)();
        break;
    default: break;
    }
    Redraw();
}

// ---- DailyAdCountUI ----

void DailyAdCountUI::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_rewardCount);
    map.Remap(_text);
    map.Remap(_claimReward);
    map.Remap(_slider);
    map.Remap(_button);
    map.Remap(_image);
}

void DailyAdCountUI::Init() {
    // A tap goes through Hide rather than Close, so it also collects a completed reward.
    if (_button) _button->SetCallback([this] { Hide(); });
    BaseWindow::Init();
}

framework::BaseUI* DailyAdCountUI::Open() {
    _game = framework::Models::Get<GameModel>();
    const Progress* count = _game ? _game->GetProgress(T::DailyAdRewardCount) : nullptr;
    const double current = count ? count->CurrentValue() : 0.0;
    const double target = count ? count->TargetValue() : 0.0;
    const int reward = _game && _game->Balance ? _game->Balance->DailyAdReward : 0;
    std::string caption = Localization::Localized("watch_videos");
    if (const auto at = caption.find("%1"); at != std::string::npos) caption.replace(at, 2, st::Plain(target));
    // The check for a progress matters: without one both numbers are 0, and 0 >= 0 would otherwise
    // count as completed.
    _completed = count && current >= target;
    if (_claimReward) _claimReward->text = Localization::Localized("claim_reward");
    ui_tools::SetActive(_claimReward, _completed);
    ui_tools::SetActive(_text, !_completed);
    ui_tools::SetActive(_slider, !_completed);
    ui_tools::SetActive(_image, !_completed);
    if (!_completed) {
        // With 3 of 5 ads watched the text ends in (3/5) and the slider stands at 0.6. A target of
        // 0 leaves the slider empty instead of dividing by zero.
        if (_text) _text->text = fmt::format("{} ({}/{})", caption, st::Plain(current), st::Plain(target));
        if (_rewardCount) _rewardCount->text = std::to_string(reward);
        if (_slider) _slider->SetValue(target > 0 ? static_cast<float>(current / target) : 0.0f);
    }
    // Every call restarts the countdown, including a refresh of an open counter, so the window
    // stays up for the full delay after the latest ad.
    _timer = _timerDelay;
    // A small window over the HUD: drawn above it, whenever it opened.
    transform().SetAsLastSibling();
    // Each counted ad shows the counter again: an open counter is only refreshed.
    if (IsOpened()) return this;
    return BaseWindow::Open();
}

void DailyAdCountUI::UpdateMe(float deltaTime) {
    // Zero means no countdown is running. Hide also resets the timer to zero, so an expired
    // countdown fires once and a tap cancels what was left of it.
    if (_timer > 0.0f) {
        _timer -= deltaTime;
        if (_timer <= 0.0f) Hide();
    }
    BaseWindow::UpdateMe(deltaTime);
}

void DailyAdCountUI::Hide() {
    // A closed counter grants nothing, which keeps a late call from claiming a reward.
    if (!IsOpened()) return;
    if (_completed && _game) {
        // Granted once per completed opening, by the tap or by the timer, whichever comes first.
        _completed = false;
        const int reward = _game->Balance ? _game->Balance->DailyAdReward : 0;
        _game->ClaimReward(RewardType::Hard, reward);
        // The starting point is read before Close, while the claim text is still on screen, and a
        // reward of 0 sends no bubbles.
        if (reward != 0) ui_tools::FlyBubbles(BubbleTypes::Hard, reward, ui_tools::ScreenPoint(_claimReward));
    }
    _timer = 0.0f;
    Close();
}

// ---- HUDOverlayContainer ----

void HUDOverlayContainer::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_blocker);
}

void HUDOverlayContainer::Init() {
    BaseWindow::Init();
    // The overlay is made active here, without waiting for an Open, and starts without blocking so
    // that touches reach the HUD until a highlight asks otherwise.
    gameObject().SetActive(true);
    SetBlocking(false);
}

// Switches only whether the blocker catches touches; its visibility is not changed. Without a
// wired blocker the call does nothing.
void HUDOverlayContainer::SetBlocking(bool blocking) {
    if (_blocker) _blocker->raycastTarget = blocking;
}

}  // namespace game
