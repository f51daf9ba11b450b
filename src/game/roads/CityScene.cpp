/*
 * Turns a JSON city layout into a scene of buildings, road graph, tiles and a helicopter. Loading
 * parses the text, a reader checks the whole document and collects its faults, and objects are
 * created only if there were none. The build step therefore looks up ids without checks of its
 * own, relying on what the reader has proved about them. Buildings and their nodes are made first,
 * then the road nodes that point at them, then the road connections. One static instance holds the
 * finished city, and while it is set further load or build calls return it unchanged.
 */
#include "game/roads/CityScene.h"

#include <cmath>
#include <limits>
#include <set>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/Animator.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/Resources.h"
#include "framework/tools/GameLayers.h"
#include "game/input/ModelSelectionCollider.h"
#include "game/roads/PathFinding.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingParts.h"
#include "game/views/BuildingView.h"
#include "game/views/HelicopterView.h"
#include "game/views/MaterialComponents.h"

namespace game {
namespace {

// Upper limit for the "entrances" array of a building; the error text prints the same constant, so
// the two cannot drift apart.
constexpr std::size_t MAX_ENTRANCES = 3;

// Reads values at JSON paths and collects "file: path: reason" lines.
class LayoutReader {
public:
    // Keeps a reference to the caller's error list, which has to outlive the reader.
    LayoutReader(std::string_view file, std::vector<std::string>& errors) : _file(file), _errors(errors) {}

    // An empty path means the document itself and prints as "/". A fault in the id of the fifth
    // road node gives the path "/nodes/4/id".
    void Fail(const std::string& path, const std::string& reason) {
        _errors.push_back(fmt::format("{}: {}: {}", _file, path.empty() ? "/" : path, reason));
    }

    // Returns a pointer into the document, valid only while that document lives, or null when the
    // key is absent. Absence is an error only for a required key. A member that is present with
    // the JSON value null is still returned, so it then fails the type check of whoever reads it.
    const engine::Json* Member(const engine::Json& object, const std::string& path, const char* key, bool required) {
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Fail(path, fmt::format("missing member \"{}\"", key));
            return nullptr;
        }
        return &*it;
    }

    // An optional array may be absent, but once present it must have the right type, or an error
    // is recorded. Callers get null in both cases and simply skip the loop; the recorded error is
    // what makes the whole read fail.
    const engine::Json* Array(const engine::Json& object, const std::string& path, const char* key, bool required) {
        const engine::Json* j = Member(object, path, key, required);
        if (j && !j->is_array()) {
            Fail(path + "/" + key, "must be an array");
            return nullptr;
        }
        return j;
    }

    const engine::Json* Object(const engine::Json& object, const std::string& path, const char* key, bool required) {
        const engine::Json* j = Member(object, path, key, required);
        if (j && !j->is_object()) {
            Fail(path + "/" + key, "must be an object");
            return nullptr;
        }
        return j;
    }

    // Both limits are inclusive. With min 0, as used for building ids, -1 is refused with a
    // message that names the range 0 to 2147483647.
    std::optional<int> Int(const engine::Json& j, const std::string& path, int min = INT32_MIN, int max = INT32_MAX) {
        if (!j.is_number_integer()) {
            Fail(path, "must be a whole number");
            return std::nullopt;
        }
        // Unsigned above the signed range reads as negative: compare it as what it is.
        if (j.is_number_unsigned() && j.get<unsigned long long>() > static_cast<unsigned long long>(max)) {
            Fail(path, fmt::format("must be a whole number from {} to {}", min, max));
            return std::nullopt;
        }
        const auto v = j.get<long long>();
        // The comparison is made in 64 bits, before the narrowing cast. 3000000000 is therefore
        // refused rather than wrapped to a negative int.
        if (v < min || v > max) {
            Fail(path, fmt::format("must be a whole number from {} to {}", min, max));
            return std::nullopt;
        }
        return static_cast<int>(v);
    }

