#include "game/units/MovementComponent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/Log.h"
#include "framework/model/Models.h"
#include "game/buildings/BuildingModel.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/roads/Node.h"
#include "game/roads/NodesContainer.h"
#include "game/roads/PathFinding.h"
#include "game/numbers/BitCast.h"
#include "game/numbers/RepeatedSum.h"
#include "game/units/UnitModel.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingView.h"
#include "game/views/UnitView.h"

namespace game {

MovementComponent::MovementComponent(UnitModel* unit) : BaseComponentT<UnitModel>(unit) {}

inline void MovementComponent::PlayNodeAnimation(Node* node) {
    // Most nodes play nothing: they cost one test, with no call.
    const AnimationType type = node->GetAnimationType();
    if (type == AnimationType::Jump || type == AnimationType::BracedHang || type == AnimationType::Kick)
        PlayNodeAnimation(node, type);
}

void MovementComponent::Start() {
    _buildings = framework::Models::Get<BuildingsContainer>();
    _view = TypedModel()->View();
    _pathFinding = PathFinding::Instance();
}

PathFinding* MovementComponent::Paths() {
    if (!_pathFinding) _pathFinding = PathFinding::Instance();
    return _pathFinding;
}

BuildingsContainer* MovementComponent::Buildings() {
    if (!_buildings) _buildings = framework::Models::Get<BuildingsContainer>();
    return _buildings;
}

bool MovementComponent::MoveFromToBuilding(int from, int to) {
    BuildingsContainer* buildings = Buildings();
    PathFinding* paths = Paths();
    BuildingModel* target = buildings ? buildings->GetBuilding(to) : nullptr;
    BuildingModel* origin = buildings ? buildings->GetBuilding(from) : nullptr;
    Node* start = origin ? origin->GetSpawnNode() : nullptr;
    if (!paths || !start) return StartMovement({}, target);
    Node* destination = target ? target->GetNode() : paths->GetRandomNode(start, nullptr);
    return StartMovement(paths->GetPath(start, destination), target);
}

bool MovementComponent::MoveFromNodeIdToBuilding(int from, int to, int buildingId) {
    PathFinding* paths = Paths();
    BuildingsContainer* buildings = Buildings();
    if (!paths) return StartMovement({}, nullptr);
    std::optional<NodesConnection> connection = paths->GetNodeId(from, to);
    BuildingModel* target = buildingId > 0 && buildings ? buildings->GetBuilding(buildingId) : nullptr;
    Node* destination = target ? target->GetNode() : nullptr;
    if (!connection && target && target->View() && target->View()->Asset()) {
        if (const NodesContainer* own = target->View()->Asset()->GetNodesContainer()) {
            for (const NodesConnection& c : own->Connections()) {
                if (!c.From || !c.To) continue;
                const int a = c.From->Id(), b = c.To->Id();
                if ((a == from && b == to) || (a == to && b == from)) {
                    connection = c;
                    break;
                }
            }
        }
    }
    if (!connection) return RestartFromBase(from, to, buildingId);
    Node* start = connection->From->Id() == from ? connection->From : connection->To;
    if (!target) {
        // No building to go to: walk this road to its other end, then wander on.
        Node* other = start == connection->From ? connection->To : connection->From;
        return StartMovement(paths->GetPath(start, other), nullptr);
    }
    return StartMovement(paths->GetPath(start, destination), target);
}

bool MovementComponent::MoveFromToNodesId(int from, int to) {
    PathFinding* paths = Paths();
    if (!paths) return StartMovement({}, nullptr);
    const std::optional<NodesConnection> connection = paths->GetNodeId(from, to);
    if (!connection) return RestartFromBase(from, to, -1);
    // The road's stored direction decides where the unit goes.
    return StartMovement(paths->GetPath(connection->From, connection->To), nullptr);
}

bool MovementComponent::RestartFromBase(int from, int to, int buildingId) {
    BuildingsContainer* buildings = Buildings();
    BuildingModel* base = buildings ? buildings->GetBuilding(0) : nullptr;
    Node* spawn = base ? base->GetSpawnNode() : nullptr;
    engine::Log::Warning("No road joins nodes {} and {}: the marauder starts again from the base", from, to);
    UnitModel* unit = TypedModel();
    const glm::vec3 before = unit->StoredPosition();
    unit->PlaceAtNode(spawn);
    if (MoveFromToBuilding(0, buildingId > 0 ? buildingId : -1)) return true;
    unit->SetPosition(before);
    return false;
}

bool MovementComponent::StartMovement(const std::vector<Node*>& path) { return StartMovement(path, _building); }

bool MovementComponent::StartMovement(const std::vector<Node*>& path, BuildingModel* building) {
    if (path.empty()) {
        engine::Log::Error("Empty path");
        if (_currentNodesPath.empty() && !_stopped) {
            _stopped = true;
            StoppedEvent.Raise();
        }
        return false;
    }
    _stopped = false;
    Clear();
    _view = TypedModel()->View();
    _building = building;
    // The first node is reached at once: the path is kept without it.
    _currentNodesPath.assign(path.begin() + 1, path.end());
    _previewNode = path.front();
    _destNode = path.back();
    PlayNodeAnimation(path.front());
    HeadOn(path.front());
    TypedModel()->Flags().Set(building ? UnitFlag::Running : UnitFlag::Walking);
    // Wanderers start a walk at every node: a raise with no one listening is skipped.
    if (StartedEvent.HasSubscribers()) StartedEvent.Raise();
    return true;
}

void MovementComponent::ProcessNextNode(bool removeFirstNode) {
    Node* reached = nullptr;
    if (removeFirstNode && !_currentNodesPath.empty()) {
        reached = _currentNodesPath.front();
        PlayNodeAnimation(reached);
        if (_currentNodesPath.size() > 1) _previewNode = reached;
        _currentNodesPath.erase(_currentNodesPath.begin());
    }
    HeadOn(reached);
}

void MovementComponent::HeadOn(Node* reached) {
    if (_currentNodesPath.empty()) {
        if (_building) {
            Finish();
            return;
        }
        // Wandering: on to a neighbour, not straight back where it came from.
        Node* here = reached ? reached : _nextNode;
        PathFinding* paths = Paths();
        // The cached path is copied into the walker's own list, whose storage is kept: no allocation a node.
        if (paths && here) StartMovement(paths->WanderFrom(here, _previewNode), nullptr);
        else StartMovement({}, nullptr);
        return;
    }
    UnitModel* unit = TypedModel();
    _nextNode = _currentNodesPath.front();
    _nextNodePos = _nextNode->Position();
    const glm::vec3 offset = _nextNodePos - unit->StoredPosition();
    _nextNodeSqrDist = glm::dot(offset, offset);
    // Standing on the node already: no direction, and the next step counts it as reached.
    _nextNodeDir = _nextNodeSqrDist > 0 ? offset / std::sqrt(_nextNodeSqrDist) : glm::vec3(0.0f);
    if (_view) _view->UpdateViewDirection(_nextNodeDir);
    unit->SaveNodes(_previewNode ? _previewNode->Id() : _nextNode->Id(), _nextNode->Id());
}

void MovementComponent::PlayNodeAnimation(Node* node, AnimationType type) {
    UnitModel* unit = TypedModel();
    auto play = [&](UnitFlag flag) {
        // Without a view (headless tools) the flag is set here, as the view would.
        if (_view)
            _view->PlayAnimation(type);
        else
            unit->Flags().Set(flag);
    };
    switch (type) {
    case AnimationType::Jump:
    case AnimationType::BracedHang:
        play(type == AnimationType::Jump ? UnitFlag::Jump : UnitFlag::BracedHang);
        _speed *= 0.5f;
        _unitMoveDelay = node->AnimationDuration();
        _destructionDelay = DESTRUCTION_DELAY;
        break;
    case AnimationType::Kick: {
        BuildingAsset* asset = _building && _building->View() ? _building->View()->Asset() : nullptr;
        // Only the first marauder at a building's kick node kicks; later ones run through.
        if (asset && !asset->HasAnimationNode(node)) {
            asset->AddAnimationNode(node);
            play(UnitFlag::Kick);
            _unitMoveDelay = node->AnimationDuration();
            _speed *= 0.5f;
        }
        _destructionDelay = DESTRUCTION_DELAY;
        break;
    }
    default: break;
    }
}

void MovementComponent::Finish() {
    TypedModel()->Flags().Clear(UnitFlag::Walking);
    Node* destination = _destNode;
    BuildingModel* building = _building;
    // Cleared before the report, so whoever handles the arrival sees a unit at rest.
    Clear();
    FinishedEvent.Raise(destination, building);
}

void MovementComponent::Clear() {
    _destNode = nullptr;
    _nextNode = nullptr;
    _previewNode = nullptr;
    _currentNodesPath.clear();
}

void MovementComponent::UpdateUnitMove(float deltaTime) {
    if (_unitMoveDelay > 0) _unitMoveDelay -= deltaTime;
}

void MovementComponent::UpdateDestruction(float deltaTime) {
    if (_destructionDelay <= 0) return;
    _destructionDelay -= deltaTime;
    if (_destructionDelay <= 0 && _building) _building->ActivateNextDestruction();
}

void MovementComponent::Update(float deltaTime) {
    UpdateUnitMove(deltaTime);
    UpdateDestruction(deltaTime);
    // A unit with no speed yet reaches nothing: comparing equal distances would count the node as reached.
    if (!IsMoving() || _speed <= 0) return;
    UnitModel* unit = TypedModel();
    const glm::vec3 candidate = unit->StoredPosition() + _nextNodeDir * (_speed * deltaTime);
    const glm::vec3 left = candidate - _nextNodePos;
    const float remaining = glm::dot(left, left);
    if (remaining < _nextNodeSqrDist) {
        _nextNodeSqrDist = remaining;
        unit->SetPosition(candidate);
    } else {
        // Reached: stay put this frame and head for the next node from here, never snapping onto it.
        ProcessNextNode(true);
    }
}

}  // namespace game

