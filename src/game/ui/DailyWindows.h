/*
 * Declares the calendar with its day cells and the window that offers to double offline income.
 * Init connects the buttons and Open fills the widgets, so a window has to go through both in that
 * order. The windows keep a raw GameModel pointer fetched in Open, which is null until then, and
 * their handlers test it before use.
 */
#pragma once
// The daily-rewards calendar and the welcome-back window with the income earned while away.
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "game/core/GameBalance.h"
#include "game/ui/UILinks.h"

namespace game {

class GameModel;

// One day of the calendar.
class DailyRewardItem : public engine::Cloneable<DailyRewardItem, framework::BaseUIBehaviour> {
public:
    engine::Text* _day = nullptr;
    engine::Text* _count = nullptr;
    engine::Image* _icon = nullptr;
    engine::GameObject* _lock = nullptr;
    engine::GameObject* _mark = nullptr;
    engine::GameObject* _glow = nullptr;
    // The frame that marks today (the item's own animation).
    engine::GameObject* _current = nullptr;

    // Written by Show and read back by DailyRewardsWindow::OnPressedGet to find the cell to pay,
    // so it is more than a drawing state.
    bool CurrentDay = false;
    // Points into the balance's reward list and is not owned; null until Show is given a reward.
    const DailyReward* Item = nullptr;

    void Show(bool currentDay, const DailyReward* item, bool received, bool locked);

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

class DailyRewardsWindow : public engine::Cloneable<DailyRewardsWindow, framework::BaseWindow> {
public:
    engine::Text* _title = nullptr;
    framework::BaseButton* _get = nullptr;
    engine::Text* _timer = nullptr;

    void Init() override;
    framework::BaseUI* Open() override;
    void Redraw();
    void RefreshTimer();
    void OnPressedGet();
    const std::vector<DailyRewardItem*>& Items() const { return _items; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    std::vector<DailyRewardItem*> _items;
    GameModel* _game = nullptr;
    // Keeps a second Open from adding the same event handlers again, which would redraw twice for
    // each change.
    bool _subscribed = false;
    UILinks _links;
};

class ReturnToGameWindow : public engine::Cloneable<ReturnToGameWindow, framework::BaseWindow> {
public:
    // Used for the caption, the cost display and the spending alike, so a change here keeps the
    // three equal.
    static constexpr double HARD_PRICE = 5;
    static constexpr int BUBBLES = 10;

    engine::Text* _title = nullptr;
    engine::Text* _text = nullptr;
    engine::Text* _incomeText = nullptr;
    engine::Text* _time1 = nullptr;
    engine::Text* _time2 = nullptr;
    engine::Text* _time3 = nullptr;
    engine::Slider* _slider = nullptr;
    framework::BaseButton* _hardButton = nullptr;
    framework::BaseButton* _adButton = nullptr;
    framework::BaseButton* _takeButton = nullptr;

    void Init() override;
    framework::BaseUI* Open() override;
    void Close() override;
    void OnPressedHard();
    void OnPressedAd();
    double OfflineValue() const { return _offlineValue; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void PayAgainAndClose();
    GameModel* _game = nullptr;
    // A copy for display: on Close the model is only told the factor, and works from the income it
    // holds itself.
    double _offlineValue = 0.0;
    // Is 1 for the plain income and 2 once doubling was bought; Close puts it back to 1.
    double _payK = 1.0;
};

}  // namespace game
