#pragma once
// The windows that act on buildings: the building window (one taken building close up, its upgrade button
// and the arrows through the taken buildings) and the improvements window (auto-collect per building and
// auto-spawn), the floating "+value" labels that confirm gains, and where the scene asks for them.
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/NotCopied.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/ButtonClickRepeater.h"
#include "game/numbers/GameParamType.h"
#include "game/ui/UILinks.h"

namespace game {

class BuildingModel;

// Where the scene asks for the building windows: the info window of a building, and whether the
// building-upgrades window is open. The windows subscribe here; until then a request is only recorded.
class BuildingWindows {
public:
    static engine::Event<BuildingModel*>& InfoRequestedEvent() {
        static engine::Event<BuildingModel*> e;
        return e;
    }
    static void OpenInfo(BuildingModel* building) {
        _lastInfoRequest = building;
        ++_infoRequests;
        InfoRequestedEvent().Raise(building);
    }
    static BuildingModel* LastInfoRequest() { return _lastInfoRequest; }
    static int InfoRequests() { return _infoRequests; }

    // The upgrades window answers; no window means not open.
    static inline std::function<bool()> UpgradesWindowOpenQuery;
    static bool IsUpgradesWindowOpen() { return UpgradesWindowOpenQuery && UpgradesWindowOpenQuery(); }

    static void Reset() {
        InfoRequestedEvent().Clear();
        _lastInfoRequest = nullptr;
        _infoRequests = 0;
        UpgradesWindowOpenQuery = nullptr;
    }

private:
    static inline BuildingModel* _lastInfoRequest = nullptr;
    static inline int _infoRequests = 0;
};


class BadgesModel;
class BuildingsContainer;
class GameModel;
class HUD;

// A "+value" label over a window; back to its own pool at the end of its appear animation.
class InfoWindowLevelUp : public engine::Cloneable<InfoWindowLevelUp, framework::BaseUIBehaviour> {
public:
    static constexpr float RISE = 80.0f;
    static constexpr float DURATION = 0.8f;

    glm::vec2 _defaultPos{0.0f};
    // How far it rises; a label inside a list row rises less, so it stays over its own row.
    float _rise = RISE;
    engine::Text* _text = nullptr;

    void SetText(const std::string& text);
    void PlaceAtDefaultPos();
    // Rises and ends in OnAnimPlayed.
    void Play(std::function<void(InfoWindowLevelUp*)> backToPool);
    using BaseUIBehaviour::OnAnimPlayed;
    void OnAnimPlayed();
    std::string Text() const { return _text ? _text->text : std::string(); }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::NotCopied<engine::TweenHandle> _tween;
    engine::NotCopied<std::function<void(InfoWindowLevelUp*)>> _backToPool;
};

// Idle copies of one label template: each window and each card row keeps its own, so a label always comes
// back to the template it was made from.
class LevelUpLabels {
public:
    // Hides the template and makes count idle copies next to it.
    void Setup(InfoWindowLevelUp* templ, int count);
    // A label under the template's parent, placed at its default position, showing "+" and text.
    InfoWindowLevelUp* Play(const std::string& text);
    void Push(InfoWindowLevelUp* label);
    InfoWindowLevelUp* Template() const { return _template; }
    const std::vector<InfoWindowLevelUp*>& Shown() const { return _shown; }
    void Remap(const engine::CloneMap& map);

private:
    InfoWindowLevelUp* Make();
    InfoWindowLevelUp* _template = nullptr;
    std::vector<InfoWindowLevelUp*> _idle;
    std::vector<InfoWindowLevelUp*> _shown;
};

class BuildingInfoWindow : public engine::Cloneable<BuildingInfoWindow, framework::BaseWindow> {
public:
    static constexpr int LEVEL_UP_POOL = 10;
    // The layer of the buildings' world-space interface colliders.
    static constexpr int BUILDING_UI_LAYER_MASK = 1024;