    std::optional<float> Number(const engine::Json& j, const std::string& path, bool notNegative = false) {
        if (!j.is_number() || !std::isfinite(j.get<double>())) {
            Fail(path, "must be a number");
            return std::nullopt;
        }
        const double v = j.get<double>();
        // The range is checked while the value is still a double, because a value too large for
        // float has no defined conversion. 1e39 is refused here, as the largest float is about
        // 3.4e38.
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max())) {
            Fail(path, fmt::format("{} is out of single-precision range", v));
            return std::nullopt;
        }
        if (notNegative && v < 0) {
            Fail(path, "must not be negative");
            return std::nullopt;
        }
        return static_cast<float>(v);
    }

    // Coordinates are read in order and reading stops at the first bad one, so one point reports
    // at most one error. Its path carries the index: a bad y in a node's position ends in
    // "/position/1".
    std::optional<glm::vec3> Point(const engine::Json& j, const std::string& path) {
        if (!j.is_array() || j.size() != 3) {
            Fail(path, "must be a point [x, y, z]");
            return std::nullopt;
        }
        glm::vec3 p;
        for (int i = 0; i < 3; ++i) {
            auto v = Number(j[static_cast<std::size_t>(i)], fmt::format("{}/{}", path, i));
            if (!v) return std::nullopt;
            p[i] = *v;
        }
        return p;
    }

    // A member's name, or its number.
    template <class E>
    std::optional<E> Enum(const engine::Json& j, const std::string& path, const char* what) {
        // A string that names no member does not return here; it falls through to the error below,
        // just like a number that is not defined or a value of another type.
        if (j.is_string()) {
            if (auto e = framework::EnumTools::Parse<E>(j.get<std::string>())) return e;
        } else if (j.is_number_integer()) {
            const auto raw = j.get<long long>();
            // The range test must come before the cast to int. Otherwise 4294967297 would wrap to
            // 1 and could pass as the member numbered 1.
            if (raw >= INT32_MIN && raw <= INT32_MAX && framework::EnumTools::IsDefined<E>(static_cast<int>(raw)))
                return static_cast<E>(raw);
        }
        // The message lists the accepted names, taken from the same member list that describes the
        // enum, so a new member shows up without a change here.
        std::string names;
        for (const auto& m : framework::EnumMembers<E>::list) names += (names.empty() ? "" : ", ") + std::string(m.name);
        Fail(path, fmt::format("unknown {} {} (one of: {})", what, j.dump(), names));
        return std::nullopt;
    }

    // [a, b] with two whole numbers.
    std::optional<std::pair<int, int>> Pair(const engine::Json& j, const std::string& path) {
        if (!j.is_array() || j.size() != 2) {
            Fail(path, "must be a pair of node ids [from, to]");
            return std::nullopt;
        }
        // Both ends are read before either is tested, so a pair with two bad ids reports both at
        // once.
        auto a = Int(j[0], path + "/0");
        auto b = Int(j[1], path + "/1");
        if (!a || !b) return std::nullopt;
        // A connection from a node to itself is refused here, for roads and for connections inside
        // a building alike.
        if (*a == *b) {
            Fail(path, fmt::format("joins node {} to itself", *a));
            return std::nullopt;
        }
        return std::make_pair(*a, *b);
    }

    // Reads one node and goes on after a bad member, so that one pass reports all of its faults.
    // Optional members that are absent leave the defaults of NodeData. "building" and
    // "connectedNode" are read only for road nodes; on a building's own node they are ignored
    // without an error.
    std::optional<CityData::NodeData> NodeAt(const engine::Json& j, const std::string& path, bool roadNode) {
        if (!j.is_object()) {
            Fail(path, "must be an object");
            return std::nullopt;
        }
        CityData::NodeData n;
        bool ok = true;
        if (auto* id = Member(j, path, "id", true)) {
            auto v = Int(*id, path + "/id");
            ok = ok && v;
            if (v) n.Id = *v;
        } else {
            ok = false;
        }
        if (auto* p = Member(j, path, "position", true)) {
            auto v = Point(*p, path + "/position");
            ok = ok && v;
            if (v) n.Position = *v;
        } else {
            ok = false;
        }
        if (auto* a = Member(j, path, "animation", false)) {
            auto v = Enum<AnimationType>(*a, path + "/animation", "animation");
            ok = ok && v;
            if (v) n.Animation = *v;
        }
        if (auto* d = Member(j, path, "duration", false)) {
            auto v = Number(*d, path + "/duration", true);
            ok = ok && v;
            if (v) n.Duration = *v;
        }
        if (roadNode) {
            if (auto* b = Member(j, path, "building", false)) {
                // Only the form of the id is checked here. Whether such a building exists is
                // checked in Read, after the buildings have been read.
                auto v = Int(*b, path + "/building", 0);
                ok = ok && v;
                n.Building = v;
            }
            if (auto* c = Member(j, path, "connectedNode", false)) {
                auto v = Int(*c, path + "/connectedNode");
                ok = ok && v;
                n.ConnectedNode = v;
                // The connected node is later looked up among the nodes of the building named
                // here, so without a building there would be nothing to check it against.
                if (v && !n.Building) {
                    Fail(path + "/connectedNode", "needs \"building\" on the same node");
                    ok = false;
                }
            }
        }
        // A node with any bad member is dropped whole, so callers never receive one that is half
        // filled.
        return ok ? std::optional(n) : std::nullopt;
    }

