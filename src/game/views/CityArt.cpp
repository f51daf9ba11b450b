/*
 * Builds the city's look in code: meshes for buildings, roads, trees, marauders, the helicopter
 * and wreckage are put together from boxes, prisms and quads, and icons are painted pixel by
 * pixel. CityArt::Register hands engine::SceneArt one mesh callback per component class, then the
 * ground colour, the sprites and the panel styles. Each callback that depends on state reduces its
 * component to a small key, looks it up in a cache and builds the mesh on the first miss. The
 * cached mesh is handed to every component with the same key, so it must not be altered once
 * built. The public mesh functions use the same builders but skip the caches and return a new mesh
 * on each call.
 */
#include "game/views/CityArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Animator.h"
#include "engine/Material.h"
#include "engine/SceneArt.h"
#include "engine/Time.h"
#include "framework/tools/EnumTools.h"
#include "game/roads/CityScene.h"
#include "game/roads/Road.h"
#include "game/views/BuildingAsset.h"
#include "game/views/BuildingView.h"
#include "game/views/HelicopterView.h"
#include "game/views/DestructionLook.h"
#include "game/views/UnitView.h"

namespace game {
namespace {

using engine::ArtMesh;
using engine::ArtMeshPtr;
using glm::vec3;
using glm::vec4;

// Splits 0xRRGGBB into channels of 0 to 1 with alpha fixed at 1; bits above the lowest 24 are
// masked away. For example 0xff9800 gives 255/255, 152/255 and 0, about (1, 0.6, 0). A translucent
// colour has to be written as a vec4 instead.
vec4 Hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1.0f};
}

// How a building looks at its share of destruction (0 whole, 1 wrecked).
struct Wear {
    // The thresholds in the methods below are matched to quarters, the only values the building
    // callback in Register passes: 0.25 brings shards, 0.5 boards, 0.75 smoke and 1 the full
    // wreck. BuildingMesh can pass values in between.
    float k = 0.0f;
    // How dark the windows have gone, 0 to 1; below 0 it follows the share of destruction.
    float dark = -1.0f;
    // Unlit windows show the sky instead of the light behind them.
    bool lit = true;
    // Picks the pane's colour first, then fades it to near black. With dark unset the fade runs
    // ahead of the destruction: k 0.5 gives 0.75 of the way and from k 2/3 on the panes are fully
    // dark. A dark of exactly 0 counts as set and leaves the pane undimmed whatever k is.
    vec4 Window(vec4 light) const {
        const vec4 pane = lit ? light : glm::mix(light, Hex(0x7d93b5), 0.45f);
        return glm::mix(pane, Hex(0x2b2d3a), dark >= 0.0f ? dark : std::min(1.0f, k * 1.5f));
    }
    // Also the lowest amount that the free function Shards is called with from Building, so its
    // smallest heap of four pieces stands for a quarter of destruction.
    bool Shards() const { return k >= 0.25f; }
    bool Boards() const { return k >= 0.5f; }
    // Signs hang askew, then fall over.
    float SignTilt() const { return k >= 0.99f ? 0.9f : k >= 0.5f ? 0.35f : 0.0f; }
    // Just under three quarters, so that 0.75 passes without depending on an exact float
    // comparison; 0.99 for the wreck stands in for 1 in the same way.
    bool Smoke() const { return k >= 0.74f; }
    bool Wrecked() const { return k >= 0.99f; }
};

// Window panes on the four walls of a box standing on p.
void Windows(ArtMesh& m, vec3 p, vec3 s, int rows, int cols, vec4 color, const Wear& wear, float bottom = 0.12f,
             bool front = true) {
    // One colour is worked out for the whole building, so all its panes darken together.
    const vec4 pane = wear.Window(color);
    const vec4 board = Hex(0x8a5a2b);
    // The wall height left for panes once the strip below and 0.06 under the roof are taken off. A
    // box 0.41 high with bottom 0.1 and one row leaves 0.25: the pane is 0.1375 high and centred
    // at 0.1 + 0.125 = 0.225.
    const float usable = s.y - bottom - 0.06f;
    const float h = usable / rows * 0.55f;
    // Sides 0 to 3 are the walls facing +z, +x, -z and -x. Side 0 is the street front, which
    // callers switch off with front = false when something else fills that wall.
    for (int side = 0; side < 4; ++side) {
        if (!front && side == 0) continue;
        const bool alongX = side % 2 == 0;
        const float span = alongX ? s.x : s.z;
        const float w = span / cols * 0.5f;
        // Panes float 0.004 off the wall so the two surfaces do not flicker through each other.
        // Doors stand 0.006 off and the boards below 0.008, which fixes what covers what.
        const float depth = (alongX ? s.z : s.x) * 0.5f + 0.004f;
        const float sign = side < 2 ? 1.0f : -1.0f;
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const float u = -span * 0.5f + span / cols * (c + 0.5f);
                const float y = p.y + bottom + usable / rows * (r + 0.5f);
                // Maps an offset along the wall to a point in space. Multiplying the offset by
                // sign mirrors it on the opposite walls, which keeps the corners counter-clockwise
                // as seen from outside on all four; without it two walls would have panes facing
                // inwards.
                auto at = [&](float du, float dy) {
                    return alongX ? vec3(p.x + (u + du) * sign, y + dy, p.z + depth * sign)
                                  : vec3(p.x + depth * sign, y + dy, p.z - (u + du) * sign);
                };
                m.AddQuad(at(-w / 2, -h / 2), at(w / 2, -h / 2), at(w / 2, h / 2), at(-w / 2, h / 2), pane);
                // A chessboard pattern: with one row of three panes the first and third are
                // boarded. The choice comes from the indices and not from chance, so a rebuilt
                // mesh looks the same.
                if (wear.Boards() && (r + c) % 2 == 0) {
                    // Moves a point of the pane another 0.004 outwards along the wall's own axis,
                    // so the board lies over the glass.
                    auto out = [&](float du, float dy) {
                        vec3 v = at(du, dy);
                        return v + (alongX ? vec3(0, 0, 0.004f * sign) : vec3(0.004f * sign, 0, 0));
                    };
                    // The board is 1.2 pane widths long, overlapping the frame on both sides, and
                    // its right end sits 0.2 of the pane's height above its left, so it looks
                    // hastily nailed on.
                    m.AddQuad(out(-w * 0.6f, -h * 0.15f), out(w * 0.6f, h * 0.05f), out(w * 0.6f, h * 0.25f),
                              out(-w * 0.6f, h * 0.05f), board);
                }
            }
    }
}

// A door on the front (+z) wall of a box of depth d.
void Door(ArtMesh& m, float x, float d, float w, float h, vec4 color) {
    // Assumes a box centred on z 0. For a box set elsewhere the caller passes twice the z of its
    // front wall as d: the bank's wall is at 0.15, so it passes 0.3. The 0.006 puts the door in
    // front of any pane on the same wall.
    const float z = d * 0.5f + 0.006f;
    m.AddQuad({x - w / 2, 0.0f, z}, {x + w / 2, 0.0f, z}, {x + w / 2, h, z}, {x - w / 2, h, z}, color);
}

// Builds the sign around its own origin and then places it, so that center is the middle of the
// board and tilt turns the finished piece, stripe included.
void Sign(ArtMesh& m, vec3 center, float w, float h, vec4 board, vec4 stripe, float tilt = 0.0f) {
    ArtMesh sign;
    // Closed, as a loose sign tilts and shows its underside.
    sign.AddBox({0, -h / 2, 0}, {w, h, 0.04f}, board, true);
    // Centred on the board's height, and 0.006 proud of its front: the board ends at z 0.02, the
    // stripe at 0.026.
    sign.AddBox({0, -h * 0.12f, 0.021f}, {w * 0.8f, h * 0.24f, 0.01f}, stripe, true);
    // A loose sign swings down about its left hook.
    glm::mat4 t = glm::translate(glm::mat4(1.0f), center + vec3(-w / 2, 0, 0));
    // The matrices act from the last to the first: the shift by w/2 below puts the left end on the
    // origin, this turns it clockwise as seen from the front, and the translation above carries it
    // to its place. With tilt 0.35 a sign 0.5 wide drops about 0.17 at its right end; with 0 the
    // shifts cancel and only center remains.
    t = glm::rotate(t, -tilt, vec3(0, 0, 1));
    // Must follow the rotation in the code, as it has to be applied before it; swapped, the sign
    // would swing about its middle.
    t = glm::translate(t, vec3(w / 2, 0, 0));
    // Copies the finished sign into the building under the transform, so the local mesh can go out
    // of scope.
    m.Append(sign, t);
}

// Broken glass and bricks on the pavement in front of the door.
void Shards(ArtMesh& m, float z, float amount) {
    // Lays a fixed scatter in front of z, with more pieces as amount grows. Nothing random is
    // used, so a cached mesh and a freshly built one agree.
    const vec4 glass = Hex(0xcfefff), brick = Hex(0xa1544a), dust = Hex(0x9e9e9e);
    // Four pieces at a quarter of destruction, eight from a half, twelve for a wreck. Piece i
    // lands in the same spot at each level, so rubble is added and none of it jumps.
    const int pieces = amount >= 0.99f ? 12 : amount >= 0.5f ? 8 : 4;
    for (int i = 0; i < pieces; ++i) {
        // A fixed turn from piece to piece that does not divide the circle evenly, so the pieces
        // do not line up in spokes.
        const float a = static_cast<float>(i) * 2.39996f;
        const float r = 0.12f + 0.035f * static_cast<float>(i % 5);
        // The ring is stretched 2.2 times along the wall and squeezed to 0.6 away from it, with
        // the radius cycling through 0.12 to 0.26, so the debris forms a band along the pavement
        // rather than a circle.
        const vec3 p{std::cos(a) * r * 2.2f, 0.03f, z + 0.08f + std::sin(a) * r * 0.6f};
        const vec4 c = i % 3 == 0 ? glass : i % 3 == 1 ? brick : dust;
        const float s = 0.03f + 0.012f * static_cast<float>(i % 3);
        // A loose piece is seen from every side: both faces.
        const vec3 p0 = p + vec3(-s, 0.004f, 0), p1 = p + vec3(s, 0.004f, s * 0.5f), p2 = p + vec3(0, s * 0.9f, -s * 0.4f);
        m.AddTriangle(p0, p1, p2, c);
        m.AddTriangle(p0, p2, p1, c);
    }
}

void Smoke(ArtMesh& m, vec3 top) {
    const vec4 dark = Hex(0x4a4a52), light = Hex(0x8d8d96);
    // Three shrinking puffs, each higher and further to +x than the one below, so the column leans
    // as if in wind. Each starts no higher than the previous one ends, which leaves no gap.
    m.AddPrism(top, 0.14f, 0.16f, 7, dark, 0.1f);
    m.AddPrism(top + vec3(0.08f, 0.16f, 0.02f), 0.11f, 0.13f, 7, light, 0.06f);
    m.AddPrism(top + vec3(0.13f, 0.3f, 0.05f), 0.08f, 0.1f, 7, light, 0.03f);
}

// The bottom of a prism standing on p, for one turned up so that its underside shows.
void Underside(ArtMesh& m, vec3 p, float r, int sides, vec4 color) {
    // Radius and number of sides have to match the prism's, or the disc would not meet its rim.
    for (int i = 0; i < sides; ++i) {
        const float a0 = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(sides);
        const float a1 = glm::two_pi<float>() * static_cast<float>(i + 1) / static_cast<float>(sides);
        // With the angle growing from x towards z, this order makes the triangle face down. The
        // other order would leave the underside invisible where back faces are not drawn.
        m.AddTriangle(p, p + vec3(std::cos(a0), 0, std::sin(a0)) * r, p + vec3(std::cos(a1), 0, std::sin(a1)) * r, color);
    }
}

