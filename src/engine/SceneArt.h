#pragma once
// What the scene looks like: low-poly coloured meshes that art providers build for components by type,
// and pictures painted in code by sprite name. Headless nothing asks for them; a drawing backend
// walks the scene and asks for the mesh of every component whose type has a provider.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"

namespace engine {

struct ArtVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};
};

// A triangle list with flat normals, in the object's local space. A face's front is the side its normal
// (b - a) x (c - a) points to; the backend culls back faces, so every shape here winds its faces outwards,
// and a one-sided face must wind towards where it is seen from.
class ArtMesh {
public:
    std::vector<ArtVertex> vertices;

    void AddTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec4& color);
    // Corners in order around the quad, wound as a triangle's.
    void AddQuad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, const glm::vec4& color);
    // An axis-aligned box standing on bottomCenter; it has no bottom face unless closed (a box that tilts
    // or hangs shows its underside).
    void AddBox(const glm::vec3& bottomCenter, const glm::vec3& size, const glm::vec4& color, bool closed = false);
    // An upright prism (a cylinder of few sides) standing on bottomCenter.
    void AddPrism(const glm::vec3& bottomCenter, float radius, float height, int sides, const glm::vec4& color,
                  float topRadius = -1.0f);
    // A gable roof over a box footprint; the ridge runs along x, or along z when alongZ.
    void AddGableRoof(const glm::vec3& bottomCenter, const glm::vec3& size, const glm::vec4& color, bool alongZ = false);
    // A flat quad facing up at height y.
    void AddGroundQuad(const glm::vec2& min, const glm::vec2& max, float y, const glm::vec4& color);
    // Another mesh moved by a matrix.
    void Append(const ArtMesh& other, const glm::mat4& matrix = glm::mat4(1.0f));
};
using ArtMeshPtr = std::shared_ptr<const ArtMesh>;

// RGBA pixels, row by row from the top.
struct SpritePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Whether a point lies inside a polygon (even-odd rule), in the same units as its corners.
inline bool PolygonCovers(const std::vector<glm::vec2>& pts, glm::vec2 q) {
    bool inside = false;
    for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++)
        if ((pts[i].y > q.y) != (pts[j].y > q.y) &&
            q.x < (pts[j].x - pts[i].x) * (q.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x)
            inside = !inside;
    return inside;
}

// A flat interface picture drawn by the backend at any size: a rounded rectangle with a vertical
// gradient and a border. Crisp at every size, unlike a stretched painted square.
struct PanelStyle {
    glm::vec4 top{1.0f};
    glm::vec4 bottom{1.0f};
    glm::vec4 border{0.0f};
    // In interface pixels; a radius past half the short side makes a pill.
    float radius = 0.0f;
    float borderWidth = 0.0f;
};

class SceneArt {
public:
    using Provider = std::function<ArtMeshPtr(const Component&)>;
    using Painter = std::function<void(SpritePixels& pixels)>;

    // The mesh of every component of type T (exactly T); providers cache what they return, so an
    // unchanged look is the same pointer frame after frame. A provider that covers its object draws the
    // whole look of the subtree: plain mesh renderers below it are not drawn on their own.
    // A tinted provider's mesh is drawn in the colour and opacity ("_Color", "_Opacity") that the mesh
    // renderer on the same object shows, so material animations of that renderer show on the art.
    template <class T>
    static void Register(std::function<ArtMeshPtr(const T&)> provider, bool covers = false, bool tinted = false) {
        RegisterType(std::type_index(typeid(T)),
                     [p = std::move(provider)](const Component& c) { return p(static_cast<const T&>(c)); }, covers,
                     tinted);
    }
    static void RegisterType(std::type_index type, Provider provider, bool covers = false, bool tinted = false);
    // None when the component's type has no provider or the provider draws nothing now; tinted tells
    // whether the provider asked for its renderer's tint.
    static ArtMeshPtr MeshFor(const Component& component, bool* tinted = nullptr);
    static bool Covers(const Component& component);
    static bool HasProviders();

    // A picture painted on first use into a square of the size the backend asks for.
    static void RegisterSprite(std::string name, Painter painter);
    static const Painter* FindSprite(std::string_view name);
    // The names of every picture registered, in name order.
    static std::vector<std::string> SpriteNames();
    static void RegisterPanel(std::string name, PanelStyle style);
    static const PanelStyle* FindPanel(std::string_view name);

    // The ground under everything, lit as flat ground: the backend fills the frame with it instead of
    // drawing a field the size of the screen. None shows the sky.
    static void SetGroundColor(std::optional<glm::vec4> color);
    static std::optional<glm::vec4> GroundColor();

    static void Reset();
};

}  // namespace engine
