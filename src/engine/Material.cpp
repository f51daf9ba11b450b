/*
 * Turns property names into small integer ids, stores values under them and resolves what a
 * renderer shows: its own override first, then the shared material, then zero. Materials and
 * override blocks read through the same lookup and conversion helpers, so a missing or mismatched
 * property reads alike in both. It also builds box meshes and keeps a registry of living
 * renderers. The id table and the registry are shared by the whole process.
 */
#include "engine/Material.h"

#include <unordered_map>

namespace engine {
namespace {

struct Ids {
    std::unordered_map<std::string, int> byName;
    // Place 0 holds the empty name, so the first real id is 1 and an unknown id has a name to
    // return.
    std::vector<std::string> names{""};
};

Ids& I() {
    static Ids ids;
    return ids;
}

// Numbers convert between int and float as the shader sees them; a colour is no number and the reverse.
float AsFloat(const PropertyValue& v) {
    if (auto* f = std::get_if<float>(&v)) return *f;
    if (auto* i = std::get_if<int>(&v)) return static_cast<float>(*i);
    return 0.0f;
}

Color AsColor(const PropertyValue& v) {
    if (auto* c = std::get_if<Color>(&v)) return *c;
    return Color(0.0f);
}

template <class Map>
const PropertyValue* Lookup(const Map& map, int id) {
    auto it = map.find(id);
    return it == map.end() ? nullptr : &it->second;
}

}  // namespace

int Shader::PropertyToID(std::string_view name) {
    auto& ids = I();
    auto it = ids.byName.find(std::string(name));
    if (it != ids.byName.end()) return it->second;
    const int id = static_cast<int>(ids.names.size());
    ids.names.emplace_back(name);
    ids.byName.emplace(std::string(name), id);
    return id;
}

const std::string& Shader::PropertyName(int id) {
    const auto& names = I().names;
    return id > 0 && id < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(id)] : names[0];
}

// Numbering starts at 1 again, so an id kept from before can then stand for another name.
void Shader::Reset() { I() = Ids{}; }

int Material::GetInt(int id) const {
    const auto* v = Lookup(_values, id);
    // The fraction is cut toward zero: a stored 2.7 reads as 2 and -2.7 as -2.
    return v ? static_cast<int>(AsFloat(*v)) : 0;
}
float Material::GetFloat(int id) const {
    const auto* v = Lookup(_values, id);
    return v ? AsFloat(*v) : 0.0f;
}
Color Material::GetColor(int id) const {
    const auto* v = Lookup(_values, id);
    return v ? AsColor(*v) : Color(0.0f);
}

int MaterialPropertyBlock::GetInt(int id) const {
    const auto* v = Lookup(_values, id);
    return v ? static_cast<int>(AsFloat(*v)) : 0;
}
float MaterialPropertyBlock::GetFloat(int id) const {
    const auto* v = Lookup(_values, id);
    return v ? AsFloat(*v) : 0.0f;
}
Color MaterialPropertyBlock::GetColor(int id) const {
    const auto* v = Lookup(_values, id);
    return v ? AsColor(*v) : Color(0.0f);
}

std::shared_ptr<Mesh> Mesh::Box(const glm::vec3& size, const glm::vec3& center) {
    auto mesh = std::make_shared<Mesh>();
    const glm::vec3 h = size * 0.5f;
    // The three low bits of i pick the signs on x, y and z: i = 5 (binary 101) is the corner +x,
    // -y, +z.
    for (int i = 0; i < 8; ++i)
        mesh->vertices.push_back(center + glm::vec3((i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z));
    return mesh;
}

namespace {
struct Renderers {
    std::unordered_map<const MeshRenderer*, std::uint64_t> live;
    std::uint64_t next = 0;
};
Renderers& TheRenderers() {
    static Renderers r;
    return r;
}
}  // namespace

MeshRenderer::MeshRenderer() : _serial(++TheRenderers().next) { TheRenderers().live[this] = _serial; }

MeshRenderer::MeshRenderer(std::shared_ptr<Material> material) : MeshRenderer() { sharedMaterial = std::move(material); }

// A copy registers under its own serial, shares the material and gets its own override block.
MeshRenderer::MeshRenderer(const MeshRenderer& other)
    : Cloneable(other), sharedMaterial(other.sharedMaterial), enabled(other.enabled), _block(other._block),
      _serial(++TheRenderers().next) {
    TheRenderers().live[this] = _serial;
}

MeshRenderer::~MeshRenderer() { TheRenderers().live.erase(this); }

// The address alone is not enough, since a new renderer can be placed where an old one was freed;
// the serial tells them apart. The pointer is looked up, not followed, so it may be stale.
bool MeshRenderer::IsAlive(const MeshRenderer* renderer, std::uint64_t serial) {
    auto it = TheRenderers().live.find(renderer);
    return it != TheRenderers().live.end() && it->second == serial;
}

float MeshRenderer::GetEffectiveFloat(int id) const {
    // An override counts by being present, not by its value: an override of 0 hides a material
    // value of 5.
    if (_block.Has(id)) return _block.GetFloat(id);
    return sharedMaterial ? sharedMaterial->GetFloat(id) : 0.0f;
}
Color MeshRenderer::GetEffectiveColor(int id) const {
    if (_block.Has(id)) return _block.GetColor(id);
    return sharedMaterial ? sharedMaterial->GetColor(id) : Color(0.0f);
}
int MeshRenderer::GetEffectiveInt(int id) const {
    if (_block.Has(id)) return _block.GetInt(id);
    return sharedMaterial ? sharedMaterial->GetInt(id) : 0;
}

}  // namespace engine
