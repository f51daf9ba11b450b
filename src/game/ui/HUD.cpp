/*
 * Drives the main screen: it subscribes to the models, passes their changes on to the counters,
 * buttons, task cards and offers, and opens the other windows from its buttons. Init creates the
 * layers and hooks that have to exist early, and Open then fetches the models, subscribes once and
 * redraws. Show, hide and highlight requests go through the list of gameplay elements that Open
 * collects, so they find nothing before it. Highlighted elements are moved to an overlay layer,
 * and their old places are recorded so that they can be put back exactly. Redraws caused by bursts
 * of model changes may be put off and done once later.
 */
#include "game/ui/HUD.h"
#include "game/ui/WorldButtonsPlacement.h"

#include <algorithm>

#include "engine/ui/Screen.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/tools/Prefabs.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/input/SceneInteractionModel.h"
#include "game/tutorial/TutorialModel.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/DailyWindows.h"
#include "game/ui/Messages.h"
#include "game/ui/NextBuildingArrow.h"
#include "game/ui/SmallScreens.h"
#include "framework/tools/Utilities.h"
#include "game/meta/AdModel.h"
#include "game/meta/BoostsModel.h"
#include "game/meta/BoxesModel.h"
#include "game/meta/CardsModel.h"
#include "game/meta/OfferModel.h"
#include "game/meta/TaskModel.h"
#include "game/ui/CardWindows.h"
#include "game/ui/RewardWindows.h"
#include "game/ui/StoreWindows.h"
#include "game/ui/TaskCards.h"