// A diamond: an octahedron stretched into a cut stone.
void Gem(ArtMesh& m, vec3 c, float r, vec4 color) {
    // Six facets meet at a low point 0.35 r above the girdle and six at a deep one 0.9 r below,
    // which gives the outline of a cut stone. c is the middle of the girdle and not the foot, so
    // callers must leave 0.9 r beneath it.
    const int n = 6;
    const vec3 top = c + vec3(0, r * 0.35f, 0), bottom = c - vec3(0, r * 0.9f, 0);
    for (int i = 0; i < n; ++i) {
        const float a0 = glm::two_pi<float>() * i / n, a1 = glm::two_pi<float>() * (i + 1) / n;
        const vec3 p0 = c + vec3(std::cos(a0), 0, std::sin(a0)) * r, p1 = c + vec3(std::cos(a1), 0, std::sin(a1)) * r;
        // Every other upper facet is lightened, so the edges stay visible on a shape of one
        // colour.
        const vec4 shade = i % 2 ? color : glm::mix(color, vec4(1.0f), 0.35f);
        // The upper facets take the rim points in reverse order and the lower ones in forward
        // order, so both halves face outwards.
        m.AddTriangle(top, p1, p0, shade);
        m.AddTriangle(bottom, p0, p1, glm::mix(color, Hex(0x1b5f8f), 0.3f));
    }
}

void Tree(ArtMesh& m, vec3 p, float s = 1.0f) {
    // The trunk is 0.12 s high and the crown starts at 0.1 s, so they overlap and no gap shows at
    // any scale. The whole tree is 0.36 s high: about 0.5 for the scale of 1.4 used on the lawn.
    m.AddPrism(p, 0.03f * s, 0.12f * s, 5, Hex(0x7a4f2a));
    m.AddPrism(p + vec3(0, 0.1f * s, 0), 0.13f * s, 0.26f * s, 6, Hex(0x4caf50), 0.0f);
}

