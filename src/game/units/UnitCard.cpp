/*
 * Keeps a card's value and speed as parameters read from the shared balance curves at its level.
 * Construction and each level change run the same refresh, so lookups by type return stored
 * numbers without touching the curves.
 */
#include "game/units/UnitCard.h"

#include "framework/tools/SingletonAsset.h"

namespace game {

UnitCard::UnitCard(const MarauderCardConfig& config, int level) : _id(config.Id), _level(level), _config(&config) {
    _params.push_back(std::make_unique<GameParam>(GameParamType::MarauderValue, 0.0));
    _params.push_back(std::make_unique<GameParam>(GameParamType::MarauderSpeed, 0.0));
    UpdateParams();
}

GameParam* UnitCard::GetParam(GameParamType type, bool createIfNotExists) {
    for (auto& p : _params)
        if (p->Type() == type) return p.get();
    if (!createIfNotExists) return nullptr;
    // A parameter added here reads 0 until the next UpdateParams, which fills it like the first
    // two. Pointers handed out survive later additions, because the vector holds each object by
    // pointer.
    _params.push_back(std::make_unique<GameParam>(type, 0.0));
    return _params.back().get();
}

double UnitCard::Value(GameParamType type) const {
    for (const auto& p : _params)
        if (p->Type() == type) return p->Value();
    return 0.0;
}

void UnitCard::UpdateParams() {
    const GameBalance* balance = framework::SingletonAsset<GameBalance>::Instance();
    for (auto& p : _params) {
        const Progression* curve = balance ? balance->GetProgression(p->Type()) : nullptr;
        // Cards share the curves, so two cards of one level carry the same numbers.
        p->SetValue(curve ? static_cast<double>(static_cast<float>(curve->GetValue(_level))) : 0.0);
    }
}

void UnitCard::SetLevel(int level) {
    _level = level;
    UpdateParams();
}

}  // namespace game
