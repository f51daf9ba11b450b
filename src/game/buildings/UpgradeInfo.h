/*
 * Holds an upgrade's price, state and target, and funnels both kinds of change into one event. The
 * constructor forwards the price's own update event to StateChangedEvent, so a listener needs a
 * single subscription and reads the current values itself, since the event carries none.
 */
#pragma once
// One purchasable upgrade of a model's parameter, announcing changes of its state and price.
#include <array>

#include "engine/Event.h"
#include "framework/tools/EnumTools.h"
#include "game/numbers/BigNumber.h"
#include "game/numbers/GameParam.h"
#include "game/numbers/IModelWithParam.h"

namespace game {

enum class UpgradeInfoState : int { Active = 0, Hidden = 1, CapReached = 2, Purchased = 3, Locked = 4 };

class UpgradeInfo {
public:
    UpgradeInfo() {
        Price.UpdatedEvent.Subscribe([this] { StateChangedEvent.Raise(); });
    }
    // The price's subscription captures this object's address, so a copy would leave the handler
    // pointing at the original.
    UpgradeInfo(const UpgradeInfo&) = delete;
    UpgradeInfo& operator=(const UpgradeInfo&) = delete;

    void SetState(UpgradeInfoState state) {
        // Setting the same state again raises nothing, so listeners run only on a real change.
        if (state == State) return;
        State = state;
        StateChangedEvent.Raise();
    }

    engine::Event<> StateChangedEvent;
    IModelWithParam* Target = nullptr;
    GameParam* TargetParam = nullptr;
    BigNumber Price;
    UpgradeInfoState State = UpgradeInfoState::Active;
    int NeededLevel = 0;
};

}  // namespace game

template <>
struct framework::EnumMembers<game::UpgradeInfoState> {
    using E = game::UpgradeInfoState;
    static constexpr std::array<EnumMember<E>, 5> list{{{E::Active, "Active"},
                                                        {E::Hidden, "Hidden"},
                                                        {E::CapReached, "CapReached"},
                                                        {E::Purchased, "Purchased"},
                                                        {E::Locked, "Locked"}}};
};
