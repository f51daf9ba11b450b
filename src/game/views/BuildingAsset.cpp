#include "game/views/BuildingAsset.h"

#include <algorithm>

#include "game/roads/Node.h"
#include "game/roads/NodesContainer.h"

namespace game {

void BuildingAsset::Init() {
    if (!_nodesContainer) _nodesContainer = gameObject().GetComponentInChildren<NodesContainer>(true);
    _currentDestructionLevel = 0;
}

Node* BuildingAsset::GetNode() {
    if (_entranceNodes.empty()) return nullptr;
    if (_currentEntranceNode < 0 || _currentEntranceNode >= static_cast<int>(_entranceNodes.size()))
        _currentEntranceNode = 0;
    return _entranceNodes[static_cast<std::size_t>(_currentEntranceNode++)];
}

bool BuildingAsset::HasAnimationNode(const Node* node) const {
    return std::find(_animationNodes.begin(), _animationNodes.end(), node) != _animationNodes.end();
}

void BuildingAsset::AddAnimationNode(Node* node) {
    if (node && !HasAnimationNode(node)) _animationNodes.push_back(node);
}

void BuildingAsset::ActivateNextDestruction() {
    if (_currentDestructionLevel < _maxDestructionLevel) ++_currentDestructionLevel;
}

void BuildingAsset::RemapReferences(const engine::CloneMap& map) {
    for (auto*& n : _entranceNodes) map.Remap(n);
    for (auto*& n : _animationNodes) map.Remap(n);
    map.Remap(_roadNode);
    map.Remap(_nodesContainer);
}

}  // namespace game
