#pragma once
// One timed offer: its id, the seconds left and whether it still runs.
#include <array>

#include "engine/JsonFwd.h"
#include "framework/tools/EnumTools.h"
#include "game/core/GameBalance.h"

namespace game {

enum class OfferState : int { None = 0, Started = 1, Finished = 2 };

struct OfferData {
    int _id = 0;
    float _duration = 0.0f;
    OfferState _state = OfferState::None;
    const OfferConfig* Config = nullptr;
    // The HUD was told to hide its icon when the time ran out.
    bool IconHidden = false;

    engine::Json ToJson() const;
    static OfferData FromJson(const engine::Json& j);
};

}  // namespace game

template <>
struct framework::EnumMembers<game::OfferState> {
    using E = game::OfferState;
    static constexpr std::array<EnumMember<E>, 3> list{
        {{E::None, "None"}, {E::Started, "Started"}, {E::Finished, "Finished"}}};
};