private:
    std::string _file;
    std::vector<std::string>& _errors;
};

}  // namespace

std::optional<CityData> CityData::Read(const engine::Json& json, std::string_view file, std::vector<std::string>& errors) {
    // The caller's list may already hold messages, so success is judged by whether it grew, not by
    // whether it is empty.
    const std::size_t errorsBefore = errors.size();
    LayoutReader r(file, errors);
    if (!json.is_object()) {
        r.Fail("", "the city must be a JSON object");
        return std::nullopt;
    }
    CityData data;
    // Where each id was defined, for messages about repeats.
    std::map<int, std::string> nodePaths;
    // Filled only for buildings that passed every check, so that later checks do not report
    // follow-up errors about a building already refused.
    std::map<int, std::set<int>> assetNodes;  // building id -> its node ids

    // Road nodes and building nodes share one id space, because the scene keeps them all in one
    // map, where a repeat would replace the earlier node. emplace keeps the first path, so the
    // message can point to it. A repeated node is still stored, but the recorded error makes Read
    // return nothing.
    auto defineNode = [&](const NodeData& n, const std::string& path) {
        auto [it, added] = nodePaths.emplace(n.Id, path);
        if (!added) r.Fail(path + "/id", fmt::format("node id {} is already used at {}", n.Id, it->second));
    };

    if (auto* nodes = r.Array(json, "", "nodes", true)) {
        for (std::size_t i = 0; i < nodes->size(); ++i) {
            const std::string path = fmt::format("/nodes/{}", i);
            if (auto n = r.NodeAt((*nodes)[i], path, true)) {
                defineNode(*n, path);
                data.Nodes.push_back(*n);
            }
        }
    }

    std::map<int, std::string> buildingPaths;
    if (auto* buildings = r.Array(json, "", "buildings", true)) {
        for (std::size_t i = 0; i < buildings->size(); ++i) {
            const std::string path = fmt::format("/buildings/{}", i);
            const auto& j = (*buildings)[i];
            if (!j.is_object()) {
                r.Fail(path, "must be an object");
                continue;
            }
            BuildingData b;
            bool ok = true;
            if (auto* id = r.Member(j, path, "id", true)) {
                auto v = r.Int(*id, path + "/id", 0);
                ok = ok && v;
                if (v) {
                    b.Id = *v;
                    // The id is registered even if other members of this building turn out bad.
                    // Road nodes that refer to it then do not also get a "there is no building"
                    // message.
                    auto [it, added] = buildingPaths.emplace(b.Id, path);
                    if (!added) {
                        r.Fail(path + "/id", fmt::format("building id {} is already used at {}", b.Id, it->second));
                        ok = false;
                    }
                }
            } else {
                ok = false;
            }
            if (auto* t = r.Member(j, path, "type", true)) {
                auto v = r.Enum<BuildingType>(*t, path + "/type", "building type");
                if (v && *v == BuildingType::None) {
                    // None is a member of the enum, so Enum accepts it; it has to be refused
                    // separately. Clearing v makes the building fail like any other bad type.
                    r.Fail(path + "/type", "a building needs a type other than None");
                    v.reset();
                }
                ok = ok && v;
                if (v) b.Type = *v;
            } else {
                ok = false;
            }
            if (auto* p = r.Member(j, path, "position", true)) {
                auto v = r.Point(*p, path + "/position");
                ok = ok && v;
                if (v) b.Position = *v;
            } else {
                ok = false;
            }
            if (auto* rot = r.Member(j, path, "rotation", false)) {
                auto v = r.Number(*rot, path + "/rotation");
                ok = ok && v;
                if (v) b.Rotation = *v;
            }
            const std::string apath = path + "/asset";
            const engine::Json* asset = r.Object(j, path, "asset", true);
            if (!asset) {
                ok = false;
            } else {
                AssetData& a = b.Asset;
                // The ids of this asset's nodes. The road node, the entrances and the connections
                // are all checked against this set, so the nodes must be read before them.
                std::set<int> own;
                if (auto* nodes = r.Array(*asset, apath, "nodes", true)) {
                    for (std::size_t k = 0; k < nodes->size(); ++k) {
                        const std::string npath = fmt::format("{}/nodes/{}", apath, k);
                        if (auto n = r.NodeAt((*nodes)[k], npath, false)) {
                            defineNode(*n, npath);
                            own.insert(n->Id);
                            a.Nodes.push_back(*n);
                        } else {
                            ok = false;
                        }
                    }
                } else {
                    ok = false;
                }
                // Reads an id that has to belong to this building. When Int has already failed, v
                // is empty and passes through without a second message.
                auto ownNode = [&](const engine::Json& idJson, const std::string& ipath) -> std::optional<int> {
                    auto v = r.Int(idJson, ipath);
                    if (v && !own.count(*v)) {
                        r.Fail(ipath, fmt::format("node {} is not one of this building's nodes", *v));
                        return std::nullopt;
                    }
                    return v;
                };
                if (auto* rn = r.Member(*asset, apath, "roadNode", true)) {
                    auto v = ownNode(*rn, apath + "/roadNode");
                    ok = ok && v;
                    if (v) a.RoadNode = *v;
                } else {
                    ok = false;
                }
                if (auto* en = r.Array(*asset, apath, "entrances", true)) {
                    // A wrong number of entrances does not end the reading: with four of them, the
                    // count is reported and each id is still checked.
                    if (en->empty() || en->size() > MAX_ENTRANCES) {
                        r.Fail(apath + "/entrances", fmt::format("needs one to {} entrance nodes", MAX_ENTRANCES));
                        ok = false;
                    }
                    for (std::size_t k = 0; k < en->size(); ++k) {
                        auto v = ownNode((*en)[k], fmt::format("{}/entrances/{}", apath, k));
                        ok = ok && v;
                        if (v) a.Entrances.push_back(*v);
                    }
                } else {
                    ok = false;
                }
                if (auto* vo = r.Member(*asset, apath, "viewOffset", false)) {
                    auto v = r.Number(*vo, apath + "/viewOffset");
                    ok = ok && v;
                    if (v) a.ViewOffset = *v;
                }
                if (auto* ds = r.Member(*asset, apath, "destructionStages", true)) {
                    auto v = r.Int(*ds, apath + "/destructionStages", 0,
                                   CityData::AssetData::MAX_DESTRUCTION_STAGES);
                    ok = ok && v;
                    if (v) a.DestructionStages = *v;
                } else {
                    ok = false;
                }
                if (auto* cs = r.Array(*asset, apath, "connections", true)) {
                    for (std::size_t k = 0; k < cs->size(); ++k) {
                        const std::string cpath = fmt::format("{}/connections/{}", apath, k);
                        auto pair = r.Pair((*cs)[k], cpath);
                        // The message names the node that does not belong. For [5, 9] in a
                        // building that owns only 5 it names 9; if neither belongs, it names the
                        // first.
                        if (pair && (!own.count(pair->first) || !own.count(pair->second))) {
                            r.Fail(cpath, fmt::format("joins a node that is not one of this building's nodes ({})",
                                                      own.count(pair->first) ? pair->second : pair->first));
                            pair.reset();
                        }
                        ok = ok && pair;
                        if (pair) a.Connections.push_back(*pair);
                    }
                } else {
                    ok = false;
                }
                if (ok) assetNodes[b.Id] = own;
            }
            // Only complete buildings go on to the checks between buildings and roads below.
            if (ok) data.Buildings.push_back(b);
        }
    }

    // The base is building 0 and the only one of its type.
    bool hasBase = false;
    for (std::size_t i = 0; i < data.Buildings.size(); ++i) {
        const auto& b = data.Buildings[i];
        const std::string path = buildingPaths.count(b.Id) ? buildingPaths[b.Id] : "/buildings";
        if (b.Id == 0) {
            hasBase = true;
            if (b.Type != BuildingType::MarauderBase) r.Fail(path + "/type", "building 0 is the marauder base: its type must be MarauderBase");
        } else if (b.Type == BuildingType::MarauderBase) {
            r.Fail(path + "/type", "only building 0 can be the marauder base");
        }
    }
    // Building 0 may be missing from the accepted list because of another fault that was already
    // reported. Only when its id was never seen is the base reported as absent.
    if (!hasBase && !buildingPaths.count(0)) r.Fail("/buildings", "there is no building with id 0 (the marauder base)");

    // Road nodes that lead into buildings.
    std::set<int> ledInto;
    // Road nodes only, unlike nodePaths, which holds building nodes too. The difference lets the
    // check of the roads tell a node of the wrong kind from an unknown one.
    std::set<int> roadNodeIds;
    for (std::size_t i = 0; i < data.Nodes.size(); ++i) {
        const auto& n = data.Nodes[i];
        roadNodeIds.insert(n.Id);
        if (!n.Building) continue;
        const std::string path = nodePaths[n.Id];
        if (!buildingPaths.count(*n.Building)) {
            r.Fail(path + "/building", fmt::format("there is no building with id {}", *n.Building));
            continue;
        }
        // Marked before the connected node is checked: a wrong connected node is its own error and
        // should not also make the building count as unreachable.
        ledInto.insert(*n.Building);
        // Skipped for a building that was refused, since its node set was not kept and every
        // connected node would look foreign.
        if (n.ConnectedNode && assetNodes.count(*n.Building) && !assetNodes[*n.Building].count(*n.ConnectedNode))
            r.Fail(path + "/connectedNode",
                   fmt::format("node {} is not one of building {}'s nodes", *n.ConnectedNode, *n.Building));
    }
    // Each accepted building needs at least one road node whose "building" names it; several may
    // lead into the same one.
    for (const auto& b : data.Buildings)
        if (!ledInto.count(b.Id))
            r.Fail(buildingPaths[b.Id], fmt::format("no road node leads into building {} (set \"building\": {} on one)", b.Id, b.Id));

    if (auto* roads = r.Array(json, "", "roads", true)) {
        for (std::size_t i = 0; i < roads->size(); ++i) {
            const std::string path = fmt::format("/roads/{}", i);
            auto pair = r.Pair((*roads)[i], path);
            if (!pair) continue;
            bool ok = true;
            // Both ends are checked even if the first fails. A road may join road nodes only; the
            // links inside a building come from its asset's "connections".
            for (int id : {pair->first, pair->second})
                if (!roadNodeIds.count(id)) {
                    r.Fail(path, nodePaths.count(id) ? fmt::format("node {} belongs to a building; roads join road nodes", id)
                                                     : fmt::format("there is no road node with id {}", id));
                    ok = false;
                }
            if (ok) data.Roads.push_back(*pair);
        }
    }

    if (auto* tiles = r.Array(json, "", "tiles", false)) {
        for (std::size_t i = 0; i < tiles->size(); ++i) {
            const std::string path = fmt::format("/tiles/{}", i);
            const auto& j = (*tiles)[i];
            if (!j.is_object()) {
                r.Fail(path, "must be an object");
                continue;
            }
            TileData t;
            bool ok = true;
            if (auto* ty = r.Member(j, path, "type", true)) {
                auto v = r.Enum<Road::Type>(*ty, path + "/type", "tile type");
                ok = ok && v;
                if (v) t.Type = *v;
            } else {
                ok = false;
            }
            if (auto* an = r.Member(j, path, "angle", false)) {
                auto v = r.Int(*an, path + "/angle");
                ok = ok && v;
                if (v) t.Angle = *v;
            }
            if (auto* p = r.Member(j, path, "position", true)) {
                auto v = r.Point(*p, path + "/position");
                ok = ok && v;
                if (v) t.Position = *v;
            } else {
                ok = false;
            }
            if (ok) data.Tiles.push_back(t);
        }
    }

    // No local flag is kept for the camera and the helicopter: a bad value stays at its default,
    // and its error makes the final check refuse the whole city.
    if (auto* cam = r.Object(json, "", "cameraBounds", false)) {
        if (auto* mn = r.Member(*cam, "/cameraBounds", "min", true))
            if (auto v = r.Point(*mn, "/cameraBounds/min")) data.Camera.Min = *v;
        if (auto* mx = r.Member(*cam, "/cameraBounds", "max", true))
            if (auto v = r.Point(*mx, "/cameraBounds/max")) data.Camera.Max = *v;
    }

    // The object is optional. Without it the route keeps its defaults, and the scene still creates
    // its helicopter from them.
    if (auto* heli = r.Object(json, "", "helicopter", false)) {
        if (auto* sp = r.Member(*heli, "/helicopter", "speed", true))
            if (auto v = r.Number(*sp, "/helicopter/speed", true)) data.Helicopter.Speed = *v;
        for (const char* key : {"startPositions", "finishPositions"}) {
            // Wrapping the key in a string_view compares the text; comparing the plain pointers
            // would compare addresses.
            auto& out = std::string_view(key) == "startPositions" ? data.Helicopter.StartPositions
                                                                 : data.Helicopter.FinishPositions;
            if (auto* list = r.Array(*heli, "/helicopter", key, true))
                for (std::size_t i = 0; i < list->size(); ++i)
                    if (auto v = r.Point((*list)[i], fmt::format("/helicopter/{}/{}", key, i))) out.push_back(*v);
        }
    }

    // All or nothing: a single error anywhere refuses the city, so the data handed on has every
    // reference resolved.
    if (errors.size() != errorsBefore) return std::nullopt;
    return data;
}

