#pragma once
// The small value views of the HUD and the building views: currency counters, progress views, badges,
// gameplay-element tags, the city-progress slider, the three bottom buttons, the daily-ad counter and the
// overlay layer the counters move to above windows.
#include <functional>
#include <string>

#include "engine/NotCopied.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/TextAutoSize.h"
#include "game/catchup/CatchUp.h"
#include "game/meta/BadgeNotificationType.h"
#include "game/numbers/BigNumber.h"
#include "game/numbers/GameParamType.h"
#include "game/numbers/Progress.h"
#include "game/ui/GamePlayElement.h"
#include "game/ui/ResourceBubbles.h"
#include "game/ui/UILinks.h"

namespace game {

class BuildingsContainer;
class GameModel;

// Marks the element of the HUD that a flag or the tutorial shows and hides.
class GamePlayElementUI : public engine::Cloneable<GamePlayElementUI, framework::BaseUIBehaviour> {
public:
    GamePlayElement _element = GamePlayElement::None;
    GamePlayElement Element() const { return _element; }
};

class GameParamUI : public framework::BaseUIBehaviour {
public:
    GameParamType ParamType = GameParamType::None;

protected:
    GameParamUI() = default;
    GameParamUI(const GameParamUI&) = default;
};

class CurrencyUI : public engine::Cloneable<CurrencyUI, GameParamUI> {
public:
    engine::Text* _text = nullptr;
    BigNumber* Value = nullptr;

    // Follows the value's changes and the language.
    void SetValue(BigNumber* value);
    void Redraw();

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    UILinks _links;
    LaterDraw _later;
    engine::EventHandle _valueHandle = 0;
};

class ProgressItemUI : public engine::Cloneable<ProgressItemUI, GameParamUI> {
public:
    Progress* GetProgressValue() const { return _progress; }
    // Follows the progress: drawn at each change, and once at the end of a catch-up instead of at each step.
    virtual void SetProgress(Progress* progress);
    virtual void Redraw() {}

protected:
    void OnDestroy() override;
    Progress* _progress = nullptr;
    UILinks _links;

private:
    void OnProgressChanged();
    LaterDraw _later;
    engine::EventHandle _progressHandle = 0;
};

class CircleProgressUI : public engine::Cloneable<CircleProgressUI, ProgressItemUI> {
public:
    engine::Image* _fill = nullptr;
    void Redraw() override;

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

class SliderProgressUI : public engine::Cloneable<SliderProgressUI, ProgressItemUI> {
public:
    engine::Slider* _slider = nullptr;
    void Redraw() override;

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

class TextProgressUI : public engine::Cloneable<TextProgressUI, ProgressItemUI> {
public:
    engine::Text* _text = nullptr;
    framework::TextAutoSize* _textAutoSize = nullptr;
    void SetProgress(Progress* progress) override;
    void Redraw() override;

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

// A small counter on a button: hidden at 0.
class BadgeNotification : public engine::Cloneable<BadgeNotification, framework::BaseUIBehaviour> {
public:
    BadgeNotificationType _type = BadgeNotificationType::None;
    engine::Text* _text = nullptr;

    BadgeNotificationType Type() const { return _type; }
    void Redraw(const GameModel& game);
    void Redraw(int count);

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

// The city progress: built buildings out of all but the marauder base.
class ProgressionSlider : public engine::Cloneable<ProgressionSlider, GameParamUI> {
public:
    engine::Slider* _slider = nullptr;
    engine::Text* _progressText = nullptr;

    void Init(BuildingsContainer* buildings) { _buildings = buildings; }
    void RedrawProgress();

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    BuildingsContainer* _buildings = nullptr;
};

// One of the three bottom buttons, told apart by the parameter it sells.
class HUDBottomButton : public engine::Cloneable<HUDBottomButton, framework::BaseUIBehaviour> {
public:
    GameParamType _gameParam = GameParamType::None;
    engine::Text* _title = nullptr;
    engine::Text* _value = nullptr;
    engine::Text* _price = nullptr;
    engine::Text* _text = nullptr;
    framework::BaseButton* _button = nullptr;

