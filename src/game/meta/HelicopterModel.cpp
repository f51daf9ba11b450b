#include "game/meta/HelicopterModel.h"

#include "framework/model/Models.h"
#include "framework/tools/SingletonAsset.h"
#include "game/core/GameModel.h"
#include "game/input/GameCamera.h"
#include "game/roads/CityScene.h"
#include "game/views/HelicopterView.h"

template class framework::ModelWithView<game::HelicopterView>;

namespace game {

float HelicopterModel::ConfigDelay() const {
    const GameBalance* b = framework::SingletonAsset<GameBalance>::Instance();
    return b ? static_cast<float>(b->HelicopterDelay) : 0.0f;
}

void HelicopterModel::BindView() {
    if (_view) return;
    const CityScene* city = CityScene::Instance();
    if (HelicopterView* view = city ? city->GetHelicopter() : nullptr) SetView(view);
}

framework::BaseModel* HelicopterModel::Start() {
    _game = framework::Models::Get<GameModel>();
    if (_game && _game->Flags.Has(GameFlag::HelicopterUnlocked)) {
        _delay = ConfigDelay();
        BindView();
        if (_view) _view->Hide();
    } else {
        _waitingForUnlock = true;
    }
    return ModelWithView::Start();
}

void HelicopterModel::Update(float deltaTime) {
    if (!_game || !_game->Flags.Has(GameFlag::HelicopterUnlocked)) return;
    if (_waitingForUnlock) {
        // Unlocked while playing: the first flight starts at once.
        _waitingForUnlock = false;
        BindView();
        _delay = 0.0f;
        Fly();
    } else if (_delay > 0) {
        _delay -= deltaTime;
        if (_delay <= 0) Fly();
    }
    if (_flying) Step(deltaTime);
    framework::BaseModel::Update(deltaTime);
}

void HelicopterModel::Fly() {
    if (_view) {
        // Across what the player looks at; the authored route where no camera looks.
        if (const engine::Camera* camera = GameCamera::EngineCam())
            _view->Spawn(*camera);
        else
            _view->Spawn();
        // A view without a route named its fault: wait for the next turn.
        if (!_view->IsMoving()) {
            _delay = ConfigDelay();
            return;
        }
    } else {
        _flightLeft = FLIGHT_SECONDS_WITHOUT_VIEW;
    }
    _flying = true;
    ++_flights;
    FlightStartedEvent.Raise();
}

void HelicopterModel::Step(float deltaTime) {
    // A still frame (time scale 0) is no step: it would read as "no closer" and end the flight.
    if (!(deltaTime > 0)) return;
    if (_view) {
        if (!_view->Fly(deltaTime)) Hide();
        return;
    }
    _flightLeft -= deltaTime;
    if (_flightLeft <= 0) Hide();
}

void HelicopterModel::Hide() {
    _delay = ConfigDelay();
    _flying = false;
    if (_view) _view->Hide();
    HideAction.Raise();
}

glm::vec3 HelicopterModel::FinishPosition() const { return _view ? _view->FinishPosition() : glm::vec3(0.0f); }

}  // namespace game
