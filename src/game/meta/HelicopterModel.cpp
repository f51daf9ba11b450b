#include "game/meta/HelicopterModel.h"

#include "framework/model/Models.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameModel.h"

namespace game {

float HelicopterModel::ConfigDelay() const {
    const GameBalance* b = framework::SingletonAsset<GameBalance>::Instance();
    return b ? static_cast<float>(b->HelicopterDelay) : 0.0f;
}

framework::BaseModel* HelicopterModel::Start() {
    _game = framework::Models::Get<GameModel>();
    if (_game && _game->Flags.Has(GameFlag::HelicopterUnlocked)) {
        _unlockedSeen = true;
        _delay = ConfigDelay();
    }
    return framework::BaseModel::Start();
}

void HelicopterModel::Update(float deltaTime) {
    if (!_game || !_game->Flags.Has(GameFlag::HelicopterUnlocked)) return;
    if (!_unlockedSeen) {
        // Unlocked while playing: the first flight starts at once.
        _unlockedSeen = true;
        Fly();
    } else if (!_flying && _delay > 0) {
        _delay -= deltaTime;
        if (_delay <= 0) Fly();
    }
    if (_flying && !_viewBound) {
        _flightLeft -= deltaTime;
        if (_flightLeft <= 0) Hide();
    }
    framework::BaseModel::Update(deltaTime);
}

void HelicopterModel::Fly() {
    _flying = true;
    _flightLeft = FLIGHT_SECONDS_WITHOUT_VIEW;
    ++_flights;
    FlightStartedEvent.Raise();
}

void HelicopterModel::Hide() {
    _delay = ConfigDelay();
    _flying = false;
    HideAction.Raise();
}

}  // namespace game
