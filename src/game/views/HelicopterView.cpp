/*
 * Flies a helicopter across the scene in a straight line, one flight at a time. Spawn draws the
 * two ends and hands them to Begin, which stores them, places and turns the object and shows it;
 * the camera overload first lets FlightThrough move the ends just outside the screen. Fly is then
 * called with each frame's time until it returns false, and Hide puts the view back to rest. The
 * moving flag, finish point and flight speed carry the flight between these calls.
 */
#include "game/views/HelicopterView.h"

#include <algorithm>
#include <cmath>
#include <limits>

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

// A copy takes only the authored fields: it starts at rest and without a model, so it needs its
// own SetModel. Its animator pointer is still the source's until RemapReferences runs.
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
    // A point straight above or below gives no ground direction, so the present yaw stays.
    if (d.x == 0.0f && d.z == 0.0f) return;
    // The ground-plane angle of the direction, turned a quarter so that the forward axis points along it.
    float angle = std::atan2(-d.z, d.x) * 180.0f / glm::pi<float>();
    // Towards +x the angle is 0 and the yaw 90; towards +z the angle is -90, becomes 270 and gives
    // a yaw of 360, the same as 0.
    if (angle < 0.0f) angle += 360.0f;
    transform().SetLocalEulerAngles({0.0f, angle + 90.0f, 0.0f});
}

HelicopterFlight HelicopterView::FlightThrough(const engine::Camera& camera, const glm::vec3& start,
                                               const glm::vec3& finish, float speed) {
    const glm::quat rot = camera.transform().rotation();
    const glm::vec3 right = rot * glm::vec3(1, 0, 0), up = rot * glm::vec3(0, 1, 0), forward = rot * glm::vec3(0, 0, 1);
    glm::vec3 heading = finish - start;
    heading.y = 0.0f;
    // The heading is normalised and forward.y divides below, so both must be clear of zero;
    // written as !(speed > 0), the test also turns away NaN.
    if (glm::length(heading) < 1e-6f || std::abs(forward.y) < 1e-3f || !(speed > 0)) return {};
    heading = glm::normalize(heading);
    // The point at the flight's height that the screen's centre shows.
    const glm::vec3 eye = camera.transform().position();
    // With the eye at height 10, start.y 2 and forward.y -0.5, this lies (2 - 10) / -0.5 = 16
    // units along the view.
    const glm::vec3 centre = eye + forward * ((start.y - eye.y) / forward.y);
    // Along the heading the helicopter crosses the screen's half extents at these rates.
    const float rate[2] = {std::abs(glm::dot(heading, right)), std::abs(glm::dot(heading, up))};
    const float half[2] = {camera.orthographicSize * camera.Aspect(), camera.orthographicSize};
    float inside = std::numeric_limits<float>::infinity(), outside = inside;
    for (int a = 0; a < 2; ++a) {
        // An axis the heading hardly moves along sets no limit, and dividing by its rate would
        // blow up.
        if (rate[a] < 1e-6f) continue;
        inside = std::min(inside, half[a] / rate[a]);
        outside = std::min(outside, (half[a] + BODY_RADIUS) / rate[a]);
    }
    if (!std::isfinite(outside) || !(inside > 0)) return {};
    // With orthographic size 5, aspect 1.6 and a heading along the screen's right, inside is 8 and
    // outside 9: the ends lie 9 units either side of the centre and the speed is at most 2 * 8 / 4
    // = 4.
    return {centre - heading * outside, centre + heading * outside, std::min(speed, 2.0f * inside / MIN_SECONDS_IN_VIEW)};
}

void HelicopterView::Spawn() {
    if (_startPositions.empty() || _finishPositions.empty()) {
        engine::Log::Error("HelicopterView has no start or finish positions");
        _moving = false;
        return;
    }
    const glm::vec3 start = framework::Random::RandomValue(_startPositions);
    Begin({start, framework::Random::RandomValue(_finishPositions), _speed});
}

void HelicopterView::Spawn(const engine::Camera& camera) {
    if (_startPositions.empty() || _finishPositions.empty()) {
        Spawn();
        return;
    }
    const glm::vec3 start = framework::Random::RandomValue(_startPositions);
    const glm::vec3 finish = framework::Random::RandomValue(_finishPositions);
    const HelicopterFlight across = FlightThrough(camera, start, finish, _speed);
    Begin(across.Speed > 0 ? across : HelicopterFlight{start, finish, _speed});
}

void HelicopterView::Begin(const HelicopterFlight& flight) {
    _startPosition = flight.Start;
    _finishPosition = flight.Finish;
    _flightSpeed = flight.Speed;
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
    const glm::vec3 next = position + transform().forward() * _flightSpeed * deltaTime;
    // Only a step that ends strictly closer is taken. From 0.3 units short, a step of 0.5 ends 0.2
    // past the finish and still counts; a step of 0.7 would end 0.4 past, so the view stays where
    // it is and the flight is over.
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
