#pragma once
// The bonus helicopter in the scene: it appears off the screen, flies straight across what the camera shows
// (along the heading of a drawn start and finish of its route) and is hidden again off the screen. Its model times the flights and drives each step;
// a tap on it reaches the model through the selection collider under the view.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Animator.h"
#include "engine/Camera.h"
#include "framework/view/BaseBehaviour.h"

namespace game {

// A straight flight at one height and speed.
struct HelicopterFlight {
    glm::vec3 Start{0.0f};
    glm::vec3 Finish{0.0f};
    float Speed = 0.0f;
};

class HelicopterView : public engine::Cloneable<HelicopterView, framework::BaseView>, public framework::IWithModel {
public:
    static constexpr const char* IDLE_TRIGGER = "idle";
    static constexpr const char* PULSE_TRIGGER = "pulse";
    // Seconds the helicopter stays on the screen at least: a crossing shorter than that at the authored speed
    // is flown slower, so a player who sees it has time to tap it.
    static constexpr float MIN_SECONDS_IN_VIEW = 4.0f;
    // World units the body and rotor reach from the helicopter's centre: it starts and ends this far past the
    // screen's edge.
    static constexpr float BODY_RADIUS = 1.0f;

    // The flight through the middle of what the camera shows, at the start's height along the heading from start
    // to finish: it enters and leaves BODY_RADIUS past the screen's edges, at speed or slower (see
    // MIN_SECONDS_IN_VIEW). None (speed 0) for a heading straight along the view or a camera looking level.
    static HelicopterFlight FlightThrough(const engine::Camera& camera, const glm::vec3& start, const glm::vec3& finish,
                                          float speed);

    // Authored with the scene.
    std::vector<glm::vec3> _startPositions;
    std::vector<glm::vec3> _finishPositions;
    float _speed = 1.0f;
    engine::Animator* _animator = nullptr;

    HelicopterView() = default;
    HelicopterView(const HelicopterView& other);

    // Binds the model: the selection colliders under the view stand for it, and taps on them open its offer.
    void SetModel(framework::BaseModel* model) override;
    framework::BaseModel* Model() const { return _model; }

    // Flight start: a drawn start and finish, placed at the start facing the finish, shown, pulsing.
    void Spawn();
    // The same draw, flown across what the camera shows (the authored points where no such flight exists).
    void Spawn(const engine::Camera& camera);
    // World units per second of the flight under way.
    float FlightSpeed() const { return _flightSpeed; }
    // One step along the view's forward; false once the next step would not come closer to the finish:
    // the flight is over and the model hides the helicopter.
    bool Fly(float deltaTime);
    // Back to rest (trigger "idle", no finish) and hidden.
    void Hide();

    glm::vec3 StartPosition() const { return _startPosition; }
    // The zero vector while not flying.
    glm::vec3 FinishPosition() const { return _finishPosition; }
    // Kept apart from the finish point: a finish at the world origin is still a flight.
    bool IsMoving() const { return _moving; }
    // Yaw so that the view's forward points from its position towards the point on the ground plane.
    void FaceTowards(const glm::vec3& point);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Begin(const HelicopterFlight& flight);

    framework::BaseModel* _model = nullptr;
    float _flightSpeed = 0.0f;
    glm::vec3 _startPosition{0.0f};
    glm::vec3 _finishPosition{0.0f};
    bool _moving = false;
};

}  // namespace game