namespace game {

using framework::GameUI;
using framework::Localization;
using E = GamePlayElement;
using T = GameParamType;

namespace ui_tools {

// Moves an element to another parent without a visible jump: it notes the pivot's place on screen
// and the size, changes the parent, then sets both again. The old anchors are lost, so a caller
// that wants the element back must save them first, as MoveToOverlay does.
void ReparentKeepingScreenRect(engine::GameObject& element, engine::Transform* parent) {
    auto* rt = element.GetComponent<engine::RectTransform>();
    if (!rt) {
        element.transform().SetParent(parent, true);
        return;
    }
    // Measured before the parent changes, because with stretched anchors the rectangle depends on
    // the parent's size.
    const glm::vec2 pivotOnScreen = rt->Position();
    const engine::Rect r = rt->rect();
    const glm::vec2 size = r.size();
    element.transform().SetParent(parent, false);
    // Point anchors in the new parent: the rectangle keeps its size whatever the new parent measures.
    rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
    rt->sizeDelta = size;
    rt->anchoredPosition = glm::vec2(0.0f);
    // Set last, since changes to the anchors and the size can shift the element.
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
    // A reference to each pointer, so the stored entries are remapped and not loop copies.
    for (auto*& b : _currencyButton) map.Remap(b);
    map.Remap(_marauderCapacityButton);
    map.Remap(_maraudersPriceButton);
    map.Remap(_productionRateButton);
    map.Remap(_spawnImage);
    map.Remap(_progressionSlider);
    map.Remap(_doubleIncomeStatus);
    map.Remap(_doubleIncomeStatusTimer);
    map.Remap(_doubleIncomeStatusText);
    map.Remap(_taskCards);
    map.Remap(_cityDim);
    map.Remap(_nextBuildingArrow);
    map.Remap(_hudOfferItem);
}

// Runs before any model is fetched, so only things that do not need one belong here; model
// subscriptions wait for Open.
void HUD::Init() {
    // The layers the HUD works with exist from its start: the counter window, the overlay, the message
    // strip that shows every refusal, the bubbles.
    _adCountUI = GameUI::Get<DailyAdCountUI>();
    _overlay = GameUI::Get<HUDOverlayContainer>();
    GameUI::Get<MessageContainer>();
    GameUI::Get<ResourceBubblesContainer>();
    // The scene asks for the building windows through their hub.
    _links.On(BuildingWindows::InfoRequestedEvent(), [](BuildingModel* building) {
        if (auto* w = GameUI::Get<BuildingInfoWindow>()) w->Open(building);
    });
    // A window that Find does not return counts as closed.
    BuildingWindows::UpgradesWindowOpenQuery = [] {
        const auto* w = GameUI::Find<UpgradeBuildingsWindow>();
        return w && w->IsOpened();
    };
    // The box show and the starter set open on the models' reports, so they are there from the start;
    // a box that is not forced waits while a window covers the main screen.
    GameUI::Get<RewardOpeningWindow>();
    GameUI::Get<StartOfferWindow>();
    // Looked up each time: the question outlives any one HUD.
    BoxesModel::MainScreenOnTop() = [] {
        // Without a HUD there is nothing to cover, so the answer is yes and a box is not held
        // back.
        const HUD* hud = GameUI::Find<HUD>();
        return !hud || hud->IsTop();
    };
    // This item is only the pattern that ShowHudOfferItem copies, so it stays hidden itself.
    if (_hudOfferItem) _hudOfferItem->gameObject().SetActive(false);
    BaseWindow::Init();
}

// May run more than once: the subscriptions and button callbacks are made a single time, while the
// element lists, the counters and the bubble targets are set again on each call. The subscriptions
// wait for a GameModel, so an Open without one leaves them to a later call.
framework::BaseUI* HUD::Open() {
    _game = framework::Models::Get<GameModel>();
    _buildings = framework::Models::Get<BuildingsContainer>();
    if (!_subscribed && _game) {
        // Made once: the HUD stays open for the whole run.
        _subscribed = true;
        // The handler reads _softHandle through this when the event fires, not when the lambda is
        // made, so it sees the handle that On returns here. A captured copy would hold the old
        // value.
        _softHandle = _links.On(_game->SoftUpdatedEvent, [this] {
            // Each collection of a catch-up changes the soft: the buttons are drawn at its end.
            if (!_buttonsDraw.PutOffMuted(_game->SoftUpdatedEvent, _softHandle, [this] { OnUpdateMaraudersButtons(); }))
                OnUpdateMaraudersButtons();
        });
        _links.On(_game->MarauderCapacity().UpdatedEvent, [this] { OnUpdateMaraudersButtons(); });
        _links.On(_game->Flags.ChangedEvent, [this](GameFlag flag, bool) { OnFlagChanged(flag); });
        _links.On(_game->MarauderProductionProgress().UpdatedEvent, [this] { RedrawParams(); });
        if (_buildings) _links.On(_buildings->BuiltEvent, [this](BuildingModel*) { UpdateProgressSlider(); });
        if (auto* tasks = framework::Models::Get<TaskModel>(); tasks && _taskCards)
            _links.On(tasks->TasksChanged, [this] { _taskCards->RedrawCards(); });
        if (auto* offers = framework::Models::Get<OfferModel>()) {
            _links.On(offers->HudOfferShownEvent, [this, offers](int id) {
                if (const OfferData* offer = offers->GetOffer(id)) ShowHudOfferItem(*offer);
            });
            _links.On(offers->HudOfferHiddenEvent, [this](int id) { HideHudOfferItem(id); });
        }
        if (auto* ads = framework::Models::Get<AdModel>())
            _links.On(ads->DoubleIncomeButtonChangedEvent, [this] { UpdateDoubleIncomeStatus(); });
        // A won card is reachable at once: the cards button shows with its flag or with the first card
        // the player owns beyond the default one, whichever comes first.
        if (auto* cards = framework::Models::Get<CardsModel>())
            _links.On(cards->CardStateUpdatedEvent, [this](CardData* card) {
                // The default card is left out because owning it says nothing about a win; a card
                // without a config is ignored as well.
                if (card && card->IsExists() && card->Config() && !card->Config()->DefaultCard)
                    ShowGameplayElements({E::CardsButton});
            });
        WireButtons();
        // Scene taps and drags stop while a window covers the HUD.
        if (auto* interaction = framework::Models::Get<SceneInteractionModel>()) {
            interaction->SetHud(this);
            _links.On(interaction->HelicopterPressedEvent, [] {
                if (auto* w = GameUI::Get<HelicopterWindow>()) w->Open();
            });
        }
    }

    // Cleared first, so that without a UI root the list is empty and holds no pointers from an
    // earlier Open. The search starts at the root and not at this window, because elements can sit
    // on the overlay or in other layers.
    _gamePlayElements.clear();
    if (GameUI::Root) _gamePlayElements = GameUI::Root->gameObject().GetComponentsInChildren<GamePlayElementUI>(true);
    _badgeNotifications = gameObject().GetComponentsInChildren<BadgeNotification>(true);
    // Normally set by Init already; asked for again in case it was not there then.
    if (!_overlay) _overlay = GameUI::Get<HUDOverlayContainer>();
    _hudOverlayTransform = _overlay ? &_overlay->transform() : nullptr;

    _boosts = framework::Models::Get<BoostsModel>();
    if (_taskCards) {
        _taskCards->Init();
        _taskCards->RedrawCards();
    }

    if (_progressionSlider) {
        _progressionSlider->Init(_buildings);
        _progressionSlider->RedrawProgress();
    }
    // Each of the three buttons gets the redraw of all three, so what one of them changes can show
    // on the others at once.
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
    // Offers that started before the HUD subscribed are picked up here. Those without a positive
    // duration are passed over, as there is no time to count down. Opening again adds no second
    // item, because ShowHudOfferItem checks the id.
    if (auto* offers = framework::Models::Get<OfferModel>())
        for (const OfferData& offer : offers->Offers())
            if (offer._state == OfferState::Started && offer._duration > 0) ShowHudOfferItem(offer);

    return BaseWindow::Open();
}

// Called once from Open. The callbacks look their window up at the moment of the press, so no
// window pointer is kept and none has to exist yet.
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
    // One callback for the store button and the buttons on the currency counters, so they all lead
    // to the same window.
    const auto openStore = [] {
        if (auto* w = GameUI::Get<StoreWindow>()) w->Open();
    };
    if (_storeButton) _storeButton->SetCallback(openStore);
    for (framework::BaseButton* b : _currencyButton)
        if (b) b->SetCallback(openStore);
    if (_cardsButton)
        _cardsButton->SetCallback([] {
            if (auto* w = GameUI::Get<CardsWindow>()) w->Open();
        });
    if (_nextBuildingArrow && _nextBuildingArrow->_button)
        _nextBuildingArrow->_button->SetCallback([arrow = _nextBuildingArrow] { arrow->OnPressed(); });
}

// The texts that run down with time are written first, then the text sizes are checked, and only
// then are the world buttons and the arrow placed against the HUD as it now stands. The base
// update comes last.
void HUD::UpdateMe(float deltaTime) {
    UpdateDoubleIncomeTimer();
    UpdateHudOfferItems();
    KeepTextsReadable();
    world_buttons::KeepClear(*this);
    if (_nextBuildingArrow) _nextBuildingArrow->Redraw(*this);
    BaseWindow::UpdateMe(deltaTime);
}

// Raises texts that are too small for the screen to a lowest size, over the HUD, the overlay and
// the ad counter window. The cap keeps very dense screens from blowing the texts up beyond the
// layout.
void HUD::KeepTextsReadable() {
    const float floor = std::min(engine::Screen::MinTextSize(), READABLE_TEXT_CAP);
    // The sizes only change with the floor or with the texts there are: no walk while neither moved.
    const std::uint64_t trees = engine::GameObject::TreeVersion();
    if (_textsKept && floor == _textsFloor && trees == _textsTrees) return;
    _textsKept = true;
    _textsFloor = floor;
    _textsTrees = trees;
    auto keep = [this, floor](engine::GameObject& root) {
        for (engine::Text* t : root.GetComponentsInChildren<engine::Text>(true)) {
            // The sizes are stored only the first time a text is met; try_emplace leaves an
            // existing entry alone. Each pass therefore starts from the text's own sizes, and a
            // lower floor can bring it back down instead of building on the last result.
            const auto [it, added] = _ownTextSizes.try_emplace(t, t->fontSizeMin, t->fontSizeMax, t->fontSize);
            const glm::vec3 own = it->second;
            // With a floor of 24.6, a text whose own range is 10 to 20 gets 24 for both ends, as
            // the maximum may not fall below the minimum. A text without auto size and with size
            // 20 becomes 24.6. The std:: prefix is required, because the local variable floor
            // hides the function name.
            t->fontSizeMin = std::max(own.x, std::floor(floor));
            t->fontSizeMax = std::max(own.y, t->fontSizeMin);
            if (!t->autoSize) t->fontSize = std::max(own.z, floor);
        }
    };
    keep(gameObject());
    if (_overlay) keep(_overlay->gameObject());
    if (_adCountUI) keep(_adCountUI->gameObject());
}

void HUD::UpdateLocalization() {
    if (_doubleIncomeStatusText) _doubleIncomeStatusText->text = Localization::Localized("cash_x2");
    // This caption joins a translated word with a duration, so it is built again and not just
    // translated.
    UpdateDoubleIncomeStatus();
    // The bottom buttons and the task cards carry texts of their own: they follow the language at once.
    if (IsOpened()) OnUpdateMaraudersButtons();
    if (IsOpened() && _taskCards) _taskCards->RedrawCards();
    BaseWindow::UpdateLocalization();
}

void HUD::OnAboveWindowClosed(framework::BaseWindow* window) {
    // While the tutorial points into a window the counters stay on the overlay.
    const auto* tutorial = framework::Models::Get<TutorialModel>();
    // Without a tutorial model there is no tutorial to wait for, and the elements go back.
    if (!tutorial || !tutorial->IsActive()) ReturnAllBackFromOverlay();
    BaseWindow::OnAboveWindowClosed(window);
}

// Lifts one element to the overlay, darkens what lies behind and makes the overlay block.
// UndoHighlight is its counterpart and has to follow, or the blocking stays on.
void HUD::Highlight(GamePlayElement element) {
    MoveToOverlay({element});
    if (_cityDim) {
        // The HUD keeps to the safe area; the veil covers the whole screen past it.
        auto* rt = _cityDim->gameObject().GetComponent<engine::RectTransform>();
        const engine::Insets insets = engine::Screen::safeInsets();
        rt->Stretch();
        // Negative offsets push the edges outward: with a left inset of 40 the minimum x is -40,
        // so the veil starts 40 units left of the HUD's own edge.
        rt->SetOffsetMin({-insets.left, -insets.bottom});
        rt->SetOffsetMax({insets.right, insets.top});
        _cityDim->color = engine::Color(0.0f, 0.0f, 0.0f, HIGHLIGHT_DIM);
        _cityDim->gameObject().SetActive(true);
    }
    if (_overlay) _overlay->SetBlocking(true);
}

// Sends back everything on the overlay, not just the highlighted element, so counters lifted by
// MoveCurrencyToOverlay return too.
void HUD::UndoHighlight() {
    if (_cityDim) _cityDim->gameObject().SetActive(false);
    if (_overlay) _overlay->SetBlocking(false);
    ReturnAllBackFromOverlay();
}

// The veil object itself is the state, so there is no flag that could drift from what is on
// screen.
bool HUD::IsCityDimmed() const { return _cityDim && _cityDim->gameObject().activeSelf(); }

// Takes the first button found on the element or below it; null when the element is unknown or
// holds no button.
framework::BaseButton* HUD::GameplayElementButton(GamePlayElement element) const {
    GamePlayElementUI* e = GetGameplayElement(element);
    return e ? e->gameObject().GetComponentInChildren<framework::BaseButton>(true) : nullptr;
}

// A plain search where the first match wins, so two elements with one id would leave the second
// out of reach. Callers have to expect null.
GamePlayElementUI* HUD::GetGameplayElement(GamePlayElement element) const {
    for (GamePlayElementUI* e : _gamePlayElements)
        if (e->Element() == element) return e;
    return nullptr;
}

void HUD::Activate(GamePlayElement element, bool active) {
    if (GamePlayElementUI* e = GetGameplayElement(element)) e->gameObject().SetActive(active);
}

// The panel is found as the present parent of the hard currency counter. While that counter is
// lifted, the answer is the overlay and not the panel.
engine::GameObject* HUD::CurrencyPanel() const {
    GamePlayElementUI* hard = GetGameplayElement(E::HardCurrency);
    return hard ? hard->gameObject().Parent() : nullptr;
}

// Two ids do not simply switch on: the daily ad status opens its window, and the double income
// status shows only while a boost is running. An id without an element in the list is skipped, and
// this holds for those two as well.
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

// Has no special cases: each element found is switched off, including the two that
// ShowGameplayElements handles in their own way.
void HUD::HideGameplayElements(const std::vector<GamePlayElement>& elements) {
    for (GamePlayElement element : elements) Activate(element, false);
}

// Besides the elements, the panel around the counters goes too, or its empty background would
// remain. It is switched on again when the currency flag changes.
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
    for (GamePlayElement element : elements) {
        GamePlayElementUI* e = GetGameplayElement(element);
        // An element already on the overlay is passed over. Recording it again would save the
        // overlay as its old parent, with the anchors changed by the move.
        if (!e || e->gameObject().Parent() == &_hudOverlayTransform->gameObject()) continue;
        engine::GameObject& object = e->gameObject();
        // Saved before the move, because ReparentKeepingScreenRect overwrites the anchors, the
        // size and the position. An element without a rectangle or a parent gets no record.
        if (const auto* rt = object.GetComponent<engine::RectTransform>(); rt && object.Parent())
            _overlayPlaces.push_back({&object, &object.Parent()->transform(), object.transform().GetSiblingIndex(), rt->anchorMin,
                                      rt->anchorMax, rt->pivot, rt->anchoredPosition, rt->sizeDelta});
        ui_tools::ReparentKeepingScreenRect(object, _hudOverlayTransform);
    }
}

