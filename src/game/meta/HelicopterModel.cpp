#include "game/meta/HelicopterModel.h"

#include <cmath>

#include "framework/model/Models.h"
#include "framework/tools/Random.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameModel.h"
#include "game/roads/CityScene.h"

namespace game {

float HelicopterModel::ConfigDelay() const {
    const GameBalance* b = framework::SingletonAsset<GameBalance>::Instance();
    return b ? static_cast<float>(b->HelicopterDelay) : 0.0f;
}

framework::BaseModel* HelicopterModel::Start() {
    _game = framework::Models::Get<GameModel>();
    if (_game && _game->Flags.Has(GameFlag::HelicopterUnlocked))
        _delay = ConfigDelay();
    else
        _waitingForUnlock = true;
    return framework::BaseModel::Start();
}

void HelicopterModel::Update(float deltaTime) {
    if (!_game || !_game->Flags.Has(GameFlag::HelicopterUnlocked)) return;
    if (_waitingForUnlock) {
        // Unlocked while playing: the first flight starts at once.
        _waitingForUnlock = false;
        _delay = 0.0f;
        Spawn();
    } else if (_delay > 0) {
        _delay -= deltaTime;
        if (_delay <= 0) Spawn();
    }
    if (_flying) Step(deltaTime);
    framework::BaseModel::Update(deltaTime);
}

void HelicopterModel::Spawn() {
    const CityScene* city = CityScene::Instance();
    const HelicopterRoute* route = city ? &city->GetHelicopterRoute() : nullptr;
    _hasRoute = route && !route->StartPositions.empty() && !route->FinishPositions.empty();
    if (_hasRoute) {
        _start = framework::Random::RandomValue(route->StartPositions);
        _finish = framework::Random::RandomValue(route->FinishPositions);
        _speed = route->Speed;
        // A finish at the origin would read as "not flying": nudge it.
        if (_finish == glm::vec3(0.0f)) _finish = glm::vec3(0.0f, 0.001f, 0.0f);
    } else {
        _start = glm::vec3(0.0f);
        _finish = glm::vec3(0.0f, 0.001f, 0.0f);
        _flightLeft = FLIGHT_SECONDS_WITHOUT_ROUTE;
    }
    _position = _start;
    // Placed facing its finish, so the first step already closes in.
    FaceFinish();
    _flying = true;
    ++_flights;
    FlightStartedEvent.Raise();
}

void HelicopterModel::FaceFinish() {
    glm::vec3 d = _finish - _position;
    d.y = 0.0f;
    if (glm::dot(d, d) <= 0.0f) return;
    _forward = glm::normalize(d);
    _yaw = glm::degrees(std::atan2(_forward.x, _forward.z)) + 90.0f;
}

void HelicopterModel::Step(float deltaTime) {
    // A still frame (time scale 0) is no step: it would read as "no closer" and end the flight.
    if (!(deltaTime > 0)) return;
    if (!_hasRoute) {
        _flightLeft -= deltaTime;
        if (_flightLeft <= 0) Hide();
        return;
    }
    const glm::vec3 next = _position + _forward * _speed * deltaTime;
    const glm::vec3 toNext = _finish - next;
    const glm::vec3 toNow = _finish - _position;
    if (glm::dot(toNext, toNext) < glm::dot(toNow, toNow)) {
        _position = next;
        FaceFinish();
        return;
    }
    Hide();
}

void HelicopterModel::Hide() {
    _delay = ConfigDelay();
    _flying = false;
    _finish = glm::vec3(0.0f);
    HideAction.Raise();
}

}  // namespace game