namespace game {

namespace {

// The whole steps that surely lie before the node, each of them coming closer, so that the position can
// advance over them per coordinate in closed form. The single-precision grid moves each coordinate by its
// step rounded to the grid, so a real step s differs from the nominal one m by e, under a grid unit u per
// coordinate, and is at most the longest step l long. From p, with a = m.(node - p) / |m| ahead along m and
// r = |node - p|, the exact squared distance falls by 2 s.(node - p) - |s|^2 >= 2|m|a - 2ur - l^2, and the
// computed one (five roundings) is within 5 ulp of it, under 10 * 2^-24 r^2 for the pair. Every step here
// starts with a >= 2l (one longest step kept to spare), and r <= a + 4|m| (the sideways drift is under u a
// step over at most 4000 steps, u <= |m| / 1024). At a = 2l the fall is over 2.9|m|^2 and the rounding
// under 1e-4 |m|^2; at r = 4000|m| they are over 7900 and under 10 |m|^2; their difference is concave in a,
// so each step comes closer. Roads long against the step, or steps small against the grid,
// take no closed form (0).
// The count (a - l) / l = a|m| / (|m| l) - 1 is taken from below in single precision, without a root:
// |m| l = |m|^2 + 2u|m| <= |m|^2 (1 + 2^-9), and every rounding of a|m| (at most 8 ulp of the sum of the
// products' sizes) and of |m|^2, the product and the quotient (a few ulp each) is far inside the margin of
// 2^-16 on top.
long long StepsSurelyBeforeNode(const glm::vec3& position, const glm::vec3& node, const glm::vec3& move,
                                float sqrDist) {
    const float lengthSqr = glm::dot(move, move);
    if (!(lengthSqr > 0) || sqrDist > lengthSqr * 16e6f) return 0;
    float largest = 0;
    for (int i = 0; i < 3; ++i) largest = std::max({largest, std::fabs(position[i]), std::fabs(node[i])});
    // The grid unit of the largest value the steps meet, 2^(exponent - 23), read from the bits of a value at
    // least largest + |m| + 1 (|m| <= |m|^2 + 1), itself at least 2.
    const double scale = static_cast<double>(largest) + static_cast<double>(lengthSqr) + 2.0;
    if (!(scale < std::numeric_limits<double>::infinity())) return 0;
    constexpr std::uint64_t EXPONENT = 0x7ffULL << 52;
    const double unit = BitCast<double>((BitCast<std::uint64_t>(scale) & EXPONENT) - (23ULL << 52));
    // |m| >= 1024 u, with |m|^2 taken from below.
    if (unit * unit * (1024.0 * 1024.0) > static_cast<double>(lengthSqr) * (1.0 - 0x1p-16)) return 0;
    const glm::vec3 terms = (node - position) * move;
    const float along = terms.x + terms.y + terms.z;
    const float slack = (std::fabs(terms.x) + std::fabs(terms.y) + std::fabs(terms.z)) * 0x1p-20f;
    constexpr float MARGIN = 1.0f + 0x1p-9f + 0x1p-16f;
    const float steps = (along - slack) / (lengthSqr * MARGIN) - 1.0f;
    return steps >= 1 ? static_cast<long long>(steps) : 0;
}

}  // namespace

long long MovementComponent::Ahead(long long steps, float deltaTime, glm::vec3& position, float& sqrDist) const {
    // The same single-precision operations as Update, in the same order, on local copies.
    const glm::vec3 move = _nextNodeDir * (_speed * deltaTime);
    const glm::vec3 node = _nextNodePos;
    glm::vec3 at = position;
    float dist = sqrDist;
    long long done = 0;
    const long long far = std::min(steps, StepsSurelyBeforeNode(at, node, move, dist));
    if (far > 0) {
        // Steps that surely come closer need no distance check: a few are added as they are, more in closed
        // form per coordinate.
        glm::vec3 ahead = at;
        if (far <= repeated::SHORT_RUN)
            for (long long k = 0; k < far; ++k) ahead = ahead + move;
        else
            // A coordinate that does not move settles after one addition (a zero's sign): no call.
            for (int i = 0; i < 3; ++i) ahead[i] = move[i] == 0 ? at[i] + move[i] : repeated::Sum(at[i], move[i], far);
        const glm::vec3 left = ahead - node;
        const float remaining = glm::dot(left, left);
        if (remaining < dist) {
            at = ahead;
            dist = remaining;
            done = far;
        }
    }
    while (done < steps) {
        const glm::vec3 candidate = at + move;
        const glm::vec3 left = candidate - node;
        const float remaining = glm::dot(left, left);
        if (!(remaining < dist)) break;
        dist = remaining;
        at = candidate;
        ++done;
    }
    position = at;
    sqrDist = dist;
    return done;
}

MovementComponent::QuietRun MovementComponent::PlanQuietly(long long limit, float deltaTime) const {
    QuietRun run;
    if (limit <= 0 || _unitMoveDelay > 0 || _destructionDelay > 0) return run;
    run.steps = limit;
    if (!IsMoving() || _speed <= 0) return run;
    run.position = TypedModel()->StoredPosition();
    run.sqrDist = _nextNodeSqrDist;
    run.steps = Ahead(limit, deltaTime, run.position, run.sqrDist);
    return run;
}

void MovementComponent::TakeQuietRun(const QuietRun& run) {
    if (run.steps <= 0 || !IsMoving() || _speed <= 0) return;
    _nextNodeSqrDist = run.sqrDist;
    TypedModel()->SetPosition(run.position);
}

long long MovementComponent::MoveQuietly(long long steps, float deltaTime) {
    if (steps <= 0 || _unitMoveDelay > 0 || _destructionDelay > 0) return 0;
    // Standing with no countdown: every step changes nothing.
    if (!IsMoving() || _speed <= 0) return steps;
    UnitModel* unit = TypedModel();
    glm::vec3 position = unit->StoredPosition();
    float sqrDist = _nextNodeSqrDist;
    const long long done = Ahead(steps, deltaTime, position, sqrDist);
    if (done > 0) {
        _nextNodeSqrDist = sqrDist;
        unit->SetPosition(position);
    }
    return done;
}

}  // namespace game
