#pragma once
// Walks a marauder along a road path node by node: kicks, jumps and hangs on animated nodes, stands still
// for them, and triggers the target building's next destruction step half a second later.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "framework/model/BaseModel.h"

namespace game {

class BuildingModel;
class BuildingsContainer;
class Node;
enum class AnimationType;
class PathFinding;
class UnitModel;
class UnitView;

class MovementComponent : public framework::BaseComponentT<UnitModel> {
public:
    static constexpr float DESTRUCTION_DELAY = 0.5f;

    explicit MovementComponent(UnitModel* unit);

    bool IsMoving() const { return !_currentNodesPath.empty() && _unitMoveDelay <= 0; }
    // The last movement could not start and there is no path left: the unit stands for good.
    bool IsStopped() const { return _stopped; }

    void Start() override;
    void Update(float deltaTime) override;
    void UpdateUnitMove(float deltaTime);
    void UpdateDestruction(float deltaTime);
    // Takes up to steps Update(deltaTime) calls at once while they only move the unit along its road: it stops
    // before a step that reaches a node, or while a stand-still or destruction countdown runs. Returns the
    // steps taken; the unit ends exactly where that many single steps leave it.
    long long MoveQuietly(long long steps, float deltaTime);
    // What MoveQuietly(limit, deltaTime) would do, without moving: the steps and where they leave the unit.
    struct QuietRun {
        long long steps = 0;
        glm::vec3 position{0.0f};
        float sqrDist = 0.0f;
    };
    QuietRun PlanQuietly(long long limit, float deltaTime) const;
    // Takes a planned run whole (the unit has not moved since it was planned).
    void TakeQuietRun(const QuietRun& run);

    void SetSpeed(float value) { _speed = value; }
    float Speed() const { return _speed; }

    // Each returns whether a movement started; on false nothing changes.
    bool MoveFromToBuilding(int from, int to);
    bool MoveFromNodeIdToBuilding(int from, int to, int buildingId);
    bool MoveFromToNodesId(int from, int to);
    bool StartMovement(const std::vector<Node*>& path);
    void Clear();

    BuildingModel* Building() const { return _building; }
    Node* NextNode() const { return _nextNode; }
    // The way to the next node, the one the view faces.
    const glm::vec3& NextNodeDirection() const { return _nextNodeDir; }
    Node* PreviewNode() const { return _previewNode; }
    Node* DestNode() const { return _destNode; }
    const std::vector<Node*>& CurrentPath() const { return _currentNodesPath; }
    float UnitMoveDelay() const { return _unitMoveDelay; }
    float DestructionDelay() const { return _destructionDelay; }

    engine::Event<> StartedEvent;
    engine::Event<Node*, BuildingModel*> FinishedEvent;
    // A movement could not start and the unit has no path left.
    engine::Event<> StoppedEvent;

private:
    long long Ahead(long long steps, float deltaTime, glm::vec3& position, float& sqrDist) const;
    bool StartMovement(const std::vector<Node*>& path, BuildingModel* building);
    void ProcessNextNode(bool removeFirstNode);
    // On along the rest of the path from the node just reached (null: none).
    void HeadOn(Node* reached);
    void PlayNodeAnimation(Node* node);
    void PlayNodeAnimation(Node* node, AnimationType type);
    void Finish();
    PathFinding* Paths();
    BuildingsContainer* Buildings();
    // The restart when stored node ids no longer name a road: from the base, towards the building if it exists.
    bool RestartFromBase(int from, int to, int buildingId);

    BuildingsContainer* _buildings = nullptr;
    BuildingModel* _building = nullptr;
    // The unit's view, taken at start and again whenever a movement starts (views come from a pool).
    UnitView* _view = nullptr;
    float _speed = 0.0f;
    PathFinding* _pathFinding = nullptr;
    std::vector<Node*> _currentNodesPath;
    Node* _destNode = nullptr;
    Node* _nextNode = nullptr;
    Node* _previewNode = nullptr;
    glm::vec3 _nextNodePos{0.0f};
    glm::vec3 _nextNodeDir{0.0f};
    float _nextNodeSqrDist = 0.0f;
    float _destructionDelay = 0.0f;
    float _unitMoveDelay = 0.0f;
    bool _stopped = false;
};

}  // namespace game
