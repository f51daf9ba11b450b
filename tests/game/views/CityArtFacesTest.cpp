// The renderer culls back faces, so every face the camera sees must be wound towards it: a face wound
// inside out would vanish from the picture. Each mesh is rasterised here on the CPU from the city
// camera's slant, turned around the mesh in eighth turns (buildings stand at quarter turns, marauders
// run every way), and the nearest face at every pixel must face the camera.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/constants.hpp>

#include "engine/SceneArt.h"
#include "framework/tools/EnumTools.h"
#include "game/views/CityArt.h"

namespace {

using engine::ArtMesh;
using glm::vec3;

constexpr int GRID = 240;

// Pixels where the nearest face turns its back to a camera looking along forward; the face that does so
// most is named in worst.
int BackFacingPixels(const ArtMesh& m, vec3 forward, std::string& worst) {
    const vec3 f = glm::normalize(forward);
    const vec3 r = glm::normalize(glm::cross(vec3(0, 1, 0), f)), u = glm::cross(f, r);
    std::vector<vec3> p;
    p.reserve(m.vertices.size());
    glm::vec2 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const auto& v : m.vertices) {
        p.push_back({glm::dot(v.position, r), glm::dot(v.position, u), glm::dot(v.position, f)});
        lo = glm::min(lo, glm::vec2(p.back()));
        hi = glm::max(hi, glm::vec2(p.back()));
    }
    const float scale = static_cast<float>(GRID) / std::max(hi.x - lo.x, hi.y - lo.y);
    auto facesAway = [&](std::size_t i) {
        const auto& v = m.vertices;
        const vec3 n = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
        // Faces seen all but edge-on count; a sliver at a grazing angle is a rounding matter.
        return glm::dot(glm::normalize(n), f) > 0.05f;
    };
    std::vector<float> depth(GRID * GRID, std::numeric_limits<float>::max());
    std::vector<int> nearest(GRID * GRID, -1);
    for (std::size_t t = 0; t + 2 < p.size(); t += 3) {
        glm::vec2 a = (glm::vec2(p[t]) - lo) * scale, b = (glm::vec2(p[t + 1]) - lo) * scale,
                  c = (glm::vec2(p[t + 2]) - lo) * scale;
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-6f) continue;
        // Of two faces in one place (the two sides of a thin piece) the one turned to the camera shows.
        const bool away = facesAway(t);
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        const int x1 = std::min(GRID - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        const int y1 = std::min(GRID - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const glm::vec2 q(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                const float w0 = ((b.x - q.x) * (c.y - q.y) - (b.y - q.y) * (c.x - q.x)) / area;
                const float w1 = ((c.x - q.x) * (a.y - q.y) - (c.y - q.y) * (a.x - q.x)) / area;
                const float w2 = 1.0f - w0 - w1;
                if (w0 < 0.0f || w1 < 0.0f || w2 < 0.0f) continue;
                const float z = w0 * p[t].z + w1 * p[t + 1].z + w2 * p[t + 2].z;
                const int i = y * GRID + x;
                const float before = depth[static_cast<std::size_t>(i)];
                if (z < before - 1e-5f || (!away && z < before + 1e-5f)) {
                    depth[static_cast<std::size_t>(i)] = z;
                    nearest[static_cast<std::size_t>(i)] = static_cast<int>(t);
                }
            }
    }
    int back = 0;
    std::map<int, int> faces;
    for (int t : nearest) {
        if (t < 0) continue;
        if (facesAway(static_cast<std::size_t>(t))) {
            ++back;
            ++faces[t];
        }
    }
    if (!faces.empty()) {
        const auto most = std::max_element(faces.begin(), faces.end(), [](auto& a, auto& b) { return a.second < b.second; });
        const auto& v = m.vertices[static_cast<std::size_t>(most->first)];
        const vec3 c = (v.position + m.vertices[static_cast<std::size_t>(most->first) + 1].position +
                        m.vertices[static_cast<std::size_t>(most->first) + 2].position) / 3.0f;
        worst = fmt::format("most of them by the face at ({:.3f}, {:.3f}, {:.3f}) coloured ({:.2f}, {:.2f}, {:.2f})", c.x,
                            c.y, c.z, v.color.r, v.color.g, v.color.b);
    }
    return back;
}

// The camera's slant turned around the mesh: the worst of the eight views, and which it was.
std::string WorstView(const ArtMesh& m, int& pixels) {
    pixels = 0;
    std::string which;
    for (int k = 0; k < 8; ++k) {
        const float a = glm::quarter_pi<float>() * static_cast<float>(k);
        const vec3 forward(-std::cos(a) - std::sin(a), -1.0f, std::sin(a) - std::cos(a));
        std::string worst;
        if (const int n = BackFacingPixels(m, forward, worst); n > pixels) {
            pixels = n;
            which = fmt::format("seen after {} eighth turns, {}", k, worst);
        }
    }
    return which;
}

void ExpectFacesTowardsTheCamera(const engine::ArtMeshPtr& mesh, const std::string& what) {
    ASSERT_TRUE(mesh) << what;
    int pixels = 0;
    const std::string view = WorstView(*mesh, pixels);
    EXPECT_EQ(pixels, 0) << what << " shows faces wound inside out, " << view;
}

TEST(CityArtFacesTest, EveryBuildingKindAtEveryStageOfDestructionShowsOnlyFrontFaces) {
    for (const auto& member : framework::EnumMembers<game::BuildingType>::list)
        for (float wear : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f})
            ExpectFacesTowardsTheCamera(game::CityArt::BuildingMesh(member.value, wear),
                                        fmt::format("{} at {}", member.name, wear));
}

