/*
 * Runs the daily-rewards calendar and the welcome-back window on top of GameModel. The calendar
 * draws itself from the day progress and the cool-down timer, and pays the item that its last
 * Redraw marked as the current day. The welcome-back window first has the model hold the offline
 * income, shows the amount, and pays it when it closes. Both of its paid buttons only raise a
 * factor and then go through that same Close, so there is one place where the income is paid.
 */
#include "game/core/GameResources.h"
#include "game/ui/DailyWindows.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/Log.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/Utilities.h"
#include "game/core/GameModel.h"
#include "game/core/LoaderModel.h"
#include "game/core/PlayerMessages.h"
#include "game/ui/HudElements.h"
#include "game/ui/ScreenTexts.h"
#include "game/meta/AdModel.h"

namespace game {

using framework::Localization;
using framework::TimeAndValuesDrawer;
using T = GameParamType;
namespace st = screen_text;

// ---- DailyRewardItem ----

void DailyRewardItem::RemapReferences(const engine::CloneMap& map) {
    // The fields below are raw pointers into the object's own tree; a new widget field needs its
    // line here too, or a copy would keep the pointer of its source.
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_day);
    map.Remap(_count);
    map.Remap(_icon);
    map.Remap(_lock);
    map.Remap(_mark);
    map.Remap(_glow);
    map.Remap(_current);
}

// The item pointer is kept, not copied: it points into the balance's reward list, which has to
// outlive the cell or be shown again after a change. With a null item only the two fields are set
// and the visuals stay as they were.
void DailyRewardItem::Show(bool currentDay, const DailyReward* item, bool received, bool locked) {
    CurrentDay = currentDay;
    Item = item;
    if (!item) return;
    if (_day) _day->text = fmt::format("{} {}", Localization::Localized("day"), item->Day);
    if (_count) _count->text = std::to_string(item->Value);
    if (_icon) _icon->sprite = GameResourcesTools::GetSprite(item->Image);
    ui_tools::SetActive(_glow, false);
    ui_tools::SetActive(_mark, received);
    ui_tools::SetActive(_lock, locked);
    ui_tools::SetActive(_current, currentDay);
}

// ---- DailyRewardsWindow ----

void DailyRewardsWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_title);
    map.Remap(_get);
    map.Remap(_timer);
    // The loop variable is a reference to the pointer, so the entries of the list are changed and
    // not loop copies.
    for (auto*& item : _items) map.Remap(item);
}

void DailyRewardsWindow::Init() {
    if (_get) _get->SetCallback([this] { OnPressedGet(); });
    // The position in this list is the day index: Redraw pairs item i with reward i.
    _items = gameObject().GetComponentsInChildren<DailyRewardItem>(false);
    BaseWindow::Init();
}

framework::BaseUI* DailyRewardsWindow::Open() {
    // If the model is not there yet, _subscribed stays false and a later Open subscribes.
    _game = framework::Models::Get<GameModel>();
    if (_title) _title->text = Localization::Localized("daily_rewards");
    if (_timer) _timer->text.clear();
    if (_game && !_subscribed) {
        // Once: the window follows the day and the cool-down whether it is open or not.
        _subscribed = true;
        if (Progress* day = _game->GetProgress(T::DailyRewardDay)) _links.On(day->UpdatedEvent, [this] { Redraw(); });
        _links.On(_game->DailyRewardTimer().UpdatedEvent, [this] { RefreshTimer(); });
    }
    Redraw();
    RefreshTimer();
    return BaseWindow::Open();
}

