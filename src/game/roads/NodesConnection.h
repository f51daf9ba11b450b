#pragma once
// A road between two nodes; walkable both ways, the stored order matters only to wandering.
namespace game {

class Node;

struct NodesConnection {
    Node* From = nullptr;
    Node* To = nullptr;

    bool IsConnectingNodes(const Node* a, const Node* b) const {
        return (From == a && To == b) || (From == b && To == a);
    }
    // Both ways in the graph, at the straight distance in whole hundredths of a world unit.
    void LinkNodes() const;
    static int Cost(Node& a, Node& b);
};

}  // namespace game
