#pragma once
// The bonus helicopter: it waits HelicopterDelay seconds, flies its scene view from a start point of the
// city's route to a finish point, hides, and waits again. Without a view in the scene a flight lasts
// FLIGHT_SECONDS_WITHOUT_VIEW.
#include <glm/glm.hpp>

#include "engine/Event.h"
#include "framework/model/BaseModel.h"

namespace game {

class GameModel;
class HelicopterView;

class HelicopterModel : public framework::BaseModel {
public:
    static constexpr float FLIGHT_SECONDS_WITHOUT_VIEW = 10.0f;

    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    void Hide();
    bool IsFlying() const { return _flying; }
    float Delay() const { return _delay; }
    int Flights() const { return _flights; }
    HelicopterView* View() const { return _view; }
    // Where the view is; the origin without one.
    glm::vec3 Position() const;
    // The zero vector while the helicopter is not flying.
    glm::vec3 FinishPosition() const;

    engine::Event<> HideAction;
    engine::Event<> FlightStartedEvent;

private:
    void BindView();
    void Fly();
    void Step(float deltaTime);
    float ConfigDelay() const;

    GameModel* _game = nullptr;
    HelicopterView* _view = nullptr;
    float _delay = 0.0f;
    bool _waitingForUnlock = false;
    bool _flying = false;
    float _flightLeft = 0.0f;
    int _flights = 0;
};

}  // namespace game