// The three counters go one by one, each with its own record, so the panel that holds them stays
// in place.
void HUD::MoveCurrencyToOverlay() { MoveToOverlay({E::SoftCurrency, E::TokensCurrency, E::HardCurrency}); }

void HUD::ReturnAllBackFromOverlay() {
    if (!_hudOverlayTransform) return;
    // Last moved first, so each sibling index is the one it left.
    for (auto it = _overlayPlaces.rbegin(); it != _overlayPlaces.rend(); ++it) {
        engine::GameObject& object = *it->element;
        // Something else may have moved the element away since; its new place is then respected
        // and the record dropped.
        if (object.Parent() != &_hudOverlayTransform->gameObject()) continue;
        object.transform().SetParent(it->parent, false);
        // Say A, B and C are children 0, 1 and 2 and leave in that order: each is at index 0 when
        // it goes. Put back as C, B, A, each at 0, they stand as A, B, C again.
        object.transform().SetSiblingIndex(it->sibling);
        auto* rt = object.GetComponent<engine::RectTransform>();
        // The anchors, pivot and size have to be restored along with the position, since the
        // overlay gave the element point anchors and it would no longer stretch with its parent.
        // No null test is needed: only elements with a rectangle are recorded.
        rt->anchorMin = it->anchorMin;
        rt->anchorMax = it->anchorMax;
        rt->pivot = it->pivot;
        rt->anchoredPosition = it->anchoredPosition;
        rt->sizeDelta = it->sizeDelta;
    }
    _overlayPlaces.clear();
    // What is still on the layer has no record and goes under the HUD itself, at the same place on
    // screen. Each pass takes the first child away, which is what ends the loop.
    while (_hudOverlayTransform->childCount() > 0)
        ui_tools::ReparentKeepingScreenRect(_hudOverlayTransform->GetChild(0)->gameObject(), &transform());
}