void DailyRewardsWindow::Redraw() {
    if (!_game || !_game->Balance) return;
    const Progress* dayProgress = _game->GetProgress(T::DailyRewardDay);
    const auto& rewards = _game->Balance->DailyRewards;
    // Only days that have both a cell and a reward are shown: with 7 cells and 5 rewards this is
    // 5, and the loop below hides the last two cells.
    const int shown = static_cast<int>(std::min(_items.size(), rewards.size()));
    if (_items.size() > rewards.size())
        engine::Log::Warning(fmt::format("DailyRewardsWindow has {} day items but the balance only {} daily rewards",
                                         _items.size(), rewards.size()));
    // The day counts from zero. With 7 shown, a stored 9 becomes 6, so the seventh cell is current
    // and the six before it are marked as received.
    int day = dayProgress ? static_cast<int>(dayProgress->CurrentValue()) : 0;
    // A day past the calendar still has a reward to take: the last one, until the days start over.
    if (shown > 0 && day >= shown) day = shown - 1;
    for (int i = 0; i < static_cast<int>(_items.size()); ++i) {
        DailyRewardItem* item = _items[static_cast<std::size_t>(i)];
        if (i >= shown) {
            item->gameObject().SetActive(false);
            continue;
        }
        item->gameObject().SetActive(true);
        // With day 2, cells 0 and 1 are received, cell 2 is current and the later ones are locked.
        item->Show(day == i, &rewards[static_cast<std::size_t>(i)], day > i, day < i);
    }
}

// A timer value above zero means the cool-down runs, and the label shows what is left of it: with
// a cool-down of 100 and a value of 30 it reads 70. The same test hides the label and frees the
// button, so the two cannot disagree.
void DailyRewardsWindow::RefreshTimer() {
    if (!_game || !_game->Balance) return;
    const double current = _game->DailyRewardTimer().CurrentValue();
    const bool coolingDown = current > 0;
    if (_timer) {
        _timer->text = TimeAndValuesDrawer::GetTimeStr(_game->Balance->DailyRewardCd - current, 3, false);
        _timer->gameObject().SetActive(coolingDown);
    }
    ui_tools::SetUsable(_get, !coolingDown);
}

void DailyRewardsWindow::OnPressedGet() {
    if (!_game) return;
    // Nothing is given twice within one cool-down, whatever pressed the button.
    if (!_game->DailyRewardAvailable()) return;
    // The reward comes from the cell that Redraw marked, so the player gets what the calendar
    // shows as current. Without such a cell nothing is paid and the day does not move.
    const auto it = std::find_if(_items.begin(), _items.end(), [](const DailyRewardItem* i) { return i->CurrentDay; });
    if (it == _items.end() || !(*it)->Item) return;
    const DailyReward& reward = *(*it)->Item;
    const glm::vec2 from = ui_tools::ScreenPoint(*it);
    switch (reward.Type) {
    case RewardType::Tokens:
        _game->ClaimReward(RewardType::Tokens, reward.Value);
        if (reward.Value != 0) ui_tools::FlyBubbles(BubbleTypes::Tokens, reward.Value, from);
        break;
    case RewardType::Hard:
        _game->ClaimReward(RewardType::Hard, reward.Value);
        if (reward.Value != 0) ui_tools::FlyBubbles(BubbleTypes::Hard, reward.Value, from);
        break;
    case RewardType::Box: _game->ClaimReward(RewardType::Box, reward.Value); break;
    default: break;
    }
    // Comes after the payment: Redraw hangs on the day's event and moves the current mark, so a
    // step forward before the search could pay the next day's reward.
    _game->IncreaseDailyRewardDate();
    // The cool-down shows at once, not with the timer's first step.
    RefreshTimer();
}

// ---- ReturnToGameWindow ----

void ReturnToGameWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_title);
    map.Remap(_text);
    map.Remap(_incomeText);
    map.Remap(_time1);
    map.Remap(_time2);
    map.Remap(_time3);
    map.Remap(_slider);
    map.Remap(_hardButton);
    map.Remap(_adButton);
    map.Remap(_takeButton);
}