// Assembles one building around the origin with its street front towards +z: plaza first, then the
// kind's own body, then the wear that is common to all kinds. The result depends on nothing but
// type and wear, which is what lets Register cache it by those values.
ArtMeshPtr Building(BuildingType type, const Wear& wear) {
    auto m = std::make_shared<ArtMesh>();
    const vec4 glass = Hex(0xffe9a8), white = Hex(0xf4f1ea), pavement = Hex(0xd9d4c7);
    // Every lot stands on a little plaza.
    m->AddBox({0, 0, 0}, {1.15f, 0.03f, 1.15f}, pavement);
    // There is no default case: a new BuildingType without a case of its own would come out as a
    // bare plaza, with shards and smoke once damaged.
    switch (type) {
    case BuildingType::MarauderBase: {
        const vec3 s{1.0f, 0.45f, 0.9f};
        m->AddBox({0, 0, 0}, s, Hex(0x4b3b63));
        m->AddBox({0, s.y, 0}, {1.06f, 0.06f, 0.96f}, Hex(0x2e2440));
        for (int i = 0; i < 4; ++i)
            m->AddPrism({-0.45f + i * 0.3f, s.y + 0.06f, 0.42f}, 0.05f, 0.12f, 4, Hex(0x2e2440), 0.0f);
        Door(*m, 0.0f, s.z, 0.55f, 0.32f, Hex(0x7d6a3a));
        for (int i = 0; i < 4; ++i) Door(*m, 0.0f, s.z + 0.004f, 0.5f, 0.02f + i * 0.08f, Hex(0x5c4d28));
        m->AddPrism({0.38f, s.y + 0.06f, -0.3f}, 0.015f, 0.5f, 4, Hex(0x333333));
        m->AddBox({0.48f, s.y + 0.4f, -0.3f}, {0.2f, 0.14f, 0.01f}, Hex(0xe53935));
        // The wide gate fills the front, so panes go on the other three walls.
        Windows(*m, {0, 0, 0}, s, 1, 3, Hex(0xff9e40), wear, 0.12f, false);
        break;
    }
    case BuildingType::Police: {
        const vec3 s{0.95f, 0.55f, 0.75f};
        m->AddBox({0, 0, 0}, s, white);
        // The band is 0.02 wider and deeper than the walls, so it stands out by 0.01 on each side
        // instead of sharing a surface with them. The roofs and trims of the other buildings rely
        // on the same margin.
        m->AddBox({0, s.y - 0.14f, 0}, {0.97f, 0.1f, 0.77f}, Hex(0x1e5bc6));
        m->AddBox({0, s.y, 0}, {0.99f, 0.05f, 0.79f}, Hex(0x163f8c));
        m->AddBox({-0.12f, s.y + 0.05f, 0}, {0.18f, 0.08f, 0.12f}, Hex(0xff1744));
        m->AddBox({0.12f, s.y + 0.05f, 0}, {0.18f, 0.08f, 0.12f}, Hex(0x2979ff));
        Door(*m, 0.0f, s.z, 0.2f, 0.26f, Hex(0x163f8c));
        Sign(*m, {0, 0.38f, s.z * 0.5f + 0.03f}, 0.5f, 0.09f, Hex(0x163f8c), white, wear.SignTilt());
        // Windows gets a box 0.14 lower than the real one, so the panes end at about 0.29, under
        // both the blue band at 0.41 and the sign, whose lower edge is at 0.335.
        Windows(*m, {0, 0, 0}, {s.x, s.y - 0.14f, s.z}, 1, 4, Hex(0xbfe3ff), wear, 0.1f);
        m->AddPrism({-0.4f, 0.03f, 0.5f}, 0.012f, 0.7f, 4, Hex(0xb0b0b0));
        m->AddBox({-0.32f, 0.6f, 0.5f}, {0.16f, 0.1f, 0.01f}, Hex(0x1e88e5));
        break;
    }
    case BuildingType::Pizza: {
        const vec3 s{0.85f, 0.42f, 0.7f};
        m->AddBox({0, 0, 0}, s, Hex(0xffcc80));
        m->AddBox({0, s.y, 0}, {0.9f, 0.05f, 0.75f}, Hex(0xbf360c));
        for (int i = 0; i < 6; ++i) {
            // Six stripes of 0.14 run from -0.42 to 0.42, just inside the wall's width of 0.85. A
            // change to the stripe width needs a new start to stay centred.
            const float x0 = -0.42f + i * 0.14f;
            // The awning's stripes face up and out, where they are seen from.
            m->AddQuad({x0, 0.3f, 0.35f}, {x0, 0.22f, 0.5f}, {x0 + 0.14f, 0.22f, 0.5f}, {x0 + 0.14f, 0.3f, 0.35f},
                       i % 2 ? white : Hex(0xe53935));
        }
        Door(*m, 0.15f, s.z, 0.16f, 0.22f, Hex(0x6d4c41));
        // The round pizza on the roof, tilted to the street.
        ArtMesh pie;
        // The pizza is built lying flat and is turned as a whole afterwards, so its layers can be
        // stacked simply along y.
        pie.AddPrism({0, 0, 0}, 0.24f, 0.04f, 12, Hex(0xffb300));
    Underside(pie, {0, 0, 0}, 0.24f, 12, Hex(0xffb300));
        // As high as the crust but started 0.004 above it, so the cheese shows as a thin layer
        // with the crust as its rim. The toppings start at 0.01 for the same reason.
        pie.AddPrism({0, 0.004f, 0}, 0.2f, 0.04f, 12, Hex(0xffe082));
        for (int i = 0; i < 5; ++i) {
            const float a = glm::two_pi<float>() * i / 5;
            pie.AddPrism({std::cos(a) * 0.11f, 0.01f, std::sin(a) * 0.11f}, 0.035f, 0.04f, 6, Hex(0xd32f2f));
        }
        glm::mat4 t = glm::translate(glm::mat4(1.0f), vec3(0, s.y + 0.3f, 0.05f));
        // 0.85 of a right angle, 76.5 degrees, turns the top from straight up towards +z: it faces
        // the street but still looks slightly upwards.
        t = glm::rotate(t, glm::half_pi<float>() * 0.85f, vec3(1, 0, 0));
        m->Append(pie, t);
        m->AddPrism({0, s.y, 0}, 0.02f, 0.12f, 4, Hex(0x555555));
        Windows(*m, {0, 0, 0}, s, 1, 3, glass, wear, 0.12f, false);
        break;
    }
    case BuildingType::NightClub: {
        // Violet walls, neon bands and a roof sign that reads from every side: a dark box reads as nothing.
        const vec3 s{0.95f, 0.5f, 0.75f};
        m->AddBox({0, 0, 0}, s, Hex(0xa35ddb));
        // The neon goes through wear.Window like the panes, so the bands and the dots on the
        // roof's edge go dark together with the windows.
        for (int i = 0; i < 2; ++i)
            m->AddBox({0, 0.17f + i * 0.17f, 0}, {0.965f, 0.035f, 0.765f}, wear.Window(i ? Hex(0x00e5ff) : Hex(0xff3dbb)));
        m->AddBox({0, s.y, 0}, {0.98f, 0.04f, 0.78f}, Hex(0x5a3385));
        // Neon dots along the roof's edge.
        for (int i = 0; i < 6; ++i) {
            const float x = -0.4f + i * 0.16f;
            for (float z : {-0.39f, 0.39f})
                m->AddBox({x, s.y + 0.04f, z}, {0.05f, 0.03f, 0.03f}, wear.Window(i % 2 ? Hex(0xfff176) : Hex(0x00e5ff)));
        }
        // A box only 0.15 high keeps the panes in the strip below the lower neon band, which
        // starts at 0.17.
        Windows(*m, {0, 0, 0}, {s.x, 0.15f, s.z}, 1, 4, Hex(0xff80ab), wear, 0.02f, false);
        m->AddPrism({0.28f, s.y + 0.04f, -0.15f}, 0.015f, 0.12f, 4, Hex(0x888888));
        // The mirror ball is two prisms on the same ring: this one tapers upwards, and the next
        // has a negative height and tapers downwards. Their radius and side count have to stay
        // equal for the halves to meet.
        m->AddPrism({0.28f, s.y + 0.16f, -0.15f}, 0.1f, 0.1f, 8, Hex(0xd0d8ff), 0.04f);
        m->AddPrism({0.28f, s.y + 0.16f, -0.15f}, 0.1f, -0.07f, 8, Hex(0xa0a8ff), 0.04f);
        // The marquee over the door.
        m->AddBox({0, 0.3f, s.z * 0.5f + 0.08f}, {0.4f, 0.03f, 0.16f}, Hex(0xffd54f));
        Door(*m, 0.0f, s.z, 0.22f, 0.26f, Hex(0x880e4f));
        Sign(*m, {-0.12f, s.y + 0.2f, 0.0f}, 0.56f, 0.22f, Hex(0xff3dbb), Hex(0xfff176), wear.SignTilt());
        // The sign's stripe shows on its back as well: the camera sees either side, as the lot turns.
        if (wear.SignTilt() == 0.0f) m->AddBox({-0.12f, s.y + 0.174f, -0.021f}, {0.45f, 0.053f, 0.01f}, Hex(0xfff176), true);
        // The posts end at 0.1 above the roof and the sign's lower edge is at 0.09, so they reach
        // a little way into it. They do not tilt with the sign.
        for (float x : {-0.34f, 0.1f}) m->AddBox({x, s.y + 0.04f, 0.0f}, {0.02f, 0.06f, 0.02f}, Hex(0x555555));
        break;
    }
    case BuildingType::GasStation: {
        // The canopy over the pumps in front, the little shop behind.
        m->AddBox({0, 0, -0.3f}, {0.8f, 0.3f, 0.4f}, white);
        m->AddBox({0, 0.3f, -0.3f}, {0.82f, 0.04f, 0.42f}, Hex(0xd32f2f));
        // The shop's door on its front wall (z -0.1), under the canopy.
        Door(*m, 0.2f, -0.6f + 0.4f, 0.14f, 0.2f, Hex(0x4fc3f7));
        for (float x : {-0.4f, 0.4f})
            for (float z : {0.0f, 0.45f}) m->AddBox({x, 0, z}, {0.05f, 0.42f, 0.05f}, Hex(0xbdbdbd));
        m->AddBox({0, 0.42f, 0.22f}, {1.0f, 0.07f, 0.65f}, Hex(0xf5f5f5));
        // The red band is 0.01 larger than the canopy and lies within its height, so it shows as a
        // stripe around the edge.
        m->AddBox({0, 0.44f, 0.22f}, {1.01f, 0.03f, 0.66f}, Hex(0xe53935));
        for (float x : {-0.18f, 0.18f}) {
            m->AddBox({x, 0, 0.22f}, {0.1f, 0.2f, 0.08f}, Hex(0xe53935));
            m->AddBox({x, 0.12f, 0.264f}, {0.06f, 0.05f, 0.005f}, Hex(0x212121));
        }
        m->AddPrism({0.45f, 0.0f, -0.45f}, 0.02f, 0.6f, 4, Hex(0x9e9e9e));
        m->AddBox({0.45f, 0.6f, -0.45f}, {0.2f, 0.2f, 0.04f}, Hex(0xffc107));
        Windows(*m, {0, 0, -0.3f}, {0.8f, 0.3f, 0.4f}, 1, 3, glass, wear, 0.1f, false);
        break;
    }
    case BuildingType::ApartmentHouse1:
    case BuildingType::ApartmentHouse2:
    case BuildingType::ApartmentHouse3: {
        // Height, colour and roof hang on the enumerator's number: 6, 7 and 10 are compared below.
        // Renumbering BuildingType would silently change these houses, whereas BuildingIcon
        // compares the enumerators themselves and would not follow.
        const int variant = static_cast<int>(type);
        const vec4 wall = variant == 6 ? Hex(0xf0a6a0) : variant == 7 ? Hex(0x9fd8c8) : Hex(0xf6d36b);
        const float height = variant == 6 ? 0.9f : variant == 7 ? 1.25f : 0.7f;
        const vec3 s{0.8f, height, 0.75f};
        m->AddBox({0, 0, 0}, s, wall);
        m->AddBox({0, 0, 0}, {0.82f, 0.12f, 0.77f}, glm::mix(wall, Hex(0x5d4037), 0.4f));
        if (variant == 10)
            m->AddGableRoof({0, height, 0}, {0.86f, 0.3f, 0.8f}, Hex(0xc0392b));
        else {
            m->AddBox({0, height, 0}, {0.84f, 0.04f, 0.79f}, glm::mix(wall, Hex(0x333333), 0.5f));
            m->AddBox({0.2f, height + 0.04f, -0.15f}, {0.16f, 0.12f, 0.16f}, Hex(0x9e9e9e));
        }
        Door(*m, 0.0f, s.z, 0.16f, 0.2f, Hex(0x6d4c41));
        // One row of panes per 0.2 of height, rounded down: 0.9 gives 4 rows, 1.25 gives 6 and 0.7
        // gives 3.
        Windows(*m, {0, 0, 0}, s, static_cast<int>(height / 0.2f), 3, glass, wear, 0.2f);
        Tree(*m, {-0.48f, 0.03f, 0.45f});
        break;
    }
    case BuildingType::FireStation: {
        const vec3 s{0.8f, 0.45f, 0.75f};
        m->AddBox({-0.1f, 0, 0}, s, Hex(0xc62828));
        m->AddBox({-0.1f, s.y, 0}, {0.84f, 0.05f, 0.79f}, Hex(0x8e1b1b));
        for (float x : {-0.3f, 0.1f}) {
            Door(*m, x, s.z, 0.28f, 0.3f, white);
            for (int i = 1; i < 4; ++i) Door(*m, x, s.z + 0.004f, 0.28f, 0.3f * i / 4 + 0.01f, Hex(0xbdbdbd));
        }
        // The hose tower.
        m->AddBox({0.4f, 0, -0.15f}, {0.24f, 0.85f, 0.24f}, Hex(0xb71c1c));
        m->AddGableRoof({0.4f, 0.85f, -0.15f}, {0.3f, 0.14f, 0.3f}, Hex(0x424242));
        Sign(*m, {-0.1f, 0.43f, s.z * 0.5f + 0.03f}, 0.5f, 0.08f, white, Hex(0xc62828), wear.SignTilt());
        // Only the tower gets panes, as the hall's front is taken up by the two gates.
        Windows(*m, {0.4f, 0, -0.15f}, {0.24f, 0.85f, 0.24f}, 3, 1, glass, wear, 0.3f);
        break;
    }
    case BuildingType::Bank: {
        const vec4 stone = Hex(0xeee3c8);
        m->AddBox({0, 0.03f, 0}, {0.95f, 0.06f, 0.8f}, Hex(0xcfc3a5));
        m->AddBox({0, 0.09f, -0.1f}, {0.85f, 0.42f, 0.5f}, stone);
        // The columns stand on the step at 0.09 and are 0.38 high, so they end at 0.47, where the
        // slab over them begins; the gable in turn rests on the slab's top at 0.52. Changing one
        // of these heights means moving the parts above it.
        for (int i = 0; i < 5; ++i) m->AddPrism({-0.36f + i * 0.18f, 0.09f, 0.27f}, 0.035f, 0.38f, 8, white);
        m->AddBox({0, 0.47f, 0.0f}, {0.9f, 0.05f, 0.72f}, stone);
        m->AddGableRoof({0, 0.52f, 0.0f}, {0.9f, 0.18f, 0.72f}, Hex(0xd8c9a3), true);
        // The gold coin over the door.
        ArtMesh coin;
        // Layered like the pizza: the inner disc starts 0.004 higher and shows as a brighter face
        // inside a rim.
        coin.AddPrism({0, 0, 0}, 0.1f, 0.03f, 14, Hex(0xffc107));
        Underside(coin, {0, 0, 0}, 0.1f, 14, Hex(0xffc107));
        coin.AddPrism({0, 0.004f, 0}, 0.075f, 0.03f, 14, Hex(0xffe066));
        glm::mat4 t = glm::translate(glm::mat4(1.0f), vec3(0, 0.6f, 0.37f));
        t = glm::rotate(t, glm::half_pi<float>(), vec3(1, 0, 0));
        m->Append(coin, t);
        // The body is centred on z -0.1 and 0.5 deep, so its front is at 0.15; 0.3 is twice that,
        // as Door expects.
        Door(*m, 0.0f, 0.3f, 0.14f, 0.3f, Hex(0x795548));
        break;
    }
    case BuildingType::Hospital: {
        const vec3 s{0.95f, 0.7f, 0.75f};
        m->AddBox({0, 0, 0}, s, white);
        m->AddBox({0, s.y, 0}, {0.97f, 0.04f, 0.77f}, Hex(0xcfd8dc));
        const vec4 red = Hex(0xe53935);
        // Further out than the panes and the door. The two bars of the cross share this plane,
        // which does no harm as they have the same colour.
        const float z = s.z * 0.5f + 0.008f;
        m->AddQuad({-0.04f, 0.42f, z}, {0.04f, 0.42f, z}, {0.04f, 0.62f, z}, {-0.04f, 0.62f, z}, red);
        m->AddQuad({-0.1f, 0.48f, z}, {0.1f, 0.48f, z}, {0.1f, 0.56f, z}, {-0.1f, 0.56f, z}, red);
        m->AddPrism({0, s.y + 0.04f, 0}, 0.28f, 0.01f, 16, Hex(0x607d8b));
        m->AddBox({-0.03f, s.y + 0.05f, -0.12f}, {0.06f, 0.005f, 0.24f}, white);
        m->AddBox({-0.03f, s.y + 0.05f, 0}, {0.2f, 0.005f, 0.06f}, white);
        Door(*m, 0.0f, s.z, 0.24f, 0.22f, Hex(0x80deea));
        // The box is cut to 0.4 so that both rows of panes stay below the red cross, which starts
        // at 0.42.
        Windows(*m, {0, 0, 0}, {s.x, 0.4f, s.z}, 2, 4, Hex(0xb3e5fc), wear, 0.05f);
        break;
    }
    case BuildingType::Market: {
        const vec3 s{0.95f, 0.4f, 0.7f};
        m->AddBox({0, 0, -0.05f}, s, Hex(0xfff3e0));
        m->AddBox({0, s.y, -0.05f}, {0.99f, 0.05f, 0.74f}, Hex(0x2e7d32));
        for (int i = 0; i < 7; ++i) {
            // Seven stripes of 0.14 span 0.98, from -0.49 to 0.49, close to the roof's width of
            // 0.99.
            const float x0 = -0.49f + i * 0.14f;
            m->AddQuad({x0, 0.32f, 0.3f}, {x0, 0.24f, 0.47f}, {x0 + 0.14f, 0.24f, 0.47f}, {x0 + 0.14f, 0.32f, 0.3f},
                       i % 2 ? white : Hex(0x43a047));
        }
        const unsigned fruit[] = {0xff7043, 0xffee58, 0x9ccc65, 0xef5350};
        for (int i = 0; i < 4; ++i) {
            m->AddBox({-0.33f + i * 0.22f, 0.03f, 0.42f}, {0.16f, 0.08f, 0.12f}, Hex(0xa1887f));
            m->AddBox({-0.33f + i * 0.22f, 0.11f, 0.42f}, {0.13f, 0.03f, 0.1f}, Hex(fruit[i]));
        }
        Sign(*m, {0, s.y + 0.18f, 0.1f}, 0.6f, 0.14f, Hex(0x2e7d32), Hex(0xffeb3b), wear.SignTilt());
        Windows(*m, {0, 0, -0.05f}, s, 1, 3, glass, wear, 0.1f, false);
        break;
    }
    case BuildingType::Diamond: {
        const vec3 s{0.8f, 0.45f, 0.7f};
        m->AddBox({0, 0, 0}, s, Hex(0x37474f));
        // The glass belt is 0.02 larger than the body and takes the window colour, so it darkens
        // with wear even though this building has no separate panes.
        m->AddBox({0, 0.08f, 0}, {0.82f, 0.3f, 0.72f}, wear.Window(Hex(0x80deea)));
        m->AddBox({0, s.y, 0}, {0.84f, 0.05f, 0.74f}, Hex(0x263238));
        // The stone is gone from three quarters of destruction, when the smoke starts.
        if (!wear.Smoke()) Gem(*m, {0, s.y + 0.32f, 0}, 0.2f, Hex(0x4dd0e1));
        // The extra 0.025 of depth brings the door to about z 0.369, in front of the glass belt at
        // 0.36, which would otherwise cover it.
        Door(*m, 0.0f, s.z + 0.025f, 0.16f, 0.24f, Hex(0xffd54f));
        break;
    }
    case BuildingType::None:
        m->AddBox({0, 0, 0}, {0.8f, 0.4f, 0.8f}, Hex(0xbdbdbd));
        break;
    }
    // The signs of wear come after the switch at places common to all kinds, so a building needs
    // no code of its own for them. They add up: a wreck has twelve shards and two columns of
    // smoke.
    if (wear.Shards()) Shards(*m, 0.38f, wear.k);
    if (wear.Smoke()) Smoke(*m, {-0.15f, 0.6f, 0.0f});
    if (wear.Wrecked()) Smoke(*m, {0.22f, 0.45f, 0.1f});
    return m;
}