// Clears the instance only if it is this object. The destruction of another CityScene, such as a
// copy, must not unregister the live city.
CityScene::~CityScene() {
    if (_instance == this) _instance = nullptr;
}

// Unregisters the city as soon as it is destroyed as a component. The destructor repeats the test
// for the case that this was not called; after this call it finds nothing to clear.
void CityScene::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

// An existing city is returned before the file is even read, so file and parent have no effect
// then. Null means that the file could not be read, parsed or accepted, and the reason is in the
// log.
CityScene* CityScene::Load(engine::Transform* parent, std::string_view file) {
    if (_instance) return _instance;
    auto text = engine::Resources::LoadText(file);
    if (!text) {
        engine::Log::Error("{}: the city is not built: the file cannot be read", file);
        return nullptr;
    }
    engine::Json json;
    std::string error;
    if (!engine::ParseJson(*text, json, error)) {
        engine::Log::Error("{}: not valid JSON: {}", file, error);
        engine::Log::Error("{}: the city is not built", file);
        return nullptr;
    }
    return Build(json, file, parent);
}

CityScene* CityScene::Build(const engine::Json& json, std::string_view file, engine::Transform* parent) {
    // Tested again because Build can also be called directly with a parsed document.
    if (_instance) return _instance;
    std::vector<std::string> errors;
    auto data = CityData::Read(json, file, errors);
    if (!data) {
        for (const auto& e : errors) engine::Log::Error(e);
        engine::Log::Error("{}: the city is not built: {} error(s)", file, errors.size());
        return nullptr;
    }
    // Objects are created only after the data has been accepted, so a refused layout leaves
    // nothing behind in the scene.
    engine::GameObject* root = engine::GameObject::Create("City", parent);
    auto* city = root->AddComponent<CityScene>();
    city->BuildFrom(*data);
    // Set only after the build has finished, so code that runs during BuildFrom does not find the
    // city through the instance yet.
    _instance = city;
    return city;
}

