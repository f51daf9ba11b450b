#pragma once
// What a tap on the city means, and whether taps and drags are allowed at all: a tap on a building opens
// its info window, on the helicopter its offer, on empty city the marauders sprint for a while.
// Windows, the tutorial and camera focus movements switch scene interaction off through flags.
#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "framework/model/BaseModel.h"
#include "framework/tools/EnumTools.h"
#include "framework/tools/FlagsContainer.h"

namespace framework {
class BaseUI;
class BaseWindow;
}  // namespace framework

namespace game {

class BuildingModel;
class InputModel;

enum class InteractionFlags {
    None = 0,
    WindowOpened = 1,
    IgnoreSceneTaps = 2,
    IgnoreSceneDrag = 4,
    IgnoreUnitSpeedBoost = 8,
};

}  // namespace game

template <>
struct framework::EnumMembers<game::InteractionFlags> {
    using E = game::InteractionFlags;
    static constexpr std::array<EnumMember<E>, 5> list{{{E::None, "None"},
                                                        {E::WindowOpened, "WindowOpened"},
                                                        {E::IgnoreSceneTaps, "IgnoreSceneTaps"},
                                                        {E::IgnoreSceneDrag, "IgnoreSceneDrag"},
                                                        {E::IgnoreUnitSpeedBoost, "IgnoreUnitSpeedBoost"}}};
};

namespace game {

class SceneInteractionModel : public framework::BaseModel {
public:
    static constexpr int SPEEDUP_BOOST = 7;
    static constexpr std::int64_t VIBRATION_MS = 70;

    ~SceneInteractionModel() override;

    framework::FlagsContainer<InteractionFlags> Flags;
    // When set, only this model accepts a tap; the next accepted tap clears it.
    framework::BaseModel* AllowedToTapModel = nullptr;

    framework::BaseModel* Start() override;

    bool IgnoreTaps() const { return Flags.HasAny(Mask(InteractionFlags::WindowOpened, InteractionFlags::IgnoreSceneTaps)); }
    bool IgnoreDrag() const { return Flags.HasAny(Mask(InteractionFlags::WindowOpened, InteractionFlags::IgnoreSceneDrag)); }
    bool IgnoreUnitSpeedBoost() const { return Flags.Has(InteractionFlags::IgnoreUnitSpeedBoost); }
    bool IgnoreSceneInteraction() const { return IgnoreDrag() && IgnoreTaps(); }

    // A tap released at a screen point: the building widgets first, then the tappable models, else the city.
    void OnTap(const glm::vec2& screen);
    // Whether the tap was consumed.
    bool OnModelTouched(framework::BaseModel* model);
    bool OnBuildingPressed(BuildingModel* building);
    bool OnHelicopterPressed();
    void OnSceneTap();

    // The HUD binds itself: a window stacked on it sets WindowOpened until the HUD is on top again.
    // Without a HUD any open window of the stack counts.
    void SetHud(framework::BaseWindow* hud);
    // The helicopter model registers itself, so a tap on it opens its offer.
    void SetHelicopter(framework::BaseModel* helicopter) { _helicopter = helicopter; }
    framework::BaseModel* Helicopter() const { return _helicopter; }

    // Raised for a tap on the helicopter (its window opens on it) and for each sprint started by a city tap.
    engine::Event<> HelicopterPressedEvent;
    engine::Event<int> BoostRequestedEvent;
    int SpeedUpRequests() const { return _speedUpRequests; }
    int HelicopterTaps() const { return _helicopterTaps; }

private:
    static constexpr std::int32_t Mask(InteractionFlags a, InteractionFlags b) {
        return static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b);
    }
    bool PressWorldButton(const glm::vec2& screen);
    void RunSpeedUpBoost();
    void OnStackChanged(framework::BaseUI* closing);

    InputModel* _input = nullptr;
    framework::BaseModel* _helicopter = nullptr;
    framework::BaseWindow* _hud = nullptr;
    std::int64_t _lastTouchFrame = -1;
    int _speedUpRequests = 0;
    int _helicopterTaps = 0;
    engine::EventHandle _tapHandle = 0;
    engine::EventHandle _openedHandle = 0, _closedHandle = 0;
    engine::EventHandle _hudOpenedHandle = 0, _hudClosedHandle = 0;
};

}  // namespace game
