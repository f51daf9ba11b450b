#include "game/views/BuildingAsset.h"

#include <algorithm>

#include "game/catchup/CatchUp.h"
#include "game/roads/Node.h"
#include "game/roads/NodesContainer.h"
#include "game/views/Destruction.h"
#include "game/views/GameVfx.h"

namespace game {

void BuildingAsset::Init() {
    // Once per launch: the city builds the views and the buildings bind them later, each calling Init;
    // a second collection would put shown stages back to the start.
    if (_initialized) return;
    _initialized = true;
    CheckAsset();
    _destructionContainer = gameObject().GetComponentsInChildren<DestructionContainer>(false);
    _maxDestructionLevel = static_cast<int>(_destructionContainer.size());
    _currentDestructionLevel = 0;
    for (DestructionContainer* stage : _destructionContainer) stage->Init();
    _destructionInc = gameObject().GetComponentsInChildren<DestructionIncremental>(true);
    for (DestructionIncremental* inc : _destructionInc) {
        inc->SetMaxLevel(_maxDestructionLevel);
        // A counter outside the stages is initialised here: it shows its first number only.
        inc->Init();
    }
}

void BuildingAsset::CheckAsset() {
    if (!_nodesContainer) _nodesContainer = gameObject().GetComponentInChildren<NodesContainer>(true);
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
    if (_currentDestructionLevel >= _maxDestructionLevel) return;
    // Time away is not watched: its stages take their final look, with no smoke, shards or fly-ins.
    if (CatchUp::Running()) {
        SkipDestruction();
        return;
    }
    _destructionContainer[static_cast<std::size_t>(_currentDestructionLevel)]->Activate();
    for (DestructionIncremental* inc : _destructionInc) inc->Activate();
    ++_currentDestructionLevel;
}

void BuildingAsset::SkipDestruction() {
    if (_currentDestructionLevel >= _maxDestructionLevel) return;
    _destructionContainer[static_cast<std::size_t>(_currentDestructionLevel)]->Skip();
    ++_currentDestructionLevel;
    CountSkippedStages();
}

void BuildingAsset::SkipAllDestruction() {
    for (DestructionContainer* stage : _destructionContainer) stage->Skip();
    _currentDestructionLevel = _maxDestructionLevel;
    CountSkippedStages();
}

void BuildingAsset::CountSkippedStages() {
    // A counter shows the stages reached however they came: skipped ones count at once, without waiting.
    for (DestructionIncremental* inc : _destructionInc)
        while (inc->CurrentLevel() < _currentDestructionLevel && inc->CurrentLevel() < inc->_maxLevel) inc->Run();
}

void BuildingAsset::RemapReferences(const engine::CloneMap& map) {
    for (auto*& n : _entranceNodes) map.Remap(n);
    for (auto*& n : _animationNodes) map.Remap(n);
    map.Remap(_roadNode);
    map.Remap(_nodesContainer);
    map.Remap(_upgradeVfx);
    map.Remap(_celebrationVfx);
    map.Remap(_facade);
    for (auto*& c : _destructionContainer) map.Remap(c);
    for (auto*& c : _destructionInc) map.Remap(c);
}

}  // namespace game
