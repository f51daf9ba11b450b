#pragma once
// The city scene from assets/city.json: road nodes and roads, road tiles, the base and the
// buildings with their assets, the camera bounds and the helicopter's route.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/JsonFwd.h"
#include "framework/view/BaseBehaviour.h"
#include "game/buildings/BuildingType.h"
#include "game/roads/Node.h"
#include "game/roads/Road.h"

namespace game {

class BuildingView;
class HelicopterView;
class PathFinding;

// Camera-position bounds on the ground; a component of 0 means no bound on that side.
struct CameraBounds {
    glm::vec3 Min{0.0f};
    glm::vec3 Max{0.0f};
};

struct HelicopterRoute {
    std::vector<glm::vec3> StartPositions;
    std::vector<glm::vec3> FinishPositions;
    // World units per second.
    float Speed = 1.0f;
};

// The file as read and checked, before any scene object exists.
struct CityData {
    struct NodeData {
        int Id = 0;
        glm::vec3 Position{0.0f};
        AnimationType Animation = AnimationType::None;
        float Duration = 0.0f;
        // Road nodes only: the building this node leads into, and optionally which of its nodes.
        std::optional<int> Building;
        std::optional<int> ConnectedNode;
    };
    struct AssetData {
        int RoadNode = 0;
        std::vector<int> Entrances;
        float ViewOffset = -1.0f;
        int DestructionStages = 0;
        // Each stage is a set of scene objects: more would only cost memory and load time.
        static constexpr int MAX_DESTRUCTION_STAGES = 16;
        std::vector<NodeData> Nodes;
        std::vector<std::pair<int, int>> Connections;
    };
    struct BuildingData {
        int Id = 0;
        BuildingType Type = BuildingType::None;
        glm::vec3 Position{0.0f};
        float Rotation = 0.0f;
        AssetData Asset;
    };
    struct TileData {
        Road::Type Type = Road::Type::Straight;
        int Angle = 0;
        glm::vec3 Position{0.0f};
    };

    std::vector<NodeData> Nodes;
    std::vector<std::pair<int, int>> Roads;
    std::vector<TileData> Tiles;
    std::vector<BuildingData> Buildings;
    CameraBounds Camera;
    HelicopterRoute Helicopter;

    // Every fault found, each as "file: JSON path: reason"; nothing is read partly.
    static std::optional<CityData> Read(const engine::Json& json, std::string_view file,
                                        std::vector<std::string>& errors);
};

class CityScene : public engine::Cloneable<CityScene, framework::BaseBehaviour> {
public:
    static constexpr std::string_view FILE_NAME = "city.json";

    CityScene() = default;
    ~CityScene() override;

    // Reads the file from the assets and builds the scene under parent; once only: a second call
    // returns the city already built. None, with every fault logged, for a missing or bad file.
    static CityScene* Load(engine::Transform* parent, std::string_view file = FILE_NAME);
    // The same from a parsed document (file names the source in messages).
    static CityScene* Build(const engine::Json& json, std::string_view file, engine::Transform* parent);
    static CityScene* Instance() { return _instance; }
    static void Reset() { _instance = nullptr; }

    PathFinding* GetPathFinding() const { return _pathFinding; }
    // In file order.
    const std::vector<BuildingView*>& Buildings() const { return _buildings; }
    BuildingView* GetBuilding(int id) const;
    // Every node of the city and of the buildings, by id.
    const std::map<int, Node*>& Nodes() const { return _nodes; }
    Node* GetNode(int id) const;
    const std::vector<Road*>& Roads() const { return _roads; }
    const CameraBounds& GetCameraBounds() const { return _cameraBounds; }
    const HelicopterRoute& GetHelicopterRoute() const { return _helicopterRoute; }
    // The helicopter on its route, hidden until its model sends it off.
    HelicopterView* GetHelicopter() const { return _helicopter; }

    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnDestroy() override;

private:
    // The helicopter's tappable box, in world units.
    static inline const glm::vec3 HELICOPTER_SIZE{0.8f, 0.4f, 0.8f};
    // The share of facades with their windows lit.
    static constexpr float WINDOWS_LIT = 0.5f;

    void BuildFrom(const CityData& data);
    void BuildHelicopter();

    PathFinding* _pathFinding = nullptr;
    std::vector<BuildingView*> _buildings;
    std::map<int, Node*> _nodes;
    std::vector<Road*> _roads;
    CameraBounds _cameraBounds;
    HelicopterRoute _helicopterRoute;
    HelicopterView* _helicopter = nullptr;
    static inline CityScene* _instance = nullptr;
};

}  // namespace game