// Expects data that Read accepted. The lookups with at() throw on an unknown id, and Read has
// already ruled those out.
void CityScene::BuildFrom(const CityData& data) {
    _cameraBounds = data.Camera;
    _helicopterRoute = data.Helicopter;

    // Makes a node and registers it by id. Buildings and roads both use it, so a later step can
    // find any node made so far in _nodes.
    auto makeNode = [this](const CityData::NodeData& n, engine::Transform* parent) {
        engine::GameObject* o = engine::GameObject::Create(fmt::format("Node {}", n.Id), parent);
        o->transform().SetPosition(n.Position);
        auto* node = o->AddComponent<Node>();
        node->SetId(n.Id);
        node->SetAnimation(n.Animation, n.Duration);
        _nodes[n.Id] = node;
        return node;
    };

    engine::GameObject* buildingsRoot = engine::GameObject::Create("Buildings", &transform());
    // Needed only during the build, to give road nodes their building by id.
    std::map<int, BuildingView*> byId;
    for (const auto& b : data.Buildings) {
        engine::GameObject* o = engine::GameObject::Create(
            fmt::format("Building {} {}", b.Id, framework::EnumTools::Name(b.Type)), &buildingsRoot->transform());
        o->transform().SetPosition(b.Position);
        o->transform().SetLocalEulerAngles({0.0f, b.Rotation, 0.0f});
        auto* view = o->AddComponent<BuildingView>();
        view->SetId(b.Id);
        view->SetType(b.Type);
        engine::GameObject* assetObject = engine::GameObject::Create("Asset", &o->transform());
        auto* asset = assetObject->AddComponent<BuildingAsset>();
        auto* container = assetObject->AddComponent<NodesContainer>();
        asset->SetType(b.Type);
        asset->SetViewOffset(b.Asset.ViewOffset);
        asset->SetNodesContainer(container);
        // All nodes of the asset must exist before the road node, entrances and connections below
        // look them up.
        for (const auto& n : b.Asset.Nodes) makeNode(n, &assetObject->transform());
        asset->SetRoadNode(_nodes.at(b.Asset.RoadNode));
        std::vector<Node*> entrances;
        for (int id : b.Asset.Entrances) entrances.push_back(_nodes.at(id));
        asset->SetEntranceNodes(std::move(entrances));
        for (const auto& [from, to] : b.Asset.Connections) container->AddConnection(_nodes.at(from), _nodes.at(to));
        view->SetAsset(asset);
        BuildingPartsSettings parts;
        parts.DestructionStages = b.Asset.DestructionStages;
        BuildingParts::Build(*view, parts);
        _buildings.push_back(view);
        byId[b.Id] = view;
    }

    engine::GameObject* roadsRoot = engine::GameObject::Create("Roads", &transform());
    _pathFinding = roadsRoot->AddComponent<PathFinding>();
    // Runs after the buildings, because a road node may refer to a building and to one of that
    // building's nodes.
    for (const auto& n : data.Nodes) {
        Node* node = makeNode(n, &roadsRoot->transform());
        if (n.Building) node->ConnectToBuilding(byId.at(*n.Building));
        if (n.ConnectedNode) node->SetConnectedNode(_nodes.at(*n.ConnectedNode));
    }
    // A separate pass after the loop, since a road may join a node to one that comes later in the
    // list.
    for (const auto& [from, to] : data.Roads) _pathFinding->AddConnection(_nodes.at(from), _nodes.at(to));

    engine::GameObject* tilesRoot = engine::GameObject::Create("Tiles", &transform());
    for (const auto& t : data.Tiles) {
        engine::GameObject* o = engine::GameObject::Create("Road", &tilesRoot->transform());
        o->transform().SetPosition(t.Position);
        // One child object for each road type, in the order of the enum's member list; the road
        // receives them all and is then set to the type of this tile.
        std::vector<engine::GameObject*> looks;
        for (const auto& m : framework::EnumMembers<Road::Type>::list)
            looks.push_back(engine::GameObject::Create(std::string(m.name), &o->transform()));
        auto* road = o->AddComponent<Road>();
        road->SetTypeObjects(std::move(looks));
        road->Set(t.Type, t.Angle);
        road->Validate();
        _roads.push_back(road);
    }

    // Comes after all nodes, connections and tiles have been made, so a view is not initialised in
    // a half-built city.
    for (auto* view : _buildings) view->Init();
    // Some facades have their windows lit, some not, drawn anew at every launch.
    auto* windows = engine::GameObject::Create("Windows", &transform())->AddComponent<MaterialWindows>();
    windows->_tag = BuildingParts::WINDOWS_TAG;
    windows->_threshold = WINDOWS_LIT;
    BuildHelicopter();
}