// Translates a game flag into the elements it stands for. A new flag that unlocks something on the
// HUD needs its case here; flags without one are ignored.
void HUD::OnFlagChanged(GameFlag flag) {
    switch (flag) {
    case GameFlag::CurrencyUnlocked:
        ShowGameplayElements({E::SoftCurrency, E::TokensCurrency, E::HardCurrency, E::SettingsButton});
        // HideAllForTutorial switches off both the counters and their panel, and a counter under
        // an inactive panel would stay invisible.
        if (engine::GameObject* panel = CurrencyPanel()) panel->SetActive(true);
        break;
    case GameFlag::ProgressUnlocked: ShowGameplayElements({E::Progression}); break;
    case GameFlag::DoubleIncomeButton:
        ShowGameplayElements({E::DoubleIncomeButton});
        // The flag shows the button, while the status next to it still depends on a running boost.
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
        if (_taskCards) _taskCards->RedrawCards();
        break;
    default: break;
    }
}

// Decides between hiding the offer button at the boost cap and showing it with a fresh caption. It
// is called on Open, on a language change and when the ad model reports a change.
void HUD::UpdateDoubleIncomeStatus() {
    if (!_boosts) _boosts = framework::Models::Get<BoostsModel>();
    if (!_boosts) return;
    if (_boosts->IsBoostCap(DOUBLE_INCOME_BOOST_ID)) {
        if (_doubleIncomeButton) _doubleIncomeButton->gameObject().SetActive(false);
        return;
    }
    if (_doubleIncomeButton) {
        if (!_doubleIncomeButton->gameObject().activeInHierarchy()) _doubleIncomeButton->gameObject().SetActive(true);
        // Two lines: the words, and below them how long a newly bought boost would run, which is
        // not the time left on the present one.
        _doubleIncomeButton->Text(Localization::Localized("cash_x2") + "\n" +
                                  framework::TimeAndValuesDrawer::GetTimeStr(
                                      _boosts->GetNewBoostDuration(DOUBLE_INCOME_BOOST_ID), 2, false));
    }
    CheckDoubleIncomeStatus();
}

