#pragma once
// The bonus helicopter: it waits HelicopterDelay seconds, flies its scene view across the part of the city the
// camera shows (from off the screen to off the screen), hides, and waits again. Without a view in the scene a
// flight lasts FLIGHT_SECONDS_WITHOUT_VIEW.
#include <glm/glm.hpp>

#include "engine/Event.h"
#include "framework/view/ModelWithView.h"

namespace game {

class GameModel;
class HelicopterView;

}  // namespace game

// The view is only declared here: its members are made once, in HelicopterModel.cpp, where the view is complete.
extern template class framework::ModelWithView<game::HelicopterView>;

namespace game {

class HelicopterModel : public framework::ModelWithView<HelicopterView> {
public:
    static constexpr float FLIGHT_SECONDS_WITHOUT_VIEW = 10.0f;

    framework::BaseModel* Start() override;
    void Update(float deltaTime) override;

    void Hide();
    bool IsFlying() const { return _flying; }
    float Delay() const { return _delay; }
    int Flights() const { return _flights; }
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
    float _delay = 0.0f;
    bool _waitingForUnlock = false;
    bool _flying = false;
    float _flightLeft = 0.0f;
    int _flights = 0;
};

}  // namespace game
