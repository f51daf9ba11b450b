#pragma once
#include <unordered_map>
// The permanent screen over the city: currencies, city progress, the production gauge, the three bottom
// buttons, the buttons that open the other screens, badges, the double-income button and the overlay layer.
// The bottom of the window stack, opened once when loading has finished and never closed.
#include <vector>

#include "engine/NotCopied.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "game/catchup/CatchUp.h"
#include "game/core/GameFlag.h"
#include "game/meta/BadgeNotificationType.h"
#include "game/ui/GamePlayElement.h"
#include "game/ui/HudElements.h"
#include "game/ui/UILinks.h"

namespace game {

class BoostsModel;
class BuildingsContainer;
class GameModel;
class HUDOverlayContainer;
class HudOfferItem;
class NextBuildingArrow;
class TaskCard;
class TaskCards;
struct OfferData;

class HUD : public engine::Cloneable<HUD, framework::BaseWindow> {
public:
    static constexpr int DOUBLE_INCOME_BOOST_ID = 2;
    // How dark the city turns behind a highlighted element.
    static constexpr float HIGHLIGHT_DIM = 0.6f;

    CurrencyUI* _soft = nullptr;
    CurrencyUI* _tokens = nullptr;
    CurrencyUI* _hard = nullptr;
    framework::BaseButton* _upgradeBuildingsButton = nullptr;
    framework::BaseButton* _doubleIncomeButton = nullptr;
    framework::BaseButton* _storeButton = nullptr;
    framework::BaseButton* _settingsButton = nullptr;
    framework::BaseButton* _cardsButton = nullptr;
    framework::BaseButton* _dailyRewardsButton = nullptr;
    std::vector<framework::BaseButton*> _currencyButton;
    HUDBottomButton* _marauderCapacityButton = nullptr;
    HUDBottomButton* _maraudersPriceButton = nullptr;
    HUDBottomButton* _productionRateButton = nullptr;
    engine::Image* _spawnImage = nullptr;
    // Drawn once after a catch-up: the bottom buttons and the spawn gauge.
    LaterDraw _buttonsDraw;
    engine::EventHandle _softHandle = 0;
    LaterDraw _paramsDraw;
    ProgressionSlider* _progressionSlider = nullptr;
    engine::GameObject* _doubleIncomeStatus = nullptr;
    engine::Text* _doubleIncomeStatusTimer = nullptr;
    engine::Text* _doubleIncomeStatusText = nullptr;
    TaskCards* _taskCards = nullptr;
    HudOfferItem* _hudOfferItem = nullptr;
    // The highlight's veil: the HUD's first child, so every element draws over it.
    engine::Image* _cityDim = nullptr;
    NextBuildingArrow* _nextBuildingArrow = nullptr;

    void Init() override;
    framework::BaseUI* Open() override;
    void UpdateMe(float deltaTime) override;
    void UpdateLocalization() override;
    void OnAboveWindowClosed(framework::BaseWindow* window) override;

    GamePlayElementUI* GetGameplayElement(GamePlayElement element) const;
    void ShowGameplayElements(const std::vector<GamePlayElement>& elements);
    void HideGameplayElements(const std::vector<GamePlayElement>& elements);
    void HideAllForTutorial();
    void MoveToOverlay(const std::vector<GamePlayElement>& elements);
    void MoveCurrencyToOverlay();
    void ReturnAllBackFromOverlay();
    // The tutorial's highlight: the element stands on the overlay, a veil under the HUD darkens the city
    // and its floating widgets (the HUD stays solid, so nothing of the city shows through it), and the
    // overlay takes every touch outside its elements. Undone: no veil, no blocking, every element back.
    void Highlight(GamePlayElement element);
    void UndoHighlight();
    bool IsCityDimmed() const;
    // The first button inside the element of that kind.
    framework::BaseButton* GameplayElementButton(GamePlayElement element) const;

    // No HUD text is laid out smaller than what reads on this device, up to what the HUD's boxes hold.
    static constexpr float READABLE_TEXT_CAP = 26.0f;
    void KeepTextsReadable();

    void UpdateDoubleIncomeStatus();
    void CheckDoubleIncomeStatus();
    void UpdateDoubleIncomeTimer();
    void OnPressedDoubleIncome();

    void RedrawBadgeNotification(BadgeNotificationType type, int count);
    void OnUpdateMaraudersButtons();
    void UpdateProgressSlider();
    void ShowHudOfferItem(const OfferData& offer);
    void HideHudOfferItem(int offerId);
    const std::vector<HudOfferItem*>& HudOfferItems() const { return _hudOfferItems; }
    void ActivateCards();
    TaskCard* GetActiveTaskCard() const;

    DailyAdCountUI* AdCountUI() const { return _adCountUI; }
    HUDOverlayContainer* Overlay() const { return _overlay; }
    const std::vector<GamePlayElementUI*>& GamePlayElements() const { return _gamePlayElements; }
    const std::vector<BadgeNotification*>& Badges() const { return _badgeNotifications; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void WireButtons();
    void OnFlagChanged(GameFlag flag);
    void RedrawParams();
    void Activate(GamePlayElement element, bool active);
    engine::GameObject* CurrencyPanel() const;

    std::vector<GamePlayElementUI*> _gamePlayElements;
    std::vector<BadgeNotification*> _badgeNotifications;
    engine::Transform* _hudOverlayTransform = nullptr;
    // Where an element on the overlay came from: it goes back to that parent with its anchors, so it
    // follows the screen's shape again and its siblings still find it.
    struct OverlayPlace {
        engine::GameObject* element = nullptr;
        engine::Transform* parent = nullptr;
        int sibling = 0;
        glm::vec2 anchorMin{0.5f}, anchorMax{0.5f}, pivot{0.5f}, anchoredPosition{0.0f}, sizeDelta{0.0f};
    };
    std::vector<OverlayPlace> _overlayPlaces;
    // Each text's own smallest, largest and plain size, before the device's floor.
    std::unordered_map<engine::Text*, glm::vec3> _ownTextSizes;
    // The floor and the trees' version the sizes were last kept for.
    bool _textsKept = false;
    float _textsFloor = 0.0f;
    std::uint64_t _textsTrees = 0;
    HUDOverlayContainer* _overlay = nullptr;
    DailyAdCountUI* _adCountUI = nullptr;
    GameModel* _game = nullptr;
    BuildingsContainer* _buildings = nullptr;
    bool _subscribed = false;
    UILinks _links;
    void UpdateHudOfferItems();
    std::vector<HudOfferItem*> _hudOfferItems;
    BoostsModel* _boosts = nullptr;
};

namespace ui_tools {
// Re-parents a UI element and keeps where and how large it is on screen.
void ReparentKeepingScreenRect(engine::GameObject& element, engine::Transform* parent);
}  // namespace ui_tools

}  // namespace game