// Time left above zero counts as running; without a boosts model the status is hidden.
void HUD::CheckDoubleIncomeStatus() {
    if (!_boosts) _boosts = framework::Models::Get<BoostsModel>();
    const bool running = _boosts && _boosts->GetLeftBoostDuration(DOUBLE_INCOME_BOOST_ID) > 0;
    if (_doubleIncomeStatus) _doubleIncomeStatus->SetActive(running);
}

void HUD::UpdateDoubleIncomeTimer() {
    if (!_boosts || !_doubleIncomeStatusTimer) return;
    const float left = _boosts->GetLeftBoostDuration(DOUBLE_INCOME_BOOST_ID);
    // At zero the last text is left as it is; hiding the status is the work of
    // CheckDoubleIncomeStatus.
    if (left > 0) _doubleIncomeStatusTimer->text = framework::TimeAndValuesDrawer::GetTimeStr(left, 2, false);
}

// The boost starts only inside the callback given to the ad model, so a press alone grants
// nothing. The timer text is written at once there, without waiting for the next update.
void HUD::OnPressedDoubleIncome() {
    auto* ads = framework::Models::Get<AdModel>();
    if (!ads) return;
    ads->ShowAd(AdType::GlobalDoubleIncome, [this] {
        if (!_boosts) _boosts = framework::Models::Get<BoostsModel>();
        if (_boosts) _boosts->RunBoost(DOUBLE_INCOME_BOOST_ID);
        UpdateDoubleIncomeTimer();
    });
}

