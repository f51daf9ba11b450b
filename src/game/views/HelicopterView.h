#pragma once
// The bonus helicopter in the scene: it appears at one of its start points, flies straight to one of its
// finish points at its speed and is hidden again. Its model times the flights and drives each step;
// a tap on it reaches the model through the selection collider under the view.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Animator.h"
#include "framework/view/BaseBehaviour.h"

namespace game {

class HelicopterView : public engine::Cloneable<HelicopterView, framework::BaseView>, public framework::IWithModel {
public:
    static constexpr const char* IDLE_TRIGGER = "idle";
    static constexpr const char* PULSE_TRIGGER = "pulse";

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
    framework::BaseModel* _model = nullptr;
    glm::vec3 _startPosition{0.0f};
    glm::vec3 _finishPosition{0.0f};
    bool _moving = false;
};

}  // namespace game
