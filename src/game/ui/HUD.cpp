#include "game/ui/HUD.h"

#include <algorithm>

#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/DailyWindows.h"
#include "game/ui/Messages.h"
#include "game/ui/SmallScreens.h"

namespace game {

using framework::GameUI;
using framework::Localization;
using E = GamePlayElement;
using T = GameParamType;

namespace ui_tools {

void ReparentKeepingScreenRect(engine::GameObject& element, engine::Transform* parent) {
    auto* rt = element.GetComponent<engine::RectTransform>();
    if (!rt) {
        element.transform().SetParent(parent, true);
        return;
    }
    const glm::vec2 pivotOnScreen = rt->Position();
    const engine::Rect r = rt->rect();
    const glm::vec2 size = r.size();
    element.transform().SetParent(parent, false);
    // Point anchors in the new parent: the rectangle keeps its size whatever the new parent measures.
    rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
    rt->sizeDelta = size;
    rt->anchoredPosition = glm::vec2(0.0f);
    rt->SetPosition(pivotOnScreen);
}

}  // namespace ui_tools

void HUD::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_soft);
    map.Remap(_tokens);
    map.Remap(_hard);
    map.Remap(_upgradeBuildingsButton);
    map.Remap(_doubleIncomeButton);
    map.Remap(_storeButton);
    map.Remap(_settingsButton);
    map.Remap(_cardsButton);
    map.Remap(_dailyRewardsButton);
    for (auto*& b : _currencyButton) map.Remap(b);
    map.Remap(_marauderCapacityButton);
    map.Remap(_maraudersPriceButton);
    map.Remap(_productionRateButton);
    map.Remap(_spawnImage);
    map.Remap(_progressionSlider);
    map.Remap(_doubleIncomeStatus);
    map.Remap(_doubleIncomeStatusTimer);
    map.Remap(_doubleIncomeStatusText);
}

void HUD::Init() {
    // The layers the HUD works with exist from its start: the counter window, the overlay, the message
    // strip that shows every refusal, the bubbles.
    _adCountUI = GameUI::Get<DailyAdCountUI>();
    _overlay = GameUI::Get<HUDOverlayContainer>();
    GameUI::Get<MessageContainer>();
    GameUI::Get<ResourceBubblesContainer>();
    if (_adCountUI && _adCountUI->IsOpened()) _adCountUI->Close();
    BaseWindow::Init();
}

framework::BaseUI* HUD::Open() {
    _game = framework::Models::Get<GameModel>();
    _buildings = framework::Models::Get<BuildingsContainer>();
    if (!_subscribed && _game) {
        // Made once: the HUD stays open for the whole run.
        _subscribed = true;
        _links.On(_game->SoftUpdatedEvent, [this] { OnUpdateMaraudersButtons(); });
        _links.On(_game->MarauderCapacity().UpdatedEvent, [this] { OnUpdateMaraudersButtons(); });
        _links.On(_game->Flags.ChangedEvent, [this](GameFlag flag, bool) { OnFlagChanged(flag); });
        _links.On(_game->MarauderProductionProgress().UpdatedEvent, [this] { RedrawParams(); });
        if (_buildings) _links.On(_buildings->BuiltEvent, [this](BuildingModel*) { UpdateProgressSlider(); });
        WireButtons();
    }

    _gamePlayElements.clear();
    if (GameUI::Root) _gamePlayElements = GameUI::Root->gameObject().GetComponentsInChildren<GamePlayElementUI>(true);
    _badgeNotifications = gameObject().GetComponentsInChildren<BadgeNotification>(true);
    if (!_overlay) _overlay = GameUI::Get<HUDOverlayContainer>();
    _hudOverlayTransform = _overlay ? &_overlay->transform() : nullptr;

    // The task cards strip is initialised and drawn here once the task model exists.

    if (_progressionSlider) {
        _progressionSlider->Init(_buildings);
        _progressionSlider->RedrawProgress();
    }
    const auto redrawAll = [this] { OnUpdateMaraudersButtons(); };
    for (HUDBottomButton* b : {_maraudersPriceButton, _productionRateButton, _marauderCapacityButton})
        if (b) b->Open(_game, redrawAll);

    if (_game) {
        if (_soft) _soft->SetValue(_game->GetParam(T::Soft, true));
        if (_tokens) _tokens->SetValue(_game->GetParam(T::Tokens, true));
        if (_hard) _hard->SetValue(_game->GetParam(T::Hard, true));
        RedrawParams();
    }
    // The bubbles fly to the counters.
    if (auto* bubbles = GameUI::Get<ResourceBubblesContainer>()) {
        if (_soft) bubbles->SetTarget(BubbleTypes::Soft, _soft->rectTransform());
        if (_hard) bubbles->SetTarget(BubbleTypes::Hard, _hard->rectTransform());
        if (_tokens) bubbles->SetTarget(BubbleTypes::Tokens, _tokens->rectTransform());
        if (_cardsButton) bubbles->SetTarget(BubbleTypes::Card, _cardsButton->rectTransform());
    }

    UpdateDoubleIncomeStatus();
    OnUpdateMaraudersButtons();
    if (_game)
        for (BadgeNotification* badge : _badgeNotifications) badge->Redraw(*_game);
    // An offer counter is shown here for every started offer once the offer model exists.

    return BaseWindow::Open();
}