// Builds a tile as a centre square plus one arm for each direction the road leaves in. The tile's
// orientation is fixed here by type, so turning it is up to the road object.
ArtMeshPtr RoadTile(Road::Type type) {
    auto m = std::make_shared<ArtMesh>();
    // W and SIDE are half widths, of the asphalt and of the asphalt with its kerb; L is how far an
    // arm reaches from the tile's centre.
    constexpr float W = 0.3f, SIDE = 0.42f, L = 0.92f;
    const vec4 asphalt = Hex(0x5a5f6b), kerb = Hex(0xc9c5bb), line = Hex(0xfff3c4);
    // Unit directions of the arms. The code below derives everything from this list, including
    // whether dashes are drawn, so a new road type only has to fill it.
    std::vector<vec3> arms;
    switch (type) {
    case Road::Type::Straight: arms = {{0, 0, 1}, {0, 0, -1}}; break;
    case Road::Type::Corner: arms = {{1, 0, 0}, {0, 0, -1}}; break;
    case Road::Type::Cross: arms = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}}; break;
    case Road::Type::End: arms = {{0, 0, -1}}; break;
    case Road::Type::Turn: arms = {{-1, 0, 0}, {1, 0, 0}, {0, 0, -1}}; break;
    }
    // Kerb at 0.006, asphalt at 0.012 and paint at 0.016: the small steps in height decide what
    // covers what. The kerb is a full square under the asphalt and only its uncovered edge is
    // seen.
    m->AddGroundQuad({-SIDE, -SIDE}, {SIDE, SIDE}, 0.006f, kerb);
    m->AddGroundQuad({-W, -W}, {W, W}, 0.012f, asphalt);
    for (const vec3& a : arms) {
        // The arm's direction turned by a right angle in the ground plane, for example (0, 0, 1)
        // gives (1, 0, 0). It has length 1 because the arm does, so w is a true half width.
        const vec3 side(a.z, 0, -a.x);
        auto quad = [&](float w, float from, float to, float y, vec4 c) {
            // Wound to face up, as the ground quads.
            const vec3 p0 = a * from - side * w, p1 = a * from + side * w, p2 = a * to + side * w, p3 = a * to - side * w;
            m->AddQuad(p0 + vec3(0, y, 0), p3 + vec3(0, y, 0), p2 + vec3(0, y, 0), p1 + vec3(0, y, 0), c);
        };
        quad(SIDE, 0.0f, L, 0.006f, kerb);
        quad(W, 0.0f, L, 0.012f, asphalt);
        // Junctions with three or four arms stay unpainted. On the others the dashes are 0.16 long
        // and start at 0.36 and 0.66; a third at 0.96 would pass the arm's end at 0.92 and is
        // dropped by the condition.
        if (arms.size() <= 2)
            for (float d = W + 0.06f; d + 0.16f <= L; d += 0.3f) quad(0.02f, d, d + 0.16f, 0.016f, line);
    }
    // Opposite arms have a dot product of -1 and the two of a corner 0, so only the straight tile
    // passes. Its middle gets two dashes, from -0.18 and from 0.12; a corner's middle stays plain,
    // as a straight dash would cut across the bend.
    if (arms.size() == 2 && glm::dot(arms[0], arms[1]) < -0.5f)
        for (float d = -0.18f; d < 0.3f; d += 0.3f) {
            // Straight roads carry their dashes across the middle as well.
            const vec3 a = arms[0], side(a.z, 0, -a.x);
            const vec3 p0 = a * d - side * 0.02f, p1 = a * d + side * 0.02f, p2 = a * (d + 0.16f) + side * 0.02f,
                       p3 = a * (d + 0.16f) - side * 0.02f;
            const vec3 y(0, 0.016f, 0);
            m->AddQuad(p0 + y, p3 + y, p2 + y, p1 + y, line);
        }
    return m;
}

// The lawn the city stands on; the backend fills the frame with it.
const vec4 LAWN = Hex(0xa5db7c);

// Twelve trees at fixed places, each at least 4.6 from the centre along one axis, so the middle
// stays free for the city. The lawn under them is not part of the mesh: it is the ground colour
// set in Register.
ArtMeshPtr Trees() {
    auto m = std::make_shared<ArtMesh>();
    const float spots[][2] = {{-5.0f, -5.2f}, {-4.6f, 5.6f}, {5.0f, 5.4f}, {-5.2f, 0.2f}, {5.3f, 0.3f},
                              {-0.6f, 5.9f}, {0.7f, -5.0f}, {-3.8f, -4.6f}, {2.6f, 5.7f}, {-5.3f, 3.5f},
                              {5.4f, -2.8f}, {-2.6f, -5.3f}};
    for (const auto& p : spots) Tree(*m, {p[0], 0.0f, p[1]}, 1.4f);
    return m;
}

// Icons: painted into a square with soft edges.
void IconDisc(engine::SpritePixels& p, float cx, float cy, float r, vec4 color) {
    // cx and cy are shares of the sprite's width and height with y running downwards, while r is a
    // share of the width. The loops visit only the sprite's own pixels, so a disc may reach over
    // the edge.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // Distance from the pixel's centre to the rim, in pixels: negative inside, positive
            // outside.
            const float d = std::hypot(x + 0.5f - cx * p.width, y + 0.5f - cy * p.height) - r * p.width;
            // Turns the distance into coverage over one pixel: half a pixel inside gives 1,
            // exactly on the rim 0.5 and half a pixel outside 0. That ramp is the soft edge.
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f) * color.a;
            if (a <= 0.0f) continue;
            std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
            // Blends with the colour already there, so shapes are painted from back to front and
            // the order of calls is the order of layers.
            for (int i = 0; i < 3; ++i)
                px[i] = static_cast<std::uint8_t>(std::lround(glm::mix(px[i] / 255.0f, color[i], a) * 255.0f));
            // Takes the larger alpha, so the soft rim of a later disc cannot make an opaque pixel
            // beneath it translucent.
            px[3] = static_cast<std::uint8_t>(std::lround(std::max(px[3] / 255.0f, a) * 255.0f));
        }
}

// Corners are shares of the sprite's size, given in order around the outline. A pixel is painted
// wholly or not at all, by its centre, so unlike IconDisc the edges are hard and a translucent
// colour replaces the one below instead of mixing with it.
void Polygon(engine::SpritePixels& p, const std::vector<glm::vec2>& pts, vec4 color) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const glm::vec2 q((x + 0.5f) / p.width, (y + 0.5f) / p.height);
            const bool inside = engine::PolygonCovers(pts, q);
            if (!inside) continue;
            std::uint8_t* px = &p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4];
            for (int i = 0; i < 3; ++i) px[i] = static_cast<std::uint8_t>(color[i] * 255.0f);
            px[3] = static_cast<std::uint8_t>(std::max(static_cast<float>(px[3]), color.a * 255.0f));
        }
}

// Clears a round hole back to transparent.
void Hole(engine::SpritePixels& p, float cx, float cy, float r) {
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            // The same distance as in IconDisc but with the ramp reversed: alpha is kept outside
            // the rim and falls to 0 within one pixel inside it.
            const float d = std::hypot(x + 0.5f - cx * p.width, y + 0.5f - cy * p.height) - r * p.width;
            const float keep = std::clamp(0.5f + d, 0.0f, 1.0f);
            std::uint8_t& a = p.rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) + static_cast<std::size_t>(x)) * 4 + 3];
            // Only alpha changes and the colour stays in the pixel. Whatever is painted afterwards
            // raises alpha again, so a hole has to be cut before the shapes that should lie over
            // it.
            a = static_cast<std::uint8_t>(std::lround(a * keep));
        }
}

