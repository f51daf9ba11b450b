#pragma once
// The bonus helicopter's timing: it waits HelicopterDelay seconds, flies across the city, hides, waits again.
// The scene view (drawn later) moves it and calls Hide at the end of its route; until a view is bound a
// flight lasts FLIGHT_SECONDS_WITHOUT_VIEW.
#include "engine/Event.h"
#include "framework/model/BaseModel.h"

namespace game {

class GameModel;

class HelicopterModel : public framework::BaseModel {
public:
    static constexpr float FLIGHT_SECONDS_WITHOUT_VIEW = 10.0f;

    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    void Hide();
    bool IsFlying() const { return _flying; }
    float Delay() const { return _delay; }
    int Flights() const { return _flights; }
    // A bound view moves the helicopter and ends flights itself.
    void SetViewBound(bool bound) { _viewBound = bound; }

    engine::Event<> HideAction;
    engine::Event<> FlightStartedEvent;

private:
    void Fly();
    float ConfigDelay() const;

    GameModel* _game = nullptr;
    float _delay = 0.0f;
    float _flightLeft = 0.0f;
    bool _flying = false;
    bool _unlockedSeen = false;
    bool _viewBound = false;
    int _flights = 0;
};

}  // namespace game
