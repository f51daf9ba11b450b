#pragma once
// The building's 3D part: its road node, entrance nodes, own node network, destruction stages and upgrade effect.
#include <vector>

#include <glm/glm.hpp>

#include "framework/view/BaseBehaviour.h"
#include "game/buildings/BuildingType.h"

namespace engine {
class MeshRenderer;
}

namespace game {

class DestructionContainer;
class DestructionIncremental;
class GameVfx;
class Node;
class NodesContainer;

class BuildingAsset : public engine::Cloneable<BuildingAsset, framework::BaseBehaviour> {
public:
    BuildingAsset() = default;

    void Init();

    // Hands out the entrance nodes in turn: 0, 1, 2, 0, 1 ...
    Node* GetNode();
    // Kick nodes already used by a marauder of this building.
    bool HasAnimationNode(const Node* node) const;
    void AddAnimationNode(Node* node);
    // The next stage animates (and the stage counters tick); past the last stage nothing happens.
    void ActivateNextDestruction();
    // The next stage takes its final look at once, and the stage counters show it at once. While a catch-up
    // runs an activation is such a skip.
    void SkipDestruction();
    void SkipAllDestruction();
    // Authoring: takes the first node network under the asset when none is set.
    void CheckAsset();

    BuildingType Type() const { return _type; }
    Node* RoadNode() const { return _roadNode; }
    NodesContainer* GetNodesContainer() const { return _nodesContainer; }
    const std::vector<Node*>& EntranceNodes() const { return _entranceNodes; }
    int MaxDestructionLevel() const { return _maxDestructionLevel; }
    int CurrentDestructionLevel() const { return _currentDestructionLevel; }
    const std::vector<DestructionContainer*>& DestructionStages() const { return _destructionContainer; }
    GameVfx* UpgradeVfx() const { return _upgradeVfx; }
    GameVfx* CelebrationVfx() const { return _celebrationVfx; }
    // The renderer whose material values the windows' darkening changes.
    engine::MeshRenderer* Facade() const { return _facade; }
    glm::vec3 ViewOffset() const { return {_viewOffset, 0.0f, _viewOffset}; }

    // Scene authoring.
    void SetType(BuildingType type) { _type = type; }
    void SetRoadNode(Node* node) { _roadNode = node; }
    void SetEntranceNodes(std::vector<Node*> nodes) { _entranceNodes = std::move(nodes); }
    void SetNodesContainer(NodesContainer* container) { _nodesContainer = container; }
    void SetViewOffset(float offset) { _viewOffset = offset; }
    void SetUpgradeVfx(GameVfx* vfx) { _upgradeVfx = vfx; }
    void SetCelebrationVfx(GameVfx* vfx) { _celebrationVfx = vfx; }
    void SetFacade(engine::MeshRenderer* facade) { _facade = facade; }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    void CountSkippedStages();

    BuildingType _type = BuildingType::None;
    std::vector<Node*> _entranceNodes;
    Node* _roadNode = nullptr;
    float _viewOffset = -1.0f;
    GameVfx* _upgradeVfx = nullptr;
    GameVfx* _celebrationVfx = nullptr;
    engine::MeshRenderer* _facade = nullptr;
    NodesContainer* _nodesContainer = nullptr;
    std::vector<DestructionContainer*> _destructionContainer;
    std::vector<DestructionIncremental*> _destructionInc;
    int _currentEntranceNode = 0;
    int _maxDestructionLevel = 0;
    int _currentDestructionLevel = 0;
    std::vector<Node*> _animationNodes;
    bool _initialized = false;
};

}  // namespace game
