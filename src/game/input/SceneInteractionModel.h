#pragma once
// What switches scene taps and drags off. Windows, the tutorial and camera focus movements set these flags;
// the tap handling on buildings, the helicopter and empty city joins this model with those subsystems.
#include <array>

#include "framework/model/BaseModel.h"
#include "framework/tools/EnumTools.h"
#include "framework/tools/FlagsContainer.h"

namespace game {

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

    framework::FlagsContainer<InteractionFlags> Flags;

    bool IgnoreTaps() const { return Flags.HasAny(Mask(InteractionFlags::WindowOpened, InteractionFlags::IgnoreSceneTaps)); }
    bool IgnoreDrag() const { return Flags.HasAny(Mask(InteractionFlags::WindowOpened, InteractionFlags::IgnoreSceneDrag)); }
    bool IgnoreUnitSpeedBoost() const { return Flags.Has(InteractionFlags::IgnoreUnitSpeedBoost); }
    bool IgnoreSceneInteraction() const { return IgnoreDrag() && IgnoreTaps(); }

private:
    static constexpr std::int32_t Mask(InteractionFlags a, InteractionFlags b) {
        return static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b);
    }
};

}  // namespace game
