/*
 * Turns simple solids into flat-coloured triangle lists and keeps one shared registry of art: mesh
 * providers by component class, painters and panel styles by name, and an optional ground colour.
 * The shape builders all end in AddTriangle, which derives the normal from the corner order, so
 * that order decides which way a face looks. Lookups find only what was registered since the start
 * or the last Reset, and a miss gives null, false or an empty optional.
 */
#include "engine/SceneArt.h"

#include <cmath>
#include <map>
#include <unordered_map>

#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

struct Registry {
    struct Entry {
        SceneArt::Provider provider;
        bool covers = false;
        bool tinted = false;
    };
    std::unordered_map<std::type_index, Entry> providers;
    // The transparent comparator lets a string_view be looked up without building a std::string.
    std::map<std::string, SceneArt::Painter, std::less<>> sprites;
    std::map<std::string, PanelStyle, std::less<>> panels;
    std::optional<glm::vec4> ground;
};

Registry& R() {
    // Built on first use, so static initialisers elsewhere can register art whatever order they
    // run in.
    static Registry r;
    return r;
}

}  // namespace

void ArtMesh::AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color) {
    // Corners (0,0,0), (0,0,1), (1,0,0) give the normal (0,1,0), facing up; swapping the last two
    // turns it down.
    glm::vec3 n = glm::cross(b - a, c - a);
    const float len = glm::length(n);
    // A triangle with almost no area gets an upward normal instead of a division by zero, and
    // still adds its three vertices.
    n = len > 1e-8f ? n / len : glm::vec3(0, 1, 0);
    vertices.push_back({a, n, color});
    vertices.push_back({b, n, color});
    vertices.push_back({c, n, color});
}

// The corners must run around the outline, since the quad is split along the diagonal from a to c.
void ArtMesh::AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d,
                      const glm::vec4& color) {
    AddTriangle(a, b, c, color);
    AddTriangle(a, c, d, color);
}