    // redrawAll redraws the three buttons after a capacity upgrade.
    void Open(GameModel* game, std::function<void()> redrawAll);
    void Redraw();
    void OnPressedButton();
    double PriceValue() const { return _priceValue; }
    framework::BaseButton* Button() const { return _button; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool IsUpgradeCapped() const;
    GameModel* _game = nullptr;
    double _priceValue = 0.0;
    engine::NotCopied<std::function<void()>> _redrawAll;
};

// A small window over the HUD for a few seconds after each rewarded ad that counts toward the daily goal.
class DailyAdCountUI : public engine::Cloneable<DailyAdCountUI, framework::BaseWindow> {
public:
    static constexpr float _timerDelay = 5.0f;

    engine::Text* _rewardCount = nullptr;
    engine::Text* _text = nullptr;
    engine::Text* _claimReward = nullptr;
    engine::Slider* _slider = nullptr;
    framework::BaseButton* _button = nullptr;
    engine::GameObject* _image = nullptr;

    void Init() override;
    framework::BaseUI* Open() override;
    void UpdateMe(float deltaTime) override;
    // Grants the reward in the completed form, then closes.
    void Hide();
    bool Completed() const { return _completed; }
    float Timer() const { return _timer; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    GameModel* _game = nullptr;
    bool _completed = false;
    float _timer = 0.0f;
};

// The layer above the windows that the HUD moves elements to; present without being opened.
class HUDOverlayContainer : public engine::Cloneable<HUDOverlayContainer, framework::BaseWindow> {
public:
    // A full-screen clear picture on the layer itself: while it takes hits, touches outside the layer's
    // elements stop here.
    engine::Image* _blocker = nullptr;

    void Init() override;
    void SetBlocking(bool blocking);
    bool Blocking() const { return _blocker && _blocker->raycastTarget; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

// The look of a button with a price: grey while the player cannot pay it (or `otherwise` is false), following
// the currency. The button still takes the tap, which says what is missing.
class CostLook : public engine::Cloneable<CostLook, framework::BaseUIBehaviour> {
public:
    void Show(GameParamType currency, double price, bool otherwise);
    // No price any more: the look is the button's own.
    void Clear();
    bool Affordable() const;

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Redraw();
    void Unmute();
    GameParamType _currency = GameParamType::None;
    double _price = 0.0;
    bool _otherwise = true;
    BigNumber* _followed = nullptr;
    UILinks _links;
    // The currency changes at every auto-collected cycle of a catch-up: the look follows once, at its end,
    // and is muted on the currency (a game model's number, alive for the whole catch-up) until then.
    LaterDraw _later;
    // This look's own subscription: a copy has none.
    struct Subscription {
        Subscription() = default;
        Subscription(const Subscription&) {}
        Subscription& operator=(const Subscription&) { return *this; }
        engine::EventHandle handle = 0;
        BigNumber* muted = nullptr;
    };
    Subscription _subscription;
};

namespace ui_tools {
// Greys the button while its price cannot be paid; GameParamType::None gives it back its own look.
void ShowCost(framework::BaseButton* button, GameParamType currency, double price, bool otherwise = true);
// The button's interactable state; a button that cannot be used is drawn grey.
void SetUsable(framework::BaseButton* button, bool usable);
void SetActive(engine::GameObject* object, bool active);
template <class C>
void SetActive(C* component, bool active) {
    if (component) component->gameObject().SetActive(active);
}
// Where bubbles start from an element: the screen centre of its rectangle.
glm::vec2 ScreenPoint(const engine::Component* element);
// Flies currency bubbles when the bubble layer exists.
void FlyBubbles(BubbleTypes type, double count, glm::vec2 from);
// From the button under the pointer, else the screen centre.
void FlyBubblesFromPointer(BubbleTypes type, int count);
// Charges a purchase in soft currency; a price the player cannot pay (the state can have moved since the last
// redraw) shows "soft_not_enough", charges nothing and redraws. Whether it was paid.
bool SpendSoftOrRefuse(GameModel& game, double price, const std::function<void()>& redraw);
}  // namespace ui_tools

}  // namespace game