void Rect(engine::SpritePixels& p, float x0, float y0, float x1, float y1, vec4 color) {
    Polygon(p, {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color);
}

// A thick line from a to b, for crosses and arrows.
void Stroke(engine::SpritePixels& p, glm::vec2 a, glm::vec2 b, float width, vec4 color) {
    // a and b must differ, as a zero length cannot be normalized. n points across the line and is
    // half the width long, so the line is centred on a to b and ends square at both points.
    const glm::vec2 d = glm::normalize(b - a), n(-d.y * width * 0.5f, d.x * width * 0.5f);
    Polygon(p, {a + n, b + n, b - n, a - n}, color);
}

void CoinIcon(engine::SpritePixels& p) {
    // The gold face is 0.04 smaller than this rim and 0.03 higher, which leaves 0.07 of the rim
    // below and only 0.01 above: the coin looks thick and lit from above.
    IconDisc(p, 0.5f, 0.5f, 0.46f, Hex(0xc77c02));
    IconDisc(p, 0.5f, 0.47f, 0.42f, Hex(0xffc107));
    IconDisc(p, 0.5f, 0.47f, 0.3f, Hex(0xffe066));
    Rect(p, 0.44f, 0.3f, 0.56f, 0.64f, Hex(0xe0a000));
}

void GemIcon(engine::SpritePixels& p) {
    Polygon(p, {{0.2f, 0.35f}, {0.32f, 0.18f}, {0.68f, 0.18f}, {0.8f, 0.35f}, {0.5f, 0.85f}}, Hex(0x1e88e5));
    Polygon(p, {{0.32f, 0.35f}, {0.4f, 0.2f}, {0.6f, 0.2f}, {0.68f, 0.35f}, {0.5f, 0.75f}}, Hex(0x64d8ff));
    Polygon(p, {{0.38f, 0.3f}, {0.45f, 0.22f}, {0.5f, 0.3f}}, Hex(0xe0f7ff));
}

void TokenIcon(engine::SpritePixels& p) {
    IconDisc(p, 0.5f, 0.5f, 0.46f, Hex(0x6a1b9a));
    IconDisc(p, 0.5f, 0.5f, 0.38f, Hex(0xab47bc));
    // The star's ten corners, outer and inner in turn, in order around it. Polygon needs that
    // order, since a star is not convex.
    Polygon(p, {{0.5f, 0.2f}, {0.58f, 0.42f}, {0.8f, 0.42f}, {0.62f, 0.56f}, {0.7f, 0.8f}, {0.5f, 0.65f},
                {0.3f, 0.8f}, {0.38f, 0.56f}, {0.2f, 0.42f}, {0.42f, 0.42f}},
            Hex(0xffeb3b));
}

void AdIcon(engine::SpritePixels& p) {
    Rect(p, 0.12f, 0.24f, 0.88f, 0.76f, Hex(0x37474f));
    Rect(p, 0.17f, 0.29f, 0.83f, 0.71f, Hex(0x4fc3f7));
    Polygon(p, {{0.42f, 0.36f}, {0.64f, 0.5f}, {0.42f, 0.64f}}, Hex(0xffffff));
}

void BoxIcon(engine::SpritePixels& p) {
    Rect(p, 0.16f, 0.38f, 0.84f, 0.86f, Hex(0x8d5a2b));
    Rect(p, 0.12f, 0.24f, 0.88f, 0.42f, Hex(0xb07a3f));
    Rect(p, 0.44f, 0.24f, 0.56f, 0.86f, Hex(0xffca28));
}

void ArrowIcon(engine::SpritePixels& p) {
    Polygon(p, {{0.5f, 0.12f}, {0.86f, 0.5f}, {0.64f, 0.5f}, {0.64f, 0.88f}, {0.36f, 0.88f}, {0.36f, 0.5f}, {0.14f, 0.5f}},
            Hex(0x43a047));
}

void LockIcon(engine::SpritePixels& p) {
    IconDisc(p, 0.5f, 0.38f, 0.22f, Hex(0x78909c));
    // Has to come before the body: the hole reaches down to 0.51 and the body starts at 0.44, so
    // cutting it later would bite into the body.
    Hole(p, 0.5f, 0.38f, 0.13f);
    Rect(p, 0.22f, 0.44f, 0.78f, 0.86f, Hex(0xffb300));
    IconDisc(p, 0.5f, 0.6f, 0.06f, Hex(0x5d4037));
    Rect(p, 0.47f, 0.6f, 0.53f, 0.74f, Hex(0x5d4037));
}

void CloseIcon(engine::SpritePixels& p) {
    IconDisc(p, 0.5f, 0.5f, 0.46f, Hex(0xb71c1c));
    IconDisc(p, 0.5f, 0.48f, 0.42f, Hex(0xe53935));
    Stroke(p, {0.32f, 0.32f}, {0.68f, 0.68f}, 0.12f, Hex(0xffffff));
    Stroke(p, {0.68f, 0.32f}, {0.32f, 0.68f}, 0.12f, Hex(0xffffff));
}

void Toggle(engine::SpritePixels& p, bool on) {
    // Two discs joined by a rectangle make the rounded track, and the knob's side and the track's
    // colour both tell the state. The disc's radius goes by the width and the rectangle by the
    // height, so the parts line up on a square sprite.
    const vec4 track = on ? Hex(0x43a047) : Hex(0x9e9e9e);
    IconDisc(p, 0.3f, 0.5f, 0.2f, track);
    IconDisc(p, 0.7f, 0.5f, 0.2f, track);
    Rect(p, 0.3f, 0.3f, 0.7f, 0.7f, track);
    IconDisc(p, on ? 0.7f : 0.3f, 0.5f, 0.16f, Hex(0xffffff));
}

void TapIcon(engine::SpritePixels& p) {
    IconDisc(p, 0.5f, 0.5f, 0.46f, vec4(1.0f, 1.0f, 1.0f, 0.85f));
    // Turns the disc into a ring. The dot in the middle lies inside the hole and must be painted
    // after it, or it would be erased.
    Hole(p, 0.5f, 0.5f, 0.36f);
    IconDisc(p, 0.5f, 0.5f, 0.16f, vec4(1.0f, 1.0f, 1.0f, 0.9f));
}

void FlagEn(engine::SpritePixels& p) {
    Rect(p, 0.08f, 0.2f, 0.92f, 0.8f, Hex(0x1a237e));
    // The white strokes go first and the narrower red bars last, so 0.03 of white stays visible on
    // either side of the red.
    Stroke(p, {0.08f, 0.2f}, {0.92f, 0.8f}, 0.1f, Hex(0xffffff));
    Stroke(p, {0.92f, 0.2f}, {0.08f, 0.8f}, 0.1f, Hex(0xffffff));
    Rect(p, 0.08f, 0.44f, 0.92f, 0.56f, Hex(0xffffff));
    Rect(p, 0.44f, 0.2f, 0.56f, 0.8f, Hex(0xffffff));
    Rect(p, 0.08f, 0.47f, 0.92f, 0.53f, Hex(0xd32f2f));
    Rect(p, 0.47f, 0.2f, 0.53f, 0.8f, Hex(0xd32f2f));
}

void FlagRu(engine::SpritePixels& p) {
    Rect(p, 0.08f, 0.2f, 0.92f, 0.4f, Hex(0xffffff));
    Rect(p, 0.08f, 0.4f, 0.92f, 0.6f, Hex(0x1565c0));
    Rect(p, 0.08f, 0.6f, 0.92f, 0.8f, Hex(0xd32f2f));
}

// Soft shade of a colour towards black (amount > 0) or white (amount < 0).
vec4 Shade(vec4 c, float amount) { return amount >= 0 ? glm::mix(c, Hex(0x000000), amount) : glm::mix(c, Hex(0xffffff), -amount); }

// A row of lit windows across a facade.
void WindowRow(engine::SpritePixels& p, float x0, float x1, float y, float h, int n, vec4 color) {
    // Each window takes the middle 0.6 of its step. From 0.18 to 0.82 with four windows the step
    // is 0.16 and the first window runs from 0.212 to 0.308.
    const float step = (x1 - x0) / static_cast<float>(n);
    for (int i = 0; i < n; ++i) Rect(p, x0 + step * (i + 0.2f), y, x0 + step * (i + 0.8f), y + h, color);
}

// Each kind's own front on a round badge, so a window or a list row shows which building it is.
void BuildingIcon(engine::SpritePixels& p, BuildingType type) {
    const vec4 white = Hex(0xffffff), glass = Hex(0xffe9a8), dark = Hex(0x37474f);
    // Each case has to call this first: the discs cover nearly the whole sprite and would hide
    // what was painted before. The pavement starts at 0.78 and the fronts end at 0.8, so they
    // stand on it without a gap.
    auto badge = [&](unsigned tint) {
        IconDisc(p, 0.5f, 0.5f, 0.47f, white);
        IconDisc(p, 0.5f, 0.5f, 0.42f, Hex(tint));
        Rect(p, 0.12f, 0.78f, 0.88f, 0.84f, Hex(0x9e9e9e));  // the pavement
    };
    switch (type) {
    case BuildingType::MarauderBase:
        badge(0xd1c4e9);
        Rect(p, 0.2f, 0.42f, 0.8f, 0.8f, Hex(0x4b3b63));
        Rect(p, 0.17f, 0.38f, 0.83f, 0.44f, Hex(0x2e2440));
        // Slats 0.04 high in steps of 0.06, so the wall shows between them as dark gaps.
        for (int i = 0; i < 4; ++i) Rect(p, 0.32f, 0.56f + i * 0.06f, 0.68f, 0.6f + i * 0.06f, Hex(0x7d6a3a));
        Rect(p, 0.7f, 0.14f, 0.73f, 0.38f, Hex(0x333333));
        Polygon(p, {{0.73f, 0.14f}, {0.88f, 0.19f}, {0.73f, 0.25f}}, Hex(0xe53935));
        break;
    case BuildingType::Police:
        badge(0xbbdefb);
        Rect(p, 0.16f, 0.4f, 0.84f, 0.8f, Hex(0xf4f1ea));
        Rect(p, 0.16f, 0.4f, 0.84f, 0.48f, Hex(0x1e5bc6));
        Rect(p, 0.14f, 0.36f, 0.86f, 0.41f, Hex(0x163f8c));
        Rect(p, 0.36f, 0.27f, 0.5f, 0.36f, Hex(0xff1744));
        Rect(p, 0.5f, 0.27f, 0.64f, 0.36f, Hex(0x2979ff));
        WindowRow(p, 0.18f, 0.82f, 0.53f, 0.09f, 4, Hex(0xbfe3ff));
        Rect(p, 0.44f, 0.64f, 0.56f, 0.8f, Hex(0x163f8c));
        // The star badge over the door.
        Polygon(p, {{0.5f, 0.49f}, {0.52f, 0.54f}, {0.57f, 0.54f}, {0.53f, 0.57f}, {0.55f, 0.62f}, {0.5f, 0.59f},
                    {0.45f, 0.62f}, {0.47f, 0.57f}, {0.43f, 0.54f}, {0.48f, 0.54f}},
                Hex(0xffc107));
        break;
    case BuildingType::Pizza:
        badge(0xffe0b2);
        Rect(p, 0.2f, 0.5f, 0.8f, 0.8f, Hex(0xffcc80));
        Rect(p, 0.18f, 0.46f, 0.82f, 0.51f, Hex(0xbf360c));
        for (int i = 0; i < 6; ++i)
            Polygon(p, {{0.2f + i * 0.1f, 0.52f}, {0.3f + i * 0.1f, 0.52f}, {0.3f + i * 0.1f, 0.6f}, {0.2f + i * 0.1f, 0.6f}},
                    i % 2 ? white : Hex(0xe53935));
        Rect(p, 0.26f, 0.64f, 0.46f, 0.74f, glass);
        Rect(p, 0.56f, 0.62f, 0.68f, 0.8f, Hex(0x6d4c41));
        IconDisc(p, 0.5f, 0.3f, 0.15f, Hex(0xffb300));
        IconDisc(p, 0.5f, 0.3f, 0.12f, Hex(0xffe082));
        for (int i = 0; i < 5; ++i) {
            const float a = glm::two_pi<float>() * i / 5;
            IconDisc(p, 0.5f + std::cos(a) * 0.07f, 0.3f + std::sin(a) * 0.07f, 0.025f, Hex(0xd32f2f));
        }
        break;
    case BuildingType::NightClub:
        badge(0x4a2a6e);
        Rect(p, 0.17f, 0.42f, 0.83f, 0.8f, Hex(0x7b3fa8));
        Rect(p, 0.15f, 0.39f, 0.85f, 0.43f, Hex(0x3a1f5c));
        Rect(p, 0.17f, 0.52f, 0.83f, 0.54f, Hex(0x00e5ff));
        Rect(p, 0.17f, 0.7f, 0.83f, 0.72f, Hex(0xff3dbb));
        Rect(p, 0.42f, 0.6f, 0.58f, 0.8f, Hex(0x880e4f));
        // The neon sign on the roof and the mirror ball.
        Rect(p, 0.22f, 0.24f, 0.62f, 0.37f, Hex(0xff3dbb));
        Rect(p, 0.25f, 0.28f, 0.59f, 0.33f, Hex(0xfff176));
        Rect(p, 0.715f, 0.2f, 0.725f, 0.29f, Hex(0xcccccc));
        IconDisc(p, 0.72f, 0.32f, 0.07f, Hex(0xd0d8ff));
        IconDisc(p, 0.7f, 0.3f, 0.025f, white);
        break;
    case BuildingType::GasStation:
        badge(0xffcdd2);
        Rect(p, 0.12f, 0.34f, 0.88f, 0.42f, white);
        Rect(p, 0.12f, 0.4f, 0.88f, 0.43f, Hex(0xe53935));
        for (float x : {0.18f, 0.78f}) Rect(p, x, 0.43f, x + 0.04f, 0.8f, Hex(0xbdbdbd));
        for (float x : {0.32f, 0.56f}) {
            Rect(p, x, 0.56f, x + 0.12f, 0.8f, Hex(0xe53935));
            Rect(p, x + 0.02f, 0.6f, x + 0.1f, 0.66f, Hex(0x212121));
        }
        Rect(p, 0.7f, 0.12f, 0.86f, 0.26f, Hex(0xffc107));
        Rect(p, 0.77f, 0.26f, 0.79f, 0.34f, Hex(0x9e9e9e));
        break;
    case BuildingType::ApartmentHouse1:
    case BuildingType::ApartmentHouse2:
    case BuildingType::ApartmentHouse3: {
        const vec4 wall = type == BuildingType::ApartmentHouse1   ? Hex(0xf0a6a0)
                          : type == BuildingType::ApartmentHouse2 ? Hex(0x9fd8c8)
                                                                  : Hex(0xf6d36b);
        const int floors = type == BuildingType::ApartmentHouse1 ? 4 : type == BuildingType::ApartmentHouse2 ? 5 : 3;
        // The roof line follows from the ground at 0.8 and 0.11 per floor: three floors start at
        // 0.43, four at 0.32 and five at 0.21.
        const float top = 0.8f - floors * 0.11f - 0.04f;
        badge(type == BuildingType::ApartmentHouse2 ? 0xd6f0e8 : 0xfff3e0);
        Rect(p, 0.26f, top, 0.74f, 0.8f, wall);
        Rect(p, 0.26f, 0.72f, 0.74f, 0.8f, Shade(wall, 0.4f));
        // One row fewer than there are floors, as the ground floor holds the door. With four
        // floors the rows start at 0.37, 0.48 and 0.59 and end above the door at 0.7.
        for (int f = 0; f < floors - 1; ++f) WindowRow(p, 0.28f, 0.72f, top + 0.05f + f * 0.11f, 0.06f, 3, glass);
        Rect(p, 0.45f, 0.7f, 0.55f, 0.8f, Hex(0x6d4c41));
        if (type == BuildingType::ApartmentHouse3)
            Polygon(p, {{0.22f, top + 0.01f}, {0.5f, top - 0.16f}, {0.78f, top + 0.01f}}, Hex(0xc0392b));
        else
            Rect(p, 0.24f, top - 0.03f, 0.76f, top + 0.005f, Shade(wall, 0.5f));
        IconDisc(p, 0.2f, 0.66f, 0.07f, Hex(0x4caf50));
        Rect(p, 0.19f, 0.7f, 0.21f, 0.8f, Hex(0x7a4f2a));
        break;
    }
    case BuildingType::FireStation:
        badge(0xffccbc);
        Rect(p, 0.14f, 0.46f, 0.62f, 0.8f, Hex(0xc62828));
        Rect(p, 0.12f, 0.43f, 0.64f, 0.47f, Hex(0x8e1b1b));
        for (float x : {0.18f, 0.41f}) {
            Rect(p, x, 0.56f, x + 0.18f, 0.8f, white);
            for (int i = 1; i < 4; ++i) Rect(p, x, 0.56f + i * 0.06f, x + 0.18f, 0.57f + i * 0.06f, Hex(0xbdbdbd));
        }
        Rect(p, 0.2f, 0.49f, 0.56f, 0.54f, white);
        Rect(p, 0.64f, 0.26f, 0.84f, 0.8f, Hex(0xb71c1c));
        Polygon(p, {{0.62f, 0.27f}, {0.74f, 0.17f}, {0.86f, 0.27f}}, Hex(0x424242));
        for (int i = 0; i < 3; ++i) Rect(p, 0.7f, 0.33f + i * 0.13f, 0.78f, 0.4f + i * 0.13f, glass);
        break;
    case BuildingType::Bank:
        badge(0xfff8e1);
        Polygon(p, {{0.14f, 0.4f}, {0.5f, 0.2f}, {0.86f, 0.4f}}, Hex(0xd8c9a3));
        Rect(p, 0.16f, 0.4f, 0.84f, 0.45f, Hex(0xeee3c8));
        for (int i = 0; i < 5; ++i) Rect(p, 0.2f + i * 0.13f, 0.46f, 0.26f + i * 0.13f, 0.74f, white);
        Rect(p, 0.12f, 0.74f, 0.88f, 0.8f, Hex(0xcfc3a5));
        IconDisc(p, 0.5f, 0.33f, 0.06f, Hex(0xffc107));
        IconDisc(p, 0.5f, 0.33f, 0.04f, Hex(0xffe066));
        break;
    case BuildingType::Hospital:
        badge(0xe1f5fe);
        Rect(p, 0.16f, 0.28f, 0.84f, 0.8f, white);
        Rect(p, 0.14f, 0.25f, 0.86f, 0.29f, Hex(0xcfd8dc));
        WindowRow(p, 0.18f, 0.82f, 0.56f, 0.07f, 4, Hex(0xb3e5fc));
        WindowRow(p, 0.18f, 0.82f, 0.44f, 0.07f, 4, Hex(0xb3e5fc));
        Rect(p, 0.44f, 0.3f, 0.56f, 0.42f, Hex(0xe53935));
        Rect(p, 0.38f, 0.33f, 0.62f, 0.39f, Hex(0xe53935));
        Rect(p, 0.42f, 0.68f, 0.58f, 0.8f, Hex(0x80deea));
        break;
    case BuildingType::Market:
        badge(0xdcedc8);
        Rect(p, 0.16f, 0.4f, 0.84f, 0.8f, Hex(0xfff3e0));
        Rect(p, 0.2f, 0.24f, 0.8f, 0.36f, Hex(0x2e7d32));
        Rect(p, 0.24f, 0.28f, 0.76f, 0.32f, Hex(0xffeb3b));
        for (int i = 0; i < 7; ++i)
            Polygon(p, {{0.14f + i * 0.1f, 0.4f}, {0.24f + i * 0.1f, 0.4f}, {0.24f + i * 0.1f, 0.5f}, {0.14f + i * 0.1f, 0.5f}},
                    i % 2 ? white : Hex(0x43a047));
        {
            const unsigned fruit[] = {0xff7043, 0xffee58, 0x9ccc65, 0xef5350};
            for (int i = 0; i < 4; ++i) {
                Rect(p, 0.19f + i * 0.16f, 0.66f, 0.33f + i * 0.16f, 0.8f, Hex(0xa1887f));
                // Painted after its crate, so the lower half of the fruit lies over the crate's
                // upper edge.
                IconDisc(p, 0.26f + i * 0.16f, 0.64f, 0.05f, Hex(fruit[i]));
            }
        }
        break;
    case BuildingType::Diamond:
        badge(0xb2ebf2);
        Rect(p, 0.18f, 0.5f, 0.82f, 0.8f, Hex(0x37474f));
        Rect(p, 0.21f, 0.55f, 0.79f, 0.72f, Hex(0x80deea));
        Rect(p, 0.44f, 0.62f, 0.56f, 0.8f, Hex(0xffd54f));
        Polygon(p, {{0.32f, 0.32f}, {0.4f, 0.22f}, {0.6f, 0.22f}, {0.68f, 0.32f}, {0.5f, 0.47f}}, Hex(0x1e88e5));
        Polygon(p, {{0.38f, 0.32f}, {0.44f, 0.24f}, {0.56f, 0.24f}, {0.62f, 0.32f}, {0.5f, 0.43f}}, Hex(0x64d8ff));
        break;
    case BuildingType::None:
        badge(0xeeeeee);
        Rect(p, 0.26f, 0.46f, 0.74f, 0.8f, Hex(0xbdbdbd));
        Polygon(p, {{0.2f, 0.48f}, {0.5f, 0.22f}, {0.8f, 0.48f}}, dark);
        break;
    }
}

// Binds sprite names to painters; several names may share one. Nothing is painted in this function
// itself. The names are plain strings, so changing one here has to be matched wherever the sprite
// is asked for.
void RegisterIcons() {
    using engine::SceneArt;
    for (const char* name : {"Soft", "IconSoft", "IconCoin", "Coin", "Coins"}) SceneArt::RegisterSprite(name, CoinIcon);
    for (const char* name : {"Hard", "IconHard", "IconGem", "Gem", "Gems"}) SceneArt::RegisterSprite(name, GemIcon);
    for (const char* name : {"Tokens", "IconTokens", "IconToken", "Token"}) SceneArt::RegisterSprite(name, TokenIcon);
    SceneArt::RegisterSprite("Ad", AdIcon);
    SceneArt::RegisterSprite("Box", BoxIcon);
    SceneArt::RegisterSprite("Arrow", ArrowIcon);
    SceneArt::RegisterSprite("Lock", LockIcon);
    SceneArt::RegisterSprite("Close", CloseIcon);
    SceneArt::RegisterSprite("On", [](engine::SpritePixels& p) { Toggle(p, true); });
    SceneArt::RegisterSprite("Off", [](engine::SpritePixels& p) { Toggle(p, false); });
    SceneArt::RegisterSprite("Tap", TapIcon);
    SceneArt::RegisterSprite("FlagEn", FlagEn);
    SceneArt::RegisterSprite("FlagRu", FlagRu);
    // An invisible hit area.
    SceneArt::RegisterSprite("Transparent", [](engine::SpritePixels&) {});
    // The sprite's name is taken from the enumerator, so renaming a BuildingType renames its icon
    // too. The painter captures type by value because it runs after the loop variable is gone.
    for (BuildingType type : framework::EnumTools::GetValues<BuildingType>(true))
        SceneArt::RegisterSprite(std::string(framework::EnumTools::Name(type)),
                                 [type](engine::SpritePixels& p) { BuildingIcon(p, type); });
    // The building picture shown for a kind that has none.
    SceneArt::RegisterSprite("Buildings/None", [](engine::SpritePixels& p) { BuildingIcon(p, BuildingType::None); });
}

// The interface's plates: drawn by the backend at any size.
void RegisterPanels() {
    using engine::PanelStyle;
    using engine::SceneArt;
    // Passed as the third colour to the plates whose last value is 0.
    const vec4 clear(0.0f);
    SceneArt::RegisterPanel("Button", PanelStyle{Hex(0x7ee05a), Hex(0x3f9e2c), Hex(0x2b6e1e), 28.0f, 5.0f});
    SceneArt::RegisterPanel("ButtonBlue", PanelStyle{Hex(0x64b5f6), Hex(0x1e78c8), Hex(0x14508a), 28.0f, 5.0f});
    SceneArt::RegisterPanel("ButtonOrange", PanelStyle{Hex(0xffc35a), Hex(0xf08a1c), Hex(0xa85a0c), 28.0f, 5.0f});
    SceneArt::RegisterPanel("WindowBack", PanelStyle{Hex(0xfff8e7), Hex(0xf3e2bd), Hex(0x8d6e63), 40.0f, 8.0f});
    SceneArt::RegisterPanel("Panel", PanelStyle{Hex(0xffffff), Hex(0xeceff1), Hex(0x90a4ae), 24.0f, 4.0f});
    SceneArt::RegisterPanel("MessageBack",
                            PanelStyle{vec4(0.1f, 0.1f, 0.16f, 0.82f), vec4(0.06f, 0.06f, 0.1f, 0.82f), clear, 45.0f, 0.0f});
    SceneArt::RegisterPanel("LoadingBack", PanelStyle{Hex(0x7ec8f0), Hex(0x2f7fc1), clear, 0.0f, 0.0f});
    SceneArt::RegisterPanel("Dim", PanelStyle{vec4(1.0f), vec4(1.0f), clear, 0.0f, 0.0f});
    SceneArt::RegisterPanel("HudBar", PanelStyle{vec4(0.12f, 0.14f, 0.24f, 0.78f), vec4(0.08f, 0.09f, 0.16f, 0.78f),
                                                 vec4(1.0f, 1.0f, 1.0f, 0.25f), 30.0f, 3.0f});
}

// Steps 0 to 8, so nine degrees of darkness. More steps would fade more smoothly but multiply the
// building meshes kept in the cache.
constexpr int DARK_STEPS = 8;
// Steps 0 to 8 as well: both ends are needed, upright and fully tipped, so there are nine meshes
// for a tipping piece.
constexpr int TIP_STEPS = 8;

// ---- Marauders

enum class PoseKind { Run = 0, Sprint, Kick, Jump, Hang };
// Here the steps run from 0 to 7 only: a loop's end is its start, so a ninth pose would repeat the
// first.
constexpr int POSE_STEPS = 8;

struct Outfit {
    vec4 shirt, pants, mask, skin;
};

// Chooses one of four outfits from the skin's name, so a marauder keeps its clothes from frame to
// frame and run to run without storing anything. Different names may share an outfit.
Outfit OutfitFor(const std::string& skinName) {
    static const Outfit outfits[] = {
        {Hex(0xe53935), Hex(0x263238), Hex(0x212121), Hex(0xf1c27d)},
        {Hex(0x1e88e5), Hex(0x3e2723), Hex(0xfdd835), Hex(0xe0ac69)},
        {Hex(0x43a047), Hex(0x37474f), Hex(0x6a1b9a), Hex(0xc68642)},
        {Hex(0xff9800), Hex(0x1a237e), Hex(0x212121), Hex(0xf1c27d)},
    };
    std::size_t h = 0;
    // A small hash that wraps on overflow, which is well defined for an unsigned type. The cast
    // keeps bytes above 127 positive. The name "A" gives 65, and 65 % 4 = 1 picks the second
    // outfit.
    for (char c : skinName) h = h * 31 + static_cast<unsigned char>(c);
    return outfits[h % std::size(outfits)];
}

// A limb hanging from a joint, swung forward (towards +z) by angle radians.
void Limb(ArtMesh& m, vec3 joint, vec3 size, float angle, vec4 color, float side = 0.0f) {
    // The box hangs below the origin, which is the joint, so turning it swings the far end and
    // leaves the joint in place.
    ArtMesh limb;
    // Closed: a swinging limb shows its end.
    limb.AddBox({0, -size.y, 0}, size, color, true);
    glm::mat4 t = glm::translate(glm::mat4(1.0f), joint);
    // A positive turn about x would swing a hanging limb backwards, hence the minus: angle 1.5
    // lifts it nearly level in front, and 3 holds it almost straight up.
    t = glm::rotate(t, -angle, vec3(1, 0, 0));
    // Written last, so it acts first: the limb is splayed sideways and then swung. A positive side
    // moves the end towards +x, so the left arm at -x gets the negative value.
    if (side != 0.0f) t = glm::rotate(t, side, vec3(0, 0, 1));
    m.Append(limb, t);
}

// A marauder facing +z, about a quarter of a building high.
ArtMeshPtr Marauder(const Outfit& o, PoseKind pose, int step) {
    // Works out joint angles for the pose, hangs the legs on the hips, tilts the torso with its
    // arms over them and lifts the whole figure last.
    auto m = std::make_shared<ArtMesh>();
    // The middle of each step, so no two steps of a loop are the same resting pose.
    const float t = (static_cast<float>(step) + 0.5f) / POSE_STEPS;
    const float swing = std::sin(t * glm::two_pi<float>());
    // Angles are in radians and lift in the mesh's own units. A pose sets only what differs from
    // standing still.
    float legL = 0, legR = 0, armL = 0, armR = 0, lean = 0, lift = 0, armSide = 0.15f;
    switch (pose) {
    case PoseKind::Run:
        // Each arm swings against the leg on its own side, as in a real run. Sprint uses the same
        // scheme with larger angles and a deeper lean.
        legL = 0.6f * swing, legR = -legL, armL = -0.7f * swing, armR = -armL, lean = 0.15f;
        // The absolute value makes the body rise twice per loop, once for each stride.
        lift = 0.012f * std::abs(swing);
        break;
    case PoseKind::Sprint:
        legL = 1.0f * swing, legR = -legL, armL = -1.1f * swing, armR = -armL, lean = 0.4f;
        lift = 0.02f * std::abs(swing);
        break;
    case PoseKind::Kick: {
        // Half a sine wave: the kick grows out of standing and returns to it, where a full wave
        // would also swing backwards. At steps 3 and 4 it reaches 0.98, which lifts the leg by
        // about 84 degrees while the negative lean tips the body back.
        const float k = std::sin(t * glm::pi<float>());
        legR = 1.5f * k, legL = -0.15f * k, armL = -0.9f * k, armR = 0.5f * k, lean = -0.25f * k;
        break;
    }
    case PoseKind::Jump: {
        const float k = std::sin(t * glm::pi<float>());
        lift = 0.16f * k, legL = 0.7f * k, legR = -0.4f * k, armL = armR = 2.4f * k, armSide = 0.3f;
        break;
    }
    case PoseKind::Hang:
        // Arms and height stay fixed as if holding on to an edge; only the legs and the lean sway.
        lift = 0.12f, armL = armR = 3.0f, armSide = 0.05f;
        legL = 0.2f * swing, legR = -0.2f * swing, lean = 0.05f * swing;
        break;
    }
    // Both the height of the hips and the length of the legs, so a straight leg just reaches the
    // ground at y 0.
    constexpr float HIP = 0.11f;
    ArtMesh body;
    Limb(body, {-0.028f, HIP, 0}, {0.04f, HIP, 0.045f}, legL, o.pants);
    Limb(body, {0.028f, HIP, 0}, {0.04f, HIP, 0.045f}, legR, o.pants);
    // Shoes at the ends of the legs.
    Limb(body, {-0.028f, HIP, 0}, {0.046f, HIP + 0.005f, 0.02f}, legL, Hex(0x212121));
    Limb(body, {0.028f, HIP, 0}, {0.046f, HIP + 0.005f, 0.02f}, legR, Hex(0x212121));
    ArtMesh torso;
    torso.AddBox({0, 0, 0}, {0.1f, 0.09f, 0.06f}, o.shirt);
    torso.AddBox({0, 0.09f, 0}, {0.075f, 0.07f, 0.07f}, o.skin);
    torso.AddBox({0, 0.115f, 0.0f}, {0.08f, 0.025f, 0.075f}, o.mask);  // the bandit's mask over the eyes
    torso.AddBox({0, 0.16f, 0}, {0.08f, 0.018f, 0.075f}, o.pants);      // a cap
    torso.AddBox({0, 0.16f, 0.045f}, {0.07f, 0.008f, 0.03f}, o.pants);
    torso.AddBox({0, 0.02f, -0.045f}, {0.07f, 0.06f, 0.03f}, Hex(0x8d6e63));  // the loot bag
    // Arms belong to the torso and so follow its lean, while the legs are added to body directly
    // and stay under the hips.
    Limb(torso, {-0.062f, 0.085f, 0}, {0.028f, 0.08f, 0.032f}, armL, o.shirt, -armSide);
    Limb(torso, {0.062f, 0.085f, 0}, {0.028f, 0.08f, 0.032f}, armR, o.shirt, armSide);
    glm::mat4 up = glm::translate(glm::mat4(1.0f), vec3(0, HIP, 0));
    // The torso is modelled with the hips at its origin, so this bends it at the waist; a positive
    // lean goes forward, towards +z.
    up = glm::rotate(up, lean, vec3(1, 0, 0));
    body.Append(torso, up);
    m->Append(body, glm::translate(glm::mat4(1.0f), vec3(0, lift, 0)));
    return m;
}

// The animator's state names the pose; the run loop turns into a sprint while the view says so.
PoseKind PoseOf(const std::string& state, bool sprinting) {
    // Names are compared exactly, and a state not listed here falls through to running. The sprint
    // flag counts only there: a kick, jump or hang ignores it.
    if (state == "Kick") return PoseKind::Kick;
    if (state == "Jump") return PoseKind::Jump;
    if (state == "BracedHang") return PoseKind::Hang;
    return sprinting ? PoseKind::Sprint : PoseKind::Run;
}

int PoseStep(float normalizedTime) {
    // Keeps the fraction of the time, so a looping clip repeats: 2.3 gives 0.3 and step 2. Taking
    // floor also handles negative times, where -0.25 becomes 0.75 and step 6.
    const float t = normalizedTime - std::floor(normalizedTime);
    // The clamp matters when a tiny negative time rounds up to exactly 1, which would otherwise
    // give step 8.
    return std::clamp(static_cast<int>(t * POSE_STEPS), 0, POSE_STEPS - 1);
}

// ---- The helicopter

ArtMeshPtr Helicopter(int rotorStep) {
    auto m = std::make_shared<ArtMesh>();
    const vec4 body = Hex(0xffb300), dark = Hex(0x37474f), glass = Hex(0x81d4fa);
    m->AddBox({0, 0, 0}, {0.36f, 0.26f, 0.6f}, body);
    m->AddBox({0, 0.06f, 0.25f}, {0.3f, 0.16f, 0.16f}, glass);
    m->AddBox({0, 0.1f, -0.55f}, {0.08f, 0.08f, 0.6f}, body);
    m->AddBox({0.05f, 0.08f, -0.82f}, {0.02f, 0.2f, 0.12f}, dark);
    for (float x : {-0.16f, 0.16f}) m->AddBox({x, -0.08f, 0}, {0.03f, 0.03f, 0.6f}, dark);
    m->AddPrism({0, 0.26f, 0}, 0.03f, 0.06f, 6, dark);
    // An eighth of a turn halved, 22.5 degrees per step. Eight steps make half a turn, after which
    // the two crossed bars look as they did at the start, so the loop closes without a jump.
    const float a = static_cast<float>(rotorStep) * glm::quarter_pi<float>() * 0.5f;
    for (int i = 0; i < 2; ++i) {
        ArtMesh blade;
        blade.AddBox({0, 0, 0}, {1.1f, 0.012f, 0.06f}, dark);
        glm::mat4 t = glm::translate(glm::mat4(1.0f), vec3(0, 0.32f, 0));
        // The second bar is a right angle further on. Each bar is modelled through the mast, so
        // two of them make four blades.
        t = glm::rotate(t, a + glm::half_pi<float>() * static_cast<float>(i), vec3(0, 1, 0));
        m->Append(blade, t);
    }
    return m;
}


// ---- Pieces of the wreckage, each in its object's own space, standing on its origin.

// A flat stroke on the ground from a to b (x, z), facing up.
void GroundStroke(ArtMesh& m, glm::vec2 a, glm::vec2 b, float width, float y, vec4 color) {
    // The ground version of Stroke: the same half-width normal, and a and b must differ here too.
    // The corner order makes the quad face up.
    const glm::vec2 d = glm::normalize(b - a), n = glm::vec2(-d.y, d.x) * (width * 0.5f);
    auto at = [y](glm::vec2 p) { return vec3(p.x, y, p.y); };
    m.AddQuad(at(a - n), at(a + n), at(b + n), at(b - n), color);
}

// A flat blob on the ground, facing up.
void GroundBlob(ArtMesh& m, glm::vec2 radii, int points, vec4 color) {
    for (int i = 0; i < points; ++i) {
        auto at = [&](int j) {
            const float a = glm::two_pi<float>() * static_cast<float>(j) / static_cast<float>(points);
            // Varies the radius between half and full from point to point for an uneven outline.
            // It depends on the index alone, so the blob is the same each time.
            const float wobble = 0.75f + 0.25f * std::sin(static_cast<float>(j) * 2.7f);
            return vec3(std::cos(a) * radii.x * wobble, 0.0f, std::sin(a) * radii.y * wobble);
        };
        // The later rim point comes first so that the triangle faces up; in the other order it
        // would be seen only from below.
        m.AddTriangle(vec3(0.0f), at(i + 1), at(i), color);
    }
}

// A seven-segment digit on a plate facing +z, its bottom at y; seen from the front, -x is on the right.
void SegmentDigit(ArtMesh& m, int digit, float y, vec4 color) {
    // Segments a to g: top, top right, bottom right, bottom, bottom left, top left, middle.
    static const int SEGMENTS[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
    // Bit i lights seg[i], so the table and the list of boxes must keep the same order. A value
    // outside 0 to 9 shows as the nearest digit.
    const int on = SEGMENTS[std::clamp(digit, 0, 9)];
    const float w = 0.07f, h = 0.12f, t = 0.016f, z = 0.012f;
    const struct {
        float x, y, sx, sy;
    } seg[7] = {{0, h, w, t},          {-w / 2, h * 0.75f, t, h / 2}, {-w / 2, h * 0.25f, t, h / 2}, {0, 0, w, t},
                {w / 2, h * 0.25f, t, h / 2}, {w / 2, h * 0.75f, t, h / 2}, {0, h / 2, w, t}};
    for (int i = 0; i < 7; ++i)
        if (on & (1 << i)) m.AddBox({seg[i].x, y + seg[i].y - seg[i].sy / 2, z}, {seg[i].sx, seg[i].sy, 0.004f}, color, true);
}

// Builds one piece by its kind. Only the digit reads value and only the bin reads tip, which runs
// from 0 upright to 1 lying down; the other kinds look the same whatever is passed.
ArtMeshPtr PieceMesh(DestructionLook::Kind kind, int value, float tip) {
    using K = DestructionLook::Kind;
    auto m = std::make_shared<ArtMesh>();
    switch (kind) {
    case K::Plank:
        m->AddBox({0, -0.02f, 0}, {0.32f, 0.04f, 0.02f}, Hex(0x9c6b3a), true);
        m->AddBox({0, -0.004f, 0.0f}, {0.3f, 0.008f, 0.022f}, Hex(0x7a4f2a), true);
        for (float x : {-0.13f, 0.13f}) m->AddBox({x, -0.006f, 0.012f}, {0.012f, 0.012f, 0.004f}, Hex(0x424242), true);
        break;
    case K::Tape:
        for (float x : {-0.44f, 0.44f}) {
            m->AddPrism({x, 0, 0}, 0.014f, 0.14f, 6, Hex(0xe53935));
            m->AddPrism({x, 0.05f, 0}, 0.0145f, 0.03f, 6, Hex(0xffffff));
        }
        m->AddBox({0, 0.1f, 0}, {0.88f, 0.03f, 0.006f}, Hex(0xffd600), true);
        // The dark stripes are 0.002 thicker than the tape, so they stand out on both faces
        // instead of flickering with it.
        for (int i = 0; i < 8; ++i) m->AddBox({-0.39f + 0.111f * static_cast<float>(i), 0.1f, 0}, {0.035f, 0.03f, 0.008f}, Hex(0x212121), true);
        break;
    case K::Graffiti: {
        const vec4 pink = Hex(0xff3dbb), lime = Hex(0x76ff03);
        const glm::vec2 zig[] = {{-0.09f, -0.03f}, {-0.05f, 0.04f}, {-0.01f, -0.04f}, {0.03f, 0.04f}, {0.07f, -0.03f}};
        for (int i = 0; i + 1 < 5; ++i) GroundStroke(*m, zig[i], zig[i + 1], 0.018f, 0.0f, pink);
        // Raised by 0.001 above the pink zigzag, so the two paints do not share a plane.
        GroundStroke(*m, {-0.1f, 0.065f}, {0.1f, 0.06f}, 0.012f, 0.001f, lime);
        break;
    }
    case K::Soot:
        GroundBlob(*m, {0.13f, 0.07f}, 12, Hex(0x262626));
        break;
    case K::Showcase:
        m->AddBox({0, 0, 0}, {0.13f, 0.03f, 0.09f}, Hex(0x455a64));
        m->AddBox({0, 0.03f, 0}, {0.12f, 0.13f, 0.08f}, Hex(0xb3e5fc));
        m->AddBox({0, 0.06f, 0}, {0.05f, 0.04f, 0.04f}, Hex(0xffc107));
        m->AddBox({0, 0.16f, 0}, {0.13f, 0.02f, 0.09f}, Hex(0x455a64));
        break;
    case K::Shard: {
        const vec3 a(-0.022f, -0.012f, 0), b(0.022f, -0.01f, 0.004f), c(0.002f, 0.024f, -0.004f);
        // The same triangle in both windings, each with its own tint, so the shard is seen from
        // both sides and glints as it turns.
        m->AddTriangle(a, b, c, Hex(0xcfefff));
        m->AddTriangle(a, c, b, Hex(0x9fd8f0));
        break;
    }
    case K::Pole:
        m->AddPrism({0, 0, 0}, 0.012f, 0.36f, 6, Hex(0x9e9e9e));
        m->AddBox({0.05f, 0.35f, 0}, {0.1f, 0.012f, 0.012f}, Hex(0x9e9e9e), true);
        break;
    case K::Sign:
        m->AddBox({0.1f, -0.1f, 0}, {0.16f, 0.1f, 0.02f}, Hex(0xff7043), true);
        m->AddBox({0.1f, -0.065f, 0}, {0.12f, 0.022f, 0.024f}, Hex(0xffffff), true);
        break;
    case K::Bin: {
        // Tips forward about its front foot; the rubbish spills once it is down.
        ArtMesh bin;
        // Set back by 0.045, a little more than its radius, so that its front foot lies at the
        // origin. The turn below then pivots there, and the shift back by 0.045 centres the
        // upright bin on the piece's origin.
        bin.AddPrism({0, 0, -0.045f}, 0.042f, 0.1f, 8, Hex(0x2e7d32));
        bin.AddPrism({0, 0.1f, -0.045f}, 0.046f, 0.016f, 8, Hex(0x1b5e20));
        Underside(bin, {0, 0, -0.045f}, 0.042f, 8, Hex(0x1b5e20));
        glm::mat4 t = glm::translate(glm::mat4(1.0f), vec3(0, 0, 0.045f));
        t = glm::rotate(t, tip * glm::half_pi<float>(), vec3(1, 0, 0));
        m->Append(bin, t);
        // Register passes tip in eighths, so the rubbish appears from 5/8 on and is not yet there
        // at 4/8.
        if (tip > 0.6f)
            for (int i = 0; i < 4; ++i)
                m->AddBox({-0.04f + 0.027f * static_cast<float>(i), 0, 0.16f + 0.02f * static_cast<float>(i % 2)},
                          {0.02f, 0.015f, 0.02f}, i % 2 ? Hex(0xeeeeee) : Hex(0x8d6e63));
        break;
    }
    case K::Barrel:
        m->AddPrism({0, 0, 0}, 0.04f, 0.1f, 10, Hex(0x8d3b1f));
        for (float y : {0.02f, 0.07f}) m->AddPrism({0, y, 0}, 0.0415f, 0.01f, 10, Hex(0x4e2410));
        break;
    case K::Fire:
        m->AddPrism({0, 0, 0}, 0.035f, 0.09f, 6, Hex(0xff6d00), 0.0f);
        m->AddPrism({0.012f, 0, 0.008f}, 0.022f, 0.13f, 5, Hex(0xffab00), 0.0f);
        m->AddPrism({-0.01f, 0, -0.006f}, 0.016f, 0.07f, 5, Hex(0xffea00), 0.0f);
        break;
    case K::Brick:
        m->AddBox({0, -0.04f, 0}, {0.07f, 0.03f, 0.04f}, Hex(0xa1544a));
        m->AddBox({0.02f, -0.01f, 0.01f}, {0.05f, 0.025f, 0.035f}, Hex(0x9e9e9e));
        break;
    case K::Digit: {
        // The plate turns to the camera's side of the lot (+x and +z).
        ArtMesh plate;
        plate.AddPrism({0, 0, -0.02f}, 0.012f, 0.22f, 6, Hex(0x9e9e9e));
        plate.AddBox({0, 0.2f, 0}, {0.13f, 0.17f, 0.02f}, Hex(0xfafafa), true);
        // Larger than the white plate and set 0.002 further back, so that only a red rim shows
        // around its front.
        plate.AddBox({0, 0.2f, -0.002f}, {0.145f, 0.185f, 0.02f}, Hex(0xc62828), true);
        SegmentDigit(plate, value, 0.225f, Hex(0xc62828));
        m->Append(plate, glm::rotate(glm::mat4(1.0f), glm::quarter_pi<float>(), vec3(0, 1, 0)));
        break;
    }
    }
    return m;
}

}  // namespace

// With only the share of destruction given, Wear keeps its defaults: the windows are lit and
// darken along with the damage. Values outside 0 to 1 are clamped first.
ArtMeshPtr CityArt::BuildingMesh(BuildingType type, float destruction) {
    return Building(type, Wear{std::clamp(destruction, 0.0f, 1.0f)});
}

ArtMeshPtr CityArt::RoadMesh(Road::Type type) { return RoadTile(type); }

// Runs the same steps as the UnitView callback below, from names and time to outfit, pose and
// step, but without a view and without the cache.
ArtMeshPtr CityArt::MarauderMesh(const std::string& skin, const std::string& state, bool sprinting, float normalizedTime) {
    return Marauder(OutfitFor(skin), PoseOf(state, sprinting), PoseStep(normalizedTime));
}

ArtMeshPtr CityArt::HelicopterMesh(float seconds) {
    // Eight rotor positions a quarter turn apart make the blades blur as they spin.
    const int step = static_cast<int>(std::floor(seconds * 30.0f)) % 8;
    // The remainder keeps the sign of a negative number, so a time before 0 would give a negative
    // step: -3 becomes 5.
    return Helicopter(step < 0 ? step + 8 : step);
}

// Sets up the caches and hands SceneArt the callbacks, colour, icons and panels. The callbacks run
// later, with live components, and turn each into a mesh.
void CityArt::Register() {
    using BuildingKey = std::tuple<int, int, int, bool>;
    // The callback captures the shared_ptr by value, which keeps the map alive after this function
    // returns. The other caches below are held in the same way.
    auto buildings = std::make_shared<std::map<BuildingKey, ArtMeshPtr>>();
    engine::SceneArt::Register<BuildingView>(
        [buildings](const BuildingView& view) -> ArtMeshPtr {
            // The property ids are looked up once, on the first building, and reused for all later
            // ones.
            static const int COLOR = engine::Shader::PropertyToID("_Color");
            static const int LIT = engine::Shader::PropertyToID("_Idx");
            const BuildingAsset* asset = view.Asset();
            // A view without an asset is drawn whole: max and level both stay 0, and the check on
            // max below avoids a division by zero.
            const int max = asset ? asset->MaxDestructionLevel() : 0;
            // Capped so that the quarter below cannot exceed 4.
            const int level = asset ? std::min(asset->CurrentDestructionLevel(), max) : 0;
            // Looks are kept per kind, per quarter of destruction and per step of the windows' darkening.
            const int quarter = max > 0 ? (level * 4 + max - 1) / max : 0;
            Wear wear{static_cast<float>(quarter) / 4.0f};
            // Stays -1 when there is no facade: the windows then follow the destruction. It is a
            // key of its own, apart from step 0, which means a facade at full light.
            int darkStep = -1;
            if (const engine::MeshRenderer* facade = asset ? asset->Facade() : nullptr) {
                // The windows effect dims the facade's light from white down to 0.4 at the last stage.
                const float light = facade->GetEffectiveColor(COLOR).r;
                // Maps the light from 1 down to 0.4 onto the steps 0 to 8: a light of 0.7 gives
                // 0.3 / 0.6 = 0.5 and step 4. The clamp covers facades lit outside that range.
                darkStep = static_cast<int>(std::lround(std::clamp((1.0f - light) / 0.6f, 0.0f, 1.0f) * DARK_STEPS));
                // Taken from the rounded step and not from the light itself, so the mesh depends
                // only on its key. With the raw value, the first view to arrive would decide the
                // shade for all that share the entry.
                wear.dark = static_cast<float>(darkStep) / DARK_STEPS;
                wear.lit = facade->GetEffectiveInt(LIT) != 0;
            }
            // On a miss the map inserts an empty pointer, which is filled in place through the
            // reference. The key has to hold everything Building reads; a new input to the look
            // must be added here or stale meshes would be shown.
            auto& mesh = (*buildings)[{static_cast<int>(view.Type()), quarter, darkStep, wear.lit}];
            if (!mesh) mesh = Building(view.Type(), wear);
            return mesh;
        },
        true);
    using PieceKey = std::tuple<int, int, int>;
    auto pieces = std::make_shared<std::map<PieceKey, ArtMeshPtr>>();
    engine::SceneArt::Register<DestructionLook>(
        [pieces](const DestructionLook& look) -> ArtMeshPtr {
            // A tipping piece follows its animator's clip in eight steps.
            int step = 0;
            // Pieces without an animator stay at step 0, upright. Time past the clip's end is
            // clamped to the last step, so a fallen piece stays down, where PoseStep would start
            // over.
            if (const auto* animator = look.gameObject().GetComponent<engine::Animator>())
                step = std::clamp(static_cast<int>(std::lround(animator->NormalizedTime() * TIP_STEPS)), 0, TIP_STEPS);
            auto& mesh = (*pieces)[{static_cast<int>(look.kind), look.value, step}];
            if (!mesh) mesh = PieceMesh(look.kind, look.value, static_cast<float>(step) / TIP_STEPS);
            return mesh;
        },
        false, true);
    auto roads = std::make_shared<std::map<int, ArtMeshPtr>>();
    engine::SceneArt::Register<Road>([roads](const Road& road) -> ArtMeshPtr {
        // A road's mesh depends on its type alone, so all tiles of one type share a single mesh.
        auto& mesh = (*roads)[static_cast<int>(road.GetType())];
        if (!mesh) mesh = RoadTile(road.GetType());
        return mesh;
    });
    // A pointer to a pointer: the lambda cannot assign to its own captured copy, but it can fill
    // the slot that it points to. The trees are therefore built once, when first asked for.
    auto ground = std::make_shared<ArtMeshPtr>();
    engine::SceneArt::Register<CityScene>([ground](const CityScene&) -> ArtMeshPtr {
        if (!*ground) {
            *ground = Trees();
        }
        return *ground;
    });
    using PoseKey = std::tuple<std::size_t, int, int>;
    auto poses = std::make_shared<std::map<PoseKey, ArtMeshPtr>>();
    engine::SceneArt::Register<UnitView>(
        [poses](const UnitView& view) -> ArtMeshPtr {
            const engine::Animator* animator = view.GetAnimator();
            // A view whose skin is not shown yet draws nothing.
            if (!animator || !animator->gameObject().activeInHierarchy()) return nullptr;
            // The name of the animator's object serves as the skin: it picks the outfit and is
            // part of the key.
            const std::string& skin = animator->gameObject().name();
            const PoseKind pose = PoseOf(animator->CurrentState(), animator->GetBool("IsSprinting"));
            const int step = PoseStep(animator->NormalizedTime());
            // The cache grows with skins and not with units: five poses of eight steps make at
            // most 40 meshes for a skin, however many marauders wear it.
            auto& mesh = (*poses)[{std::hash<std::string>{}(skin), static_cast<int>(pose), step}];
            if (!mesh) mesh = Marauder(OutfitFor(skin), pose, step);
            return mesh;
        },
        true);
    // Its rotor turns with the game's time: one cached mesh per rotor position.
    auto rotors = std::make_shared<std::array<ArtMeshPtr, 8>>();
    engine::SceneArt::Register<HelicopterView>([rotors](const HelicopterView&) -> ArtMeshPtr {
        // Thirty steps a second, wrapped to eight as in HelicopterMesh; the array's size must
        // match that eight. All helicopters read the same clock, so their rotors turn in step.
        const int step = static_cast<int>(std::floor(engine::Time::UnscaledTime() * 30.0)) % 8;
        auto& mesh = (*rotors)[static_cast<std::size_t>(step < 0 ? step + 8 : step)];
        if (!mesh) mesh = Helicopter(step < 0 ? step + 8 : step);
        return mesh;
    });
    // The same colour that Trees is meant to stand on, as its mesh has no ground of its own.
    engine::SceneArt::SetGroundColor(LAWN);
    RegisterIcons();
    RegisterPanels();
}

}  // namespace game
