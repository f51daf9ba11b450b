#pragma once
// The floating widgets over a building: lock, price button, strength counter, cycle circle, waiting income,
// the pickup area, and the rising income and permanent-upgrade texts. Which are shown follows the state.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseUIBehaviour.h"
#include "game/buildings/BuildingState.h"
#include "game/catchup/CatchUp.h"

namespace game {

class BuildingModel;
class InputModel;
class TextProgressUI;
class CircleProgressUI;
class GameParam;

// A text that shows, rises a little and hides again.
class RisingText : public framework::BaseUIBehaviour {
public:
    static constexpr float SHOW_TIME = 1.0f;
    static constexpr float RISE = 0.3f;

    engine::Text* _text = nullptr;

    void Show(const std::string& text, const glm::vec3& defaultPosition, float duration = SHOW_TIME);
    std::string Text() const { return _text ? _text->text : std::string(); }

protected:
    RisingText() = default;
    RisingText(const RisingText&) = default;
    void RemapReferences(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    engine::TweenId _tween = 0;
};

// The income of a cycle collected at once, rising over the building.
class IncomeRisingText : public engine::Cloneable<IncomeRisingText, RisingText> {};
// The note that a permanent upgrade (auto-collect) took effect.
class PermanentUpgradeText : public engine::Cloneable<PermanentUpgradeText, RisingText> {
public:
    // Longer than the income text: it is read, not only seen.
    static constexpr float SHOW_TIME = 1.5f;
};

class BuildingUI : public engine::Cloneable<BuildingUI, framework::BaseUIBehaviour> {
public:
    static constexpr int INCOME_TEXTS = 1;
    static constexpr int UPGRADE_TEXTS = 2;

    // The strength as "current / target" and the cycle's gauge, each following its progress.
    TextProgressUI* _textProgress = nullptr;
    CircleProgressUI* _circleProgress = nullptr;
    engine::Text* _money = nullptr;
    engine::Text* _unlockText = nullptr;
    framework::BaseButton* _pickupButton = nullptr;
    framework::BaseButton* _unlockButton = nullptr;
    framework::BaseButton* _lockButton = nullptr;
    // Under the lock: which building opens this one.
    engine::Text* _lockText = nullptr;
    engine::GameObject* _moneyContainer = nullptr;
    engine::GameObject* _progressContainer = nullptr;
    engine::Image* _iconProgress = nullptr;
    engine::Image* _iconUnlock = nullptr;
    engine::Image* _iconCircle = nullptr;

    BuildingUI() = default;
    BuildingUI(const BuildingUI& other);

    void Init(BuildingModel* building);
    void OnBuildingStateChanged(BuildingState state);
    void OnPressedPickupButton();
    void OnPressedUnlockButton();
    void OnPressedLockButton();
    // "take_first_" and the type of the building whose taking opens this one; "locked" when none is known.
    static std::string LockToken(const BuildingModel& building);
    bool OnPressedUi();
    void ShowMoney(double value);
    void PlayAnimMoney(double value);
    void ShowPermanentUpgradeInfo(const std::string& text);

    framework::BaseButton* PickupButton() const { return _pickupButton; }
    // The lock and the price button, with their labels, drawn this far from their place over the building
    // (to keep clear of the HUD).
    void ShiftButtons(glm::vec2 shift);
    glm::vec2 ButtonsShift() const { return _buttonsShift; }
    // Where the shown lock or price button and their labels are drawn now; none while neither is shown.
    std::optional<engine::Rect> ButtonsScreenRect() const;
    // The shown lock or price button drawn at a screen point while they stand moved: they take taps
    // where they are seen, away from the building's tappable boxes.
    framework::BaseButton* MovedButtonAt(glm::vec2 screen) const;
    // Whether the button is this building's lock or price button, drawn away from its place now.
    bool IsMovedButton(const framework::BaseButton* button) const {
        return button && _buttonsShift != glm::vec2(0.0f) && (button == _lockButton || button == _unlockButton);
    }
    // The screen point of the money text, or the screen centre without a main camera.
    glm::vec2 BubblePos() const;
    bool IsInitialized() const { return _buildingModel != nullptr; }
    BuildingModel* Model() const { return _buildingModel; }

    // The widgets by name with whether each is shown, for dumps and checks.
    struct WidgetState {
        std::string Name;
        bool Visible = false;
        std::string Text;
    };
    std::vector<WidgetState> Widgets() const;
    const std::vector<RisingText*>& IncomeTexts() const { return _incomeTexts; }
    const std::vector<RisingText*>& UpgradeTexts() const { return _upgradeTexts; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    void OpenInfoWindow();
    void RedrawPrice();
    void BindProgress();
    void RedrawLockText();
    // An idle copy, or a new one when all are showing.
    static RisingText* Take(RisingText* templ, std::vector<RisingText*>& pool);
    static RisingText* MakeCopy(RisingText* templ, std::vector<RisingText*>& pool);

    BuildingModel* _buildingModel = nullptr;
    InputModel* _inputModel = nullptr;
    engine::EventHandle _stateHandle = 0;
    // A catch-up changes the state twice at every auto-collected cycle: the plates follow once, at its end.
    LaterDraw _stateDraw;
    engine::EventHandle _languageHandle = 0;
    GameParam* _priceParam = nullptr;
    engine::EventHandle _priceHandle = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    RisingText* _incomeTemplate = nullptr;
    RisingText* _upgradeTemplate = nullptr;
    std::vector<RisingText*> _incomeTexts;
    std::vector<RisingText*> _upgradeTexts;
    engine::Transform* _levelUpTransform = nullptr;
    glm::vec3 _incomeDefaultPosition{0.0f};
    glm::vec3 _upgradeDefaultPosition{0.0f};
    glm::vec2 _buttonsShift{0.0f};
    glm::vec2 _lockPlace{0.0f};
    glm::vec2 _unlockPlace{0.0f};
};

}  // namespace game