// Uses the route stored by BuildFrom, so that has to be set first.
void CityScene::BuildHelicopter() {
    engine::GameObject* o = engine::GameObject::Create("Helicopter", &transform());
    auto* view = o->AddComponent<HelicopterView>();
    view->_startPositions = _helicopterRoute.StartPositions;
    view->_finishPositions = _helicopterRoute.FinishPositions;
    view->_speed = _helicopterRoute.Speed;
    auto* animator = o->AddComponent<engine::Animator>();
    animator->AddState("Idle", 1.0f);
    animator->AddState("Pulse", 1.0f);
    // The trigger names are the constants of HelicopterView, so the view and this animator refer
    // to the same triggers.
    animator->AddTriggerTransition(HelicopterView::IDLE_TRIGGER, "Idle");
    animator->AddTriggerTransition(HelicopterView::PULSE_TRIGGER, "Pulse");
    view->_animator = animator;
    // Tappable around its body.
    engine::GameObject* selection = engine::GameObject::Create("Selection", &o->transform());
    selection->SetLayer(framework::GameLayers::MODEL_SELECTION);
    selection->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), HELICOPTER_SIZE);
    selection->AddComponent<ModelSelectionCollider>();
    // Switched off once it is fully set up; the city starts with the helicopter hidden.
    o->SetActive(false);
    _helicopter = view;
}

// A linear search over the views; null when no building has the id.
BuildingView* CityScene::GetBuilding(int id) const {
    for (auto* b : _buildings)
        if (b->ID() == id) return b;
    return nullptr;
}

// Finds road nodes and building nodes alike, since both are in the one map; null for an unknown
// id.
Node* CityScene::GetNode(int id) const {
    auto it = _nodes.find(id);
    return it == _nodes.end() ? nullptr : it->second;
}

// Passes each stored object pointer by reference, so the map can replace it in place. The node ids
// stay as keys. A new pointer member of this class has to be added here, or a copied city would
// keep pointing into the one it was copied from.
void CityScene::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_pathFinding);
    map.Remap(_helicopter);
    for (auto*& b : _buildings) map.Remap(b);
    for (auto& [id, n] : _nodes) map.Remap(n);
    for (auto*& r : _roads) map.Remap(r);
}

}  // namespace game