TEST(CityArtFacesTest, RoadsMaraudersAndTheHelicopterShowOnlyFrontFaces) {
    for (auto type : {game::Road::Type::Straight, game::Road::Type::Corner, game::Road::Type::Cross,
                      game::Road::Type::End, game::Road::Type::Turn})
        ExpectFacesTowardsTheCamera(game::CityArt::RoadMesh(type), fmt::format("road {}", static_cast<int>(type)));
    for (const char* state : {"Run", "Kick", "Jump", "BracedHang"})
        for (bool sprint : {false, true})
            for (float t : {0.05f, 0.3f, 0.55f, 0.8f})
                ExpectFacesTowardsTheCamera(game::CityArt::MarauderMesh("Skin1", state, sprint, t),
                                            fmt::format("marauder {} sprint {} at {}", state, sprint, t));
    for (float s : {0.0f, 0.04f, 0.1f}) ExpectFacesTowardsTheCamera(game::CityArt::HelicopterMesh(s), "helicopter");
}

// The shapes meshes are made of, each on its own: outward faces only, also upside down and pointed.
TEST(CityArtFacesTest, ThePrimitivesWindTheirFacesOutwards) {
    struct Case {
        std::string name;
        void (*build)(ArtMesh&);
    };
    const Case cases[] = {
        {"box", [](ArtMesh& m) { m.AddBox({0, 0, 0}, {1.0f, 0.5f, 0.7f}, glm::vec4(1)); }},
        {"prism", [](ArtMesh& m) { m.AddPrism({0, 0, 0}, 0.5f, 0.6f, 7, glm::vec4(1)); }},
        {"cone", [](ArtMesh& m) { m.AddPrism({0, 0, 0}, 0.5f, 0.6f, 6, glm::vec4(1), 0.0f); }},
        {"hanging prism", [](ArtMesh& m) { m.AddPrism({0, 1, 0}, 0.4f, -0.5f, 8, glm::vec4(1), 0.2f); }},
        {"gable roof", [](ArtMesh& m) { m.AddGableRoof({0, 0, 0}, {1.0f, 0.4f, 0.8f}, glm::vec4(1)); }},
        {"gable roof along z", [](ArtMesh& m) { m.AddGableRoof({0, 0, 0}, {1.0f, 0.4f, 0.8f}, glm::vec4(1), true); }},
        {"ground quad", [](ArtMesh& m) { m.AddGroundQuad({-1, -1}, {1, 1}, 0.0f, glm::vec4(1)); }},
    };
    for (const auto& c : cases) {
        ArtMesh m;
        c.build(m);
        ASSERT_FALSE(m.vertices.empty()) << c.name;
        vec3 centre(0.0f);
        for (const auto& v : m.vertices) centre += v.position;
        centre /= static_cast<float>(m.vertices.size());
        if (c.name == "ground quad") centre.y -= 1.0f;  // a floor faces up
        for (std::size_t t = 0; t + 2 < m.vertices.size(); t += 3) {
            const vec3 a = m.vertices[t].position, b = m.vertices[t + 1].position, d = m.vertices[t + 2].position;
            const vec3 n = glm::cross(b - a, d - a);
            EXPECT_GT(glm::dot(n, (a + b + d) / 3.0f - centre), 0.0f) << c.name << " face " << t / 3;
            // The stored normal is the winding's, so lighting and culling agree.
            EXPECT_GT(glm::dot(n, m.vertices[t].normal), 0.0f) << c.name << " face " << t / 3;
        }
    }
}

}  // namespace
