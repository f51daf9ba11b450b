#pragma once
// A one-shot particle effect placed in the scene: the building upgrade burst, the daily card glow, the tap,
// the celebration when a building is taken.
#include <array>

#include "engine/Particles.h"
#include "framework/tools/EnumTools.h"
#include "framework/view/BaseBehaviour.h"

namespace game {

enum class GameVfxType { None = 0, BuildingUpgrade = 1, DailyCardGlow = 2, Tap = 3, Celebration = 4 };

class GameVfx : public engine::Cloneable<GameVfx, framework::BaseBehaviour> {
public:
    GameVfxType _type = GameVfxType::None;
    engine::ParticleSystem* _particle = nullptr;

    GameVfxType Type() const { return _type; }
    void Play() {
        if (_particle) _particle->Play();
    }
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(_particle); }
};

}  // namespace game

template <>
struct framework::EnumMembers<game::GameVfxType> {
    using E = game::GameVfxType;
    static constexpr std::array<EnumMember<E>, 5> list{{{E::None, "None"},
                                                        {E::BuildingUpgrade, "BuildingUpgrade"},
                                                        {E::DailyCardGlow, "DailyCardGlow"},
                                                        {E::Tap, "Tap"},
                                                        {E::Celebration, "Celebration"}}};
};