    framework::BaseButton* _upgradeButton = nullptr;
    framework::BaseButton* _prevBuildingButton = nullptr;
    framework::BaseButton* _nextBuildingButton = nullptr;
    framework::BaseButton* _closeFrameButton = nullptr;
    engine::Text* _title = nullptr;
    engine::Text* _levelText = nullptr;
    engine::Text* _bonusText = nullptr;
    engine::Text* _incomeText = nullptr;
    engine::Text* _cycleDelayText = nullptr;
    engine::Text* _upgradeText = nullptr;
    engine::Slider* _slider = nullptr;
    engine::Image* _icon = nullptr;
    engine::Image* _autoCollectImage = nullptr;
    engine::Text* _autoCollectText = nullptr;

    void Init() override;
    using BaseWindow::Open;
    BuildingInfoWindow* Open(BuildingModel* building);
    void Close() override;
    void ShowNextBuilding(int delta);
    void OnBuildingUpgraded();
    void OnPressedFrameButton();
    void RedrawBuildingInfo();
    void PlayUpgradeAnim(double gain);

    framework::BaseButton* UpgradeButton() const { return _upgradeButton; }
    BuildingModel* Building() const { return _building; }
    bool AdUpgrade() const { return _adUpgrade; }
    double Price() const { return _price; }
    const std::vector<BuildingModel*>& AvailableBuildings() const { return _availableBuildings; }
    const LevelUpLabels& Labels() const { return _labels; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void FocusCamera() const;
    void AfterAdUpgrade();

    LevelUpLabels _labels;
    std::vector<BuildingModel*> _availableBuildings;
    BuildingModel* _building = nullptr;
    GameModel* _game = nullptr;
    HUD* _hud = nullptr;
    framework::ButtonClickRepeater* _repeater = nullptr;
    double _price = 0.0;
    bool _firstOpen = false;
    bool _adUpgrade = false;
    // The price form's button follows the soft currency while the window is open.
    void OnSoftChanged();
    bool _followingSoft = false;
    UILinks _links;
};

class UpgradeBuildingsWindow;

// One row of the improvements window: auto-collect for a building, or auto-spawn (Id 0).
class UpgradeBuildingsItem : public engine::Cloneable<UpgradeBuildingsItem, framework::BaseUIBehaviour> {
public:
    engine::Text* _itemName = nullptr;
    engine::Text* _upgradeName = nullptr;
    engine::Text* _upgradeText = nullptr;
    framework::BaseButton* _upgradeButton = nullptr;
    engine::Image* _icon = nullptr;

    int Id = 0;
    BuildingModel* Building = nullptr;
    GameParamType ParamType = GameParamType::None;

    void DrawBuilding(BuildingModel* building, UpgradeBuildingsWindow* window);
    void DrawAutoSpawn(GameParamType type, UpgradeBuildingsWindow* window);
    void Redraw();
    void UpdateAutoSpawn();
    void OnPressedUpgradeBuilding();
    void OnPressedUpgradeAutoSpawn();
    framework::BaseButton* UpgradeButton() const { return _upgradeButton; }
    double Price() const { return _price; }
    bool IsAutoSpawnRow() const { return ParamType == GameParamType::AutoSpawn; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void DrawPrice();
    double _price = 0.0;
    GameModel* _game = nullptr;
    BadgesModel* _badges = nullptr;
    UpgradeBuildingsWindow* _window = nullptr;
};

class UpgradeBuildingsWindow : public engine::Cloneable<UpgradeBuildingsWindow, framework::BaseWindow> {
public:
    engine::Text* _title = nullptr;
    engine::Text* _noImprovementsText = nullptr;
    UpgradeBuildingsItem* _itemPrefab = nullptr;

    void Init() override;
    framework::BaseUI* Open() override;
    void Close() override;
    void Redraw(UpgradeBuildingsItem* deleteItem);
    void RemoveItem(UpgradeBuildingsItem* deleteItem);
    void AddAutoSpawnButton();
    framework::BaseButton* GetPoliceButton() const;
    const std::vector<UpgradeBuildingsItem*>& Items() const { return _items; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    UpgradeBuildingsItem* NewItem();
    void Destroy(UpgradeBuildingsItem* item);

    std::vector<UpgradeBuildingsItem*> _items;
    GameModel* _game = nullptr;
    BuildingsContainer* _buildings = nullptr;
};

}  // namespace game
