#include "game/views/HelicopterView.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

#include "engine/Log.h"
#include "framework/model/Models.h"
#include "framework/tools/Random.h"
#include "game/input/ModelSelectionCollider.h"
#include "game/input/SceneInteractionModel.h"

namespace game {

namespace {
float SquaredDistance(const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = a - b;
    return glm::dot(d, d);
}
}  // namespace

HelicopterView::HelicopterView(const HelicopterView& other)
    : Cloneable(other),
      _startPositions(other._startPositions),
      _finishPositions(other._finishPositions),
      _speed(other._speed),
      _animator(other._animator) {}

void HelicopterView::SetModel(framework::BaseModel* model) {
    _model = model;
    for (ModelSelectionCollider* c : gameObject().GetComponentsInChildren<ModelSelectionCollider>(true)) c->SetModel(model);
    if (auto* interaction = framework::Models::Get<SceneInteractionModel>()) interaction->SetHelicopter(model);
}

void HelicopterView::FaceTowards(const glm::vec3& point) {
    const glm::vec3 d = point - transform().position();
    if (d.x == 0.0f && d.z == 0.0f) return;
    // The ground-plane angle of the direction, turned a quarter so that the forward axis points along it.
    float angle = std::atan2(-d.z, d.x) * 180.0f / glm::pi<float>();
    if (angle < 0.0f) angle += 360.0f;
    transform().SetLocalEulerAngles({0.0f, angle + 90.0f, 0.0f});
}

void HelicopterView::Spawn() {
    if (_startPositions.empty() || _finishPositions.empty()) {
        engine::Log::Error("HelicopterView has no start or finish positions");
        _moving = false;
        return;
    }
    _startPosition = framework::Random::RandomValue(_startPositions);
    _finishPosition = framework::Random::RandomValue(_finishPositions);
    transform().SetPosition(_startPosition);
    // Turned before the first step: along its old heading the first step could lead away from the finish
    // and end the flight at once.
    FaceTowards(_finishPosition);
    _moving = true;
    gameObject().SetActive(true);
    if (_animator) _animator->SetTrigger(PULSE_TRIGGER);
}

bool HelicopterView::Fly(float deltaTime) {
    if (!_moving) return false;
    const glm::vec3 position = transform().position();
    const glm::vec3 next = position + transform().forward() * _speed * deltaTime;
    if (SquaredDistance(next, _finishPosition) < SquaredDistance(position, _finishPosition)) {
        transform().SetPosition(next);
        FaceTowards(_finishPosition);
        return true;
    }
    _moving = false;
    return false;
}

void HelicopterView::Hide() {
    if (_animator) _animator->SetTrigger(IDLE_TRIGGER);
    _finishPosition = glm::vec3(0.0f);
    _moving = false;
    gameObject().SetActive(false);
}

void HelicopterView::RemapReferences(const engine::CloneMap& map) { map.Remap(_animator); }

}  // namespace game
