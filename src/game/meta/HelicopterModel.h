#pragma once
// The bonus helicopter: it waits HelicopterDelay seconds, flies from a start point of the city's route to a
// finish point, hides, and waits again. The model moves it; the scene view (drawn later) only follows
// Position and Yaw. Without a route in the city a flight lasts FLIGHT_SECONDS_WITHOUT_ROUTE.
#include <glm/glm.hpp>

#include "engine/Event.h"
#include "framework/model/BaseModel.h"

namespace game {

class GameModel;

class HelicopterModel : public framework::BaseModel {
public:
    static constexpr float FLIGHT_SECONDS_WITHOUT_ROUTE = 10.0f;

    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    void Hide();
    bool IsFlying() const { return _flying; }
    float Delay() const { return _delay; }
    int Flights() const { return _flights; }
    const glm::vec3& Position() const { return _position; }
    const glm::vec3& StartPosition() const { return _start; }
    // The zero vector while the helicopter is not flying.
    const glm::vec3& FinishPosition() const { return _finish; }
    // Degrees about the vertical axis: the direction's angle on the ground plane + 90.
    float Yaw() const { return _yaw; }

    engine::Event<> HideAction;
    engine::Event<> FlightStartedEvent;

private:
    void Spawn();
    void Step(float deltaTime);
    void FaceFinish();
    float ConfigDelay() const;

    GameModel* _game = nullptr;
    float _delay = 0.0f;
    bool _waitingForUnlock = false;
    bool _flying = false;
    bool _hasRoute = false;
    float _flightLeft = 0.0f;
    float _speed = 1.0f;
    glm::vec3 _position{0.0f};
    glm::vec3 _start{0.0f};
    glm::vec3 _finish{0.0f};
    glm::vec3 _forward{0.0f, 0.0f, 1.0f};
    float _yaw = 0.0f;
    int _flights = 0;
};

}  // namespace game