void HUD::WireButtons() {
    if (_upgradeBuildingsButton)
        _upgradeBuildingsButton->SetCallback([] {
            if (auto* w = GameUI::Get<UpgradeBuildingsWindow>()) w->Open();
        });
    if (_doubleIncomeButton) _doubleIncomeButton->SetCallback([this] { OnPressedDoubleIncome(); });
    if (_settingsButton)
        _settingsButton->SetCallback([] {
            if (auto* w = GameUI::Get<SettingsWindow>()) w->Open();
        });
    if (_dailyRewardsButton)
        _dailyRewardsButton->SetCallback([] {
            if (auto* w = GameUI::Get<DailyRewardsWindow>()) w->Open();
        });
    // The store and cards buttons and the currency panel open their windows here once the store and cards
    // models exist.
}

void HUD::UpdateMe(float deltaTime) {
    UpdateDoubleIncomeTimer();
    BaseWindow::UpdateMe(deltaTime);
}

void HUD::UpdateLocalization() {
    if (_doubleIncomeStatusText) _doubleIncomeStatusText->text = Localization::Localized("cash_x2");
    UpdateDoubleIncomeStatus();
    // The bottom buttons carry texts of their own: they follow the language at once.
    if (IsOpened()) OnUpdateMaraudersButtons();
    BaseWindow::UpdateLocalization();
}

void HUD::OnAboveWindowClosed(framework::BaseWindow* window) {
    // While the tutorial points into a window the counters stay on the overlay, once the tutorial model exists.
    ReturnAllBackFromOverlay();
    BaseWindow::OnAboveWindowClosed(window);
}

GamePlayElementUI* HUD::GetGameplayElement(GamePlayElement element) const {
    for (GamePlayElementUI* e : _gamePlayElements)
        if (e->Element() == element) return e;
    return nullptr;
}

void HUD::Activate(GamePlayElement element, bool active) {
    if (GamePlayElementUI* e = GetGameplayElement(element)) e->gameObject().SetActive(active);
}

engine::GameObject* HUD::CurrencyPanel() const {
    GamePlayElementUI* hard = GetGameplayElement(E::HardCurrency);
    return hard ? hard->gameObject().Parent() : nullptr;
}

void HUD::ShowGameplayElements(const std::vector<GamePlayElement>& elements) {
    for (GamePlayElement element : elements) {
        if (!GetGameplayElement(element)) continue;
        if (element == E::DailyAdStatus) {
            if (_adCountUI) _adCountUI->Open();
        } else if (element == E::DoubleIncomeStatus) {
            CheckDoubleIncomeStatus();
        } else {
            Activate(element, true);
        }
    }
}

void HUD::HideGameplayElements(const std::vector<GamePlayElement>& elements) {
    for (GamePlayElement element : elements) Activate(element, false);
}

void HUD::HideAllForTutorial() {
    for (GamePlayElementUI* e : _gamePlayElements) {
        e->gameObject().SetActive(false);
        if (e->Element() == E::SoftCurrency)
            if (engine::GameObject* panel = CurrencyPanel()) panel->SetActive(false);
    }
}