// p is the centre of the bottom face and s the full size: p.y = 1 with s.y = 2 spans heights 1 to
// 3. The underside is added only when closed is set.
void ArtMesh::AddBox(const glm::vec3& p, const glm::vec3& s, const glm::vec4& color, bool closed) {
    const float x0 = p.x - s.x * 0.5f, x1 = p.x + s.x * 0.5f;
    const float z0 = p.z - s.z * 0.5f, z1 = p.z + s.z * 0.5f;
    const float y0 = p.y, y1 = p.y + s.y;
    AddQuad({x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}, color);  // top
    AddQuad({x0, y0, z1}, {x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, color);
    AddQuad({x1, y0, z0}, {x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, color);
    AddQuad({x1, y0, z1}, {x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, color);
    AddQuad({x0, y0, z0}, {x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, color);
    if (closed) AddQuad({x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}, color);
}

void ArtMesh::AddPrism(const glm::vec3& p, float radius, float height, int sides, const glm::vec4& color,
                       float topRadius) {
    if (sides < 3) sides = 3;
    // A negative topRadius means straight sides, while exactly zero makes a cone, so the two must
    // stay distinct.
    if (topRadius < 0.0f) topRadius = radius;
    const glm::vec3 top = p + glm::vec3(0, height, 0);
    // Faces wind outwards, so back faces can be culled; a prism hanging down (negative height) turns them.
    const bool down = height < 0.0f;
    for (int i = 0; i < sides; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(sides);
        const glm::vec3 d0(std::cos(a0), 0, std::sin(a0)), d1(std::cos(a1), 0, std::sin(a1));
        // A cone's sides meet in its tip: one triangle each.
        if (topRadius <= 0.0f && down)
            AddTriangle(p + d0 * radius, p + d1 * radius, top, color);
        else if (topRadius <= 0.0f)
            AddTriangle(p + d0 * radius, top, p + d1 * radius, color);
        else if (down)
            AddQuad(p + d0 * radius, p + d1 * radius, top + d1 * topRadius, top + d0 * topRadius, color);
        else
            AddQuad(p + d0 * radius, top + d0 * topRadius, top + d1 * topRadius, p + d1 * radius, color);
        // Only the end at p + height is capped; the end at p stays open, and a cone needs no cap.
        if (topRadius > 0.0f) {
            if (down)
                AddTriangle(top, top + d0 * topRadius, top + d1 * topRadius, color);
            else
                AddTriangle(top, top + d1 * topRadius, top + d0 * topRadius, color);
        }
    }
}

// p is the centre of the base and s.y the ridge height above it. The ridge, r0 to r1, runs along
// x, or along z when alongZ is set; no underside is added.
void ArtMesh::AddGableRoof(const glm::vec3& p, const glm::vec3& s, const glm::vec4& color, bool alongZ) {
    // Slopes and gable ends wind outwards like every other face.
    const float hx = s.x * 0.5f, hz = s.z * 0.5f, y0 = p.y, y1 = p.y + s.y;
    if (!alongZ) {
        const glm::vec3 a{p.x - hx, y0, p.z - hz}, b{p.x + hx, y0, p.z - hz}, c{p.x + hx, y0, p.z + hz},
            d{p.x - hx, y0, p.z + hz}, r0{p.x - hx, y1, p.z}, r1{p.x + hx, y1, p.z};
        AddQuad(a, r0, r1, b, color);
        AddQuad(d, c, r1, r0, color);
        AddTriangle(a, d, r0, color);
        AddTriangle(b, r1, c, color);
    } else {
        const glm::vec3 a{p.x - hx, y0, p.z - hz}, b{p.x - hx, y0, p.z + hz}, c{p.x + hx, y0, p.z + hz},
            d{p.x + hx, y0, p.z - hz}, r0{p.x, y1, p.z - hz}, r1{p.x, y1, p.z + hz};
        AddQuad(a, b, r1, r0, color);
        AddQuad(d, r0, r1, c, color);
        AddTriangle(a, r0, d, color);
        AddTriangle(b, c, r1, color);
    }
}

// The y of mn and mx is the world z. The quad faces up as long as mn is below mx on both axes.
void ArtMesh::AddGroundQuad(const glm::vec2& mn, const glm::vec2& mx, float y, const glm::vec4& color) {
    AddQuad({mn.x, y, mn.y}, {mn.x, y, mx.y}, {mx.x, y, mx.y}, {mx.x, y, mn.y}, color);
}

void ArtMesh::Append(const ArtMesh& other, const glm::mat4& m) {
    // The inverse transpose keeps normals perpendicular under uneven scale: with x doubled,
    // direction (1,1,0) becomes (0.5,1,0), still at right angles to the stretched slope (2,-1,0).
    // m must be invertible, so no axis may be scaled to zero.
    const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(m)));
    vertices.reserve(vertices.size() + other.vertices.size());
    for (const auto& v : other.vertices)
        vertices.push_back({glm::vec3(m * glm::vec4(v.position, 1.0f)), glm::normalize(n * v.normal), v.color});
}

void SceneArt::RegisterType(std::type_index type, Provider provider, bool covers, bool tinted) {
    // Registering a class again replaces its earlier entry.
    R().providers[type] = Registry::Entry{std::move(provider), covers, tinted};
}

ArtMeshPtr SceneArt::MeshFor(const Component& component, bool* tinted) {
    auto& providers = R().providers;
    // typeid gives the object's exact class, so a class derived from a registered one finds
    // nothing unless registered itself. On a miss, tinted keeps the caller's value.
    auto it = providers.find(std::type_index(typeid(component)));
    if (it == providers.end()) return nullptr;
    if (tinted) *tinted = it->second.tinted;
    return it->second.provider(component);
}

bool SceneArt::Covers(const Component& component) {
    auto& providers = R().providers;
    auto it = providers.find(std::type_index(typeid(component)));
    return it != providers.end() && it->second.covers;
}

bool SceneArt::HasProviders() { return !R().providers.empty(); }

void SceneArt::RegisterSprite(std::string name, Painter painter) { R().sprites[std::move(name)] = std::move(painter); }

const SceneArt::Painter* SceneArt::FindSprite(std::string_view name) {
    auto& sprites = R().sprites;
    auto it = sprites.find(name);
    // The pointer leads into the map: adding other names leaves it valid, registering the same
    // name changes what it points to, and Reset leaves it dangling.
    return it == sprites.end() ? nullptr : &it->second;
}

std::vector<std::string> SceneArt::SpriteNames() {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted.
    for (const auto& entry : R().sprites) names.push_back(entry.first);
    return names;
}

void SceneArt::RegisterPanel(std::string name, PanelStyle style) { R().panels[std::move(name)] = style; }

const PanelStyle* SceneArt::FindPanel(std::string_view name) {
    auto& panels = R().panels;
    auto it = panels.find(name);
    return it == panels.end() ? nullptr : &it->second;
}

void SceneArt::SetGroundColor(std::optional<glm::vec4> color) { R().ground = color; }

std::optional<glm::vec4> SceneArt::GroundColor() { return R().ground; }

// Assigning a fresh registry also clears the ground colour and ends the life of everything
// FindSprite and FindPanel handed out.
void SceneArt::Reset() { R() = Registry{}; }

}  // namespace engine