void ReturnToGameWindow::Init() {
    if (_hardButton) _hardButton->SetCallback([this] { OnPressedHard(); });
    if (_adButton) _adButton->SetCallback([this] { OnPressedAd(); });
    // Taking the plain income needs no handler of its own, because Close pays with the factor as
    // it stands.
    if (_takeButton) _takeButton->SetCallback([this] { Close(); });
    BaseWindow::Init();
}

framework::BaseUI* ReturnToGameWindow::Open() {
    const LoaderModel* loader = framework::Models::Get<LoaderModel>();
    _game = framework::Models::Get<GameModel>();
    // An open window is left alone, so the loader's income is not handed to the model a second
    // time.
    if (!_game || IsOpened()) return this;
    // What the loader paid waits until the player chooses (with what an earlier run left waiting).
    _offlineValue = _game->HoldOfflineIncome(loader ? loader->OfflineValue() : 0.0);
    // Nothing was earned, so the window is not opened at all; the caller still gets the pointer.
    if (_offlineValue == 0.0) return this;
    const double offlineTime = loader ? loader->OfflineTime() : 0.0;
    const double maxTime = _game->GetParam(T::MaxOfflineTime, true)->Value();
    if (_title) _title->text = Localization::Localized("welcome_back");
    if (_text) _text->text = Localization::Localized("welcome_back_text");
    if (_incomeText) _incomeText->text = st::SoftPrice(_offlineValue);
    if (_time1) _time1->text = "0" + Localization::Localized("hh");
    if (_time2) _time2->text = TimeAndValuesDrawer::GetTimeStr(maxTime, 2, false);
    if (_time3) _time3->text = TimeAndValuesDrawer::GetTimeStr(offlineTime, 2, false);
    // The bar is the share of the longest paid absence: 1 hour of 2 gives 0.5. The test avoids a
    // division by zero and leaves the bar empty.
    if (_slider) _slider->SetValue(maxTime > 0 ? static_cast<float>(offlineTime / maxTime) : 0.0f);
    if (_hardButton) _hardButton->Text(fmt::format("{}<sprite name=Hard> X2", st::Plain(HARD_PRICE)));
    ui_tools::ShowCost(_hardButton, T::Hard, HARD_PRICE);
    if (_adButton) _adButton->Text(std::string(sprite::AD) + "X2");
    if (_takeButton) _takeButton->Text(Localization::Localized("welcome_back_take", {st::SoftPrice(_offlineValue)}));
    return BaseWindow::Open();
}

void ReturnToGameWindow::PayAgainAndClose() {
    // Set before Close, which reads the factor; no money moves here.
    _payK = 2.0;
    Close();
}

void ReturnToGameWindow::OnPressedHard() {
    if (!_game) return;
    // A failed Spend leaves the window open and the income waiting, so the player can still pick
    // another button.
    if (!_game->Spend(T::Hard, HARD_PRICE)) {
        PlayerMessages::Show("hard_not_enough");
        return;
    }
    PayAgainAndClose();
}

void ReturnToGameWindow::OnPressedAd() {
    // The doubling sits in the callback, so pressing the button alone changes nothing; without an
    // ad model the press has no effect.
    if (auto* ads = framework::Models::Get<AdModel>()) ads->ShowAd(AdType::ReturnToGame, [this] { PayAgainAndClose(); });
}

void ReturnToGameWindow::Close() {
    // Every payment goes through here, so a second call on a closed window must stop before it
    // pays again.
    if (!IsOpened()) return;
    // Closed in any way, the window pays the income it showed, doubled when bought.
    if (_game) _game->PayOfflineIncome(_payK);
    // The factor is used up with this payment, so the next income starts from the single amount.
    _payK = 1.0;
    // The start point is read from the income label before the base class closes the window. The
    // number of bubbles is fixed and says nothing about the amount.
    ui_tools::FlyBubbles(BubbleTypes::Soft, BUBBLES, ui_tools::ScreenPoint(_incomeText));
    BaseWindow::Close();
}

}  // namespace game
