#pragma once
// A point of the road network, in the city or inside a building's own network.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/pathfinding/INavigationNode.h"
#include "framework/tools/EnumTools.h"
#include "framework/view/BaseBehaviour.h"

namespace game {

class BuildingView;
class Node;
struct NodesConnection;

// What a marauder does on reaching a node.
enum class AnimationType {
    None = 0,
    Run = 1,
    Sprint = 2,
    Kick = 3,
    Jump = 4,
    BracedHang = 5,
};

class Node : public engine::Cloneable<Node, framework::BaseBehaviour>, public framework::INavigationNode<Node> {
public:
    Node() = default;
    // A copy is a new point: it gets its own graph node when linked.
    Node(const Node& other);

    int Id() const { return _id; }
    framework::GraphNode* GraphNode() const override { return _graphNode.get(); }
    framework::GraphNode* CreateGraphNode(bool onlyIfNeeded) override;
    BuildingView* ConnectedBuilding() const { return _connectedBuilding; }
    AnimationType GetAnimationType() const { return _animationType; }
    float AnimationDuration() const { return _animationDuration; }
    // Read from the scene on first use and kept: nodes do not move once used.
    glm::vec3 Position() { return _position ? *_position : ReadPosition(); }

    bool IsConnectedToBuilding() const { return _connectedBuilding != nullptr; }
    // The building node this road node joins: the authored one, else the building's road node.
    Node* GetConnectedBuildingNode() const;
    // The connections of the connected building's own network, or none.
    std::vector<NodesConnection> GetBuildingConnections() const;

    // The scene object's name.
    std::string ToString() const;

    // Scene authoring.
    void SetId(int id) { _id = id; }
    void ConnectToBuilding(BuildingView* building) { _connectedBuilding = building; }
    void SetConnectedNode(Node* node) { _connectedNode = node; }
    void SetAnimation(AnimationType type, float duration) {
        _animationType = type;
        _animationDuration = duration;
    }

    void RemapReferences(const engine::CloneMap& map) override;

private:
    glm::vec3 ReadPosition();

    int _id = 0;
    BuildingView* _connectedBuilding = nullptr;
    Node* _connectedNode = nullptr;
    AnimationType _animationType = AnimationType::None;
    float _animationDuration = 0.0f;
    std::optional<glm::vec3> _position;
    std::unique_ptr<framework::GraphNode> _graphNode;
};

}  // namespace game

template <>
struct framework::EnumMembers<game::AnimationType> {
    using E = game::AnimationType;
    static constexpr std::array<EnumMember<E>, 6> list{{{E::None, "None"},
                                                        {E::Run, "Run"},
                                                        {E::Sprint, "Sprint"},
                                                        {E::Kick, "Kick"},
                                                        {E::Jump, "Jump"},
                                                        {E::BracedHang, "BracedHang"}}};
};