// Both Open and the shown event can ask for the same offer, so an id that already has an item is
// ignored. The copy goes under the parent of the hidden pattern item and takes part in that
// parent's layout.
void HUD::ShowHudOfferItem(const OfferData& offer) {
    if (!_hudOfferItem) return;
    for (HudOfferItem* item : _hudOfferItems)
        if (item->OfferId == offer._id) return;
    HudOfferItem* item = framework::Prefabs::Copy(_hudOfferItem, _hudOfferItem->transform().parent());
    if (!item) return;
    item->gameObject().SetName("Offer" + std::to_string(offer._id));
    item->Show(offer);
    _hudOfferItems.push_back(item);
}

void HUD::HideHudOfferItem(int offerId) {
    for (auto it = _hudOfferItems.begin(); it != _hudOfferItems.end(); ++it)
        if ((*it)->OfferId == offerId) {
            (*it)->gameObject().SetActive(false);
            // The item is switched off first, so it is gone from the screen even if the
            // destruction is carried out later.
            engine::GameObject::Destroy(&(*it)->gameObject());
            // The pointer has to leave the list with the object, as UpdateHudOfferItems walks it
            // at every update. Erasing ends the iterator, which is why the loop returns right
            // after.
            _hudOfferItems.erase(it);
            return;
        }
}

void HUD::UpdateHudOfferItems() {
    for (HudOfferItem* item : _hudOfferItems) item->UpdateTimer();
}

void HUD::ActivateCards() {
    if (_taskCards) _taskCards->gameObject().SetActive(true);
}

TaskCard* HUD::GetActiveTaskCard() const { return _taskCards ? _taskCards->GetActiveTaskCard() : nullptr; }

// Several badges may carry the same type, so the loop does not stop at the first match.
void HUD::RedrawBadgeNotification(BadgeNotificationType type, int count) {
    for (BadgeNotification* badge : _badgeNotifications)
        if (badge->Type() == type) badge->Redraw(count);
}

// When PutOff takes the redraw it returns true and nothing is drawn now. The callback is this same
// method, so the later call passes the same test again before it draws.
void HUD::OnUpdateMaraudersButtons() {
    // A catch-up changes the soft at every cycle behind the loading window: the buttons are drawn once after it.
    if (_buttonsDraw.PutOff([this] { OnUpdateMaraudersButtons(); })) return;
    for (HUDBottomButton* b : {_maraudersPriceButton, _productionRateButton, _marauderCapacityButton})
        if (b) b->Redraw();
}

void HUD::UpdateProgressSlider() {
    if (_progressionSlider) _progressionSlider->RedrawProgress();
}

void HUD::RedrawParams() {
    if (!_game) return;
    // Put off separately from the buttons, so each of the two redraws is remembered by itself.
    if (_paramsDraw.PutOff([this] { RedrawParams(); })) return;
    const GameProgress& production = _game->MarauderProductionProgress();
    const double target = production.TargetValue();
    // The fill is the finished share of the production: 3 of 12 gives 0.25. A target of zero
    // cannot be divided by and counts as full.
    if (_spawnImage) _spawnImage->fillAmount = target > 0 ? static_cast<float>(production.CurrentValue() / target) : 1.0f;
    // This runs at each step of the progress, so the price button is redrawn only once the target
    // is reached and not on the way there.
    if (production.CurrentValue() >= target && _maraudersPriceButton) _maraudersPriceButton->Redraw();
}

}  // namespace game