void HUD::MoveToOverlay(const std::vector<GamePlayElement>& elements) {
    if (!_hudOverlayTransform) return;
    // Windows opened later stand above the layer in the drawing order: it goes to the top again.
    _hudOverlayTransform->SetAsLastSibling();
    for (GamePlayElement element : elements)
        if (GamePlayElementUI* e = GetGameplayElement(element))
            ui_tools::ReparentKeepingScreenRect(e->gameObject(), _hudOverlayTransform);
}

void HUD::MoveCurrencyToOverlay() { MoveToOverlay({E::SoftCurrency, E::TokensCurrency, E::HardCurrency}); }

void HUD::ReturnAllBackFromOverlay() {
    if (!_hudOverlayTransform) return;
    while (_hudOverlayTransform->childCount() > 0)
        ui_tools::ReparentKeepingScreenRect(_hudOverlayTransform->GetChild(0)->gameObject(), &transform());
}

void HUD::OnFlagChanged(GameFlag flag) {
    switch (flag) {
    case GameFlag::CurrencyUnlocked:
        ShowGameplayElements({E::SoftCurrency, E::TokensCurrency, E::HardCurrency, E::SettingsButton});
        if (engine::GameObject* panel = CurrencyPanel()) panel->SetActive(true);
        break;
    case GameFlag::ProgressUnlocked: ShowGameplayElements({E::Progression}); break;
    case GameFlag::DoubleIncomeButton:
        ShowGameplayElements({E::DoubleIncomeButton});
        CheckDoubleIncomeStatus();
        break;
    case GameFlag::DailyRewardUnlocked: ShowGameplayElements({E::DailyRewards}); break;
    case GameFlag::StoreUnlocked: ShowGameplayElements({E::StoreButton}); break;
    case GameFlag::SpinUnlocked: ShowGameplayElements({E::SpinButton}); break;
    case GameFlag::CardsUnlocked: ShowGameplayElements({E::CardsButton}); break;
    case GameFlag::UpgradeMaraudersUnlocked: ShowGameplayElements({E::UpgradeMaraudersButton}); break;
    case GameFlag::CapacityUnlocked: ShowGameplayElements({E::CapacityButton}); break;
    case GameFlag::ProductionUnlocked: ShowGameplayElements({E::ProductionRateButton}); break;
    case GameFlag::SpawnUnlocked: ShowGameplayElements({E::SpawnButton}); break;
    case GameFlag::TaskCards:
        // The task cards strip redraws here once the task model exists.
        break;
    default: break;
    }
}

void HUD::UpdateDoubleIncomeStatus() {
    // Boost 2's cap, the next activation's length and the button text follow here once the boosts model exists.
}

void HUD::CheckDoubleIncomeStatus() {
    // The status follows boost 2's time left once the boosts model exists; without boosts nothing runs.
    if (_doubleIncomeStatus) _doubleIncomeStatus->SetActive(false);
}

void HUD::UpdateDoubleIncomeTimer() {
    // The status timer counts boost 2 down here once the boosts model exists.
}

void HUD::OnPressedDoubleIncome() {
    // A rewarded ad of type GlobalDoubleIncome runs boost 2 here once the ad model exists.
}

void HUD::RedrawBadgeNotification(BadgeNotificationType type, int count) {
    for (BadgeNotification* badge : _badgeNotifications)
        if (badge->Type() == type) badge->Redraw(count);
}

void HUD::OnUpdateMaraudersButtons() {
    for (HUDBottomButton* b : {_maraudersPriceButton, _productionRateButton, _marauderCapacityButton})
        if (b) b->Redraw();
}

void HUD::UpdateProgressSlider() {
    if (_progressionSlider) _progressionSlider->RedrawProgress();
}

void HUD::RedrawParams() {
    if (!_game) return;
    const GameProgress& production = _game->MarauderProductionProgress();
    const double target = production.TargetValue();
    if (_spawnImage) _spawnImage->fillAmount = target > 0 ? static_cast<float>(production.CurrentValue() / target) : 1.0f;
    if (production.CurrentValue() >= target && _maraudersPriceButton) _maraudersPriceButton->Redraw();
}

}  // namespace game
