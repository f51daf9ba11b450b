// The city's look built in code: every kind its own, destruction that shows, poses that differ, icons.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/SceneArt.h"
#include "framework/tools/EnumTools.h"
#include "game/views/CityArt.h"
#include "support/TestSupport.h"

namespace {

using game::BuildingType;
using game::CityArt;

// The colours a mesh uses, each with its share of the vertices.
std::map<std::tuple<int, int, int>, double> Palette(const engine::ArtMesh& m) {
    // Channels are cut to 0..255 for the key, so nearly equal colours can fall together. With 200
    // vertices, 50 of one colour add 1/200 each, a share of about 0.25. An empty mesh gives an
    // empty map, as the division sits inside the loop.
    std::map<std::tuple<int, int, int>, double> out;
    for (const auto& v : m.vertices)
        out[{static_cast<int>(v.color.r * 255), static_cast<int>(v.color.g * 255), static_cast<int>(v.color.b * 255)}] +=
            1.0 / static_cast<double>(m.vertices.size());
    return out;
}

// Mean of red plus green plus blue per vertex, 0 to 3 for channels within 0..1; alpha and face
// size play no part. The mesh must have vertices, or the division is 0/0.
double Brightness(const engine::ArtMesh& m) {
    double sum = 0;
    for (const auto& v : m.vertices) sum += v.color.r + v.color.g + v.color.b;
    return sum / static_cast<double>(m.vertices.size());
}

// The minimum is taken per axis, so x, y and z may come from different vertices: this is a corner
// of the bounding box, not a point of the mesh. With no vertices the starting 1e9 comes back.
glm::vec3 Lowest(const engine::ArtMesh& m) {
    glm::vec3 lo(1e9f);
    for (const auto& v : m.vertices) lo = glm::min(lo, v.position);
    return lo;
}

glm::vec3 Highest(const engine::ArtMesh& m) {
    glm::vec3 hi(-1e9f);
    for (const auto& v : m.vertices) hi = glm::max(hi, v.position);
    return hi;
}

TEST(CityArtTest, EveryBuildingKindHasALookOfItsOwn) {
    // A look is the vertex count together with the palette, so two kinds count as the same only
    // when both agree. Shape is not compared.
    std::set<std::pair<std::size_t, std::map<std::tuple<int, int, int>, double>>> looks;
    int kinds = 0;
    for (const auto& member : framework::EnumMembers<BuildingType>::list) {
        if (member.value == BuildingType::None) continue;
        const auto mesh = CityArt::BuildingMesh(member.value, 0.0f);
        ASSERT_GT(mesh->vertices.size(), 100u) << member.name;
        EXPECT_GT(Highest(*mesh).y, 0.3f) << member.name << " does not stand up";
        looks.insert({mesh->vertices.size(), Palette(*mesh)});
        ++kinds;
    }
    // The set drops repeats: two kinds with one look would leave it one short of kinds.
    EXPECT_EQ(static_cast<int>(looks.size()), kinds);
}

TEST(CityArtTest, DestructionDarkensWindowsThenBoardsThemAndSmokes) {
    for (BuildingType type : {BuildingType::Police, BuildingType::ApartmentHouse2, BuildingType::Diamond}) {
        const auto whole = CityArt::BuildingMesh(type, 0.0f);
        const auto half = CityArt::BuildingMesh(type, 0.5f);
        const auto wrecked = CityArt::BuildingMesh(type, 1.0f);
        // Averaged per vertex, so the damaged mesh's larger vertex count does not raise the figure
        // by itself.
        EXPECT_LT(Brightness(*half), Brightness(*whole)) << static_cast<int>(type);
        // Boards, shards and smoke are more to it, not less.
        EXPECT_GT(half->vertices.size(), whole->vertices.size()) << static_cast<int>(type);
        EXPECT_GT(wrecked->vertices.size(), half->vertices.size()) << static_cast<int>(type);
        EXPECT_GT(Highest(*wrecked).y, Highest(*whole).y - 0.25f) << "smoke rises above the wreck";
    }
}

TEST(CityArtTest, RoadsHaveTheirArmsWhereTheirTypeSays) {
    const auto straight = CityArt::RoadMesh(game::Road::Type::Straight);
    const auto corner = CityArt::RoadMesh(game::Road::Type::Corner);
    const auto cross = CityArt::RoadMesh(game::Road::Type::Cross);
    // A straight road runs along z; a corner turns to +x; a crossing reaches out all four ways.
    EXPECT_LT(Highest(*straight).x, 0.5f);
    EXPECT_GT(Highest(*straight).z, 0.8f);
    EXPECT_GT(Highest(*corner).x, 0.8f);
    // The two bounds pin the corner's -x side between -0.5 and -0.3: the road has some width there
    // but no arm, which would reach past -0.8 as the crossing's does.
    EXPECT_LT(Lowest(*corner).x, -0.3f);
    EXPECT_GT(Lowest(*corner).x, -0.5f);
    EXPECT_LT(Lowest(*cross).x, -0.8f);
    EXPECT_GT(Highest(*cross).x, 0.8f);
    EXPECT_LT(Lowest(*cross).z, -0.8f);
    EXPECT_LT(Highest(*cross).y, 0.05f) << "roads lie flat";
}

TEST(CityArtTest, MaraudersShowTheirRunSprintKickJumpAndHang) {
    // run1 differs from run0 in the last argument alone, and sprint in the flag alone, so a
    // difference found below comes from that one argument.
    const auto run0 = CityArt::MarauderMesh("Base1", "Run", false, 0.1f);
    const auto run1 = CityArt::MarauderMesh("Base1", "Run", false, 0.6f);
    const auto sprint = CityArt::MarauderMesh("Base1", "Run", true, 0.1f);
    const auto kick = CityArt::MarauderMesh("Base1", "Kick", false, 0.5f);
    const auto jump = CityArt::MarauderMesh("Base1", "Jump", false, 0.5f);
    const auto hang = CityArt::MarauderMesh("Base1", "BracedHang", false, 0.5f);
    auto same = [](const engine::ArtMesh& a, const engine::ArtMesh& b) {
        // Unequal counts already mean different meshes, and the check keeps index i valid in both.
        if (a.vertices.size() != b.vertices.size()) return false;
        for (std::size_t i = 0; i < a.vertices.size(); ++i)
            if (glm::distance(a.vertices[i].position, b.vertices[i].position) > 1e-4f) return false;
        return true;
    };
    EXPECT_FALSE(same(*run0, *run1)) << "the legs swing";
    EXPECT_FALSE(same(*run0, *sprint));
    // The kicking leg reaches far forward; the jump leaves the ground; hanging arms reach up.
    EXPECT_GT(Highest(*kick).z, Highest(*run0).z + 0.03f);
    EXPECT_GT(Lowest(*jump).y, 0.05f);
    EXPECT_GT(Highest(*hang).y, Highest(*run0).y + 0.08f);
    // Skins wear different colours.
    EXPECT_NE(Palette(*CityArt::MarauderMesh("Base1", "Run", false, 0.0f)),
              Palette(*CityArt::MarauderMesh("Base2", "Run", false, 0.0f)));
    EXPECT_GT(CityArt::HelicopterMesh(0.0f)->vertices.size(), 50u);
}

class CityArtIconsTest : public testing_support::FreshState {};

TEST_F(CityArtIconsTest, CurrenciesKindsAndButtonsHavePicturesAndTheTransparentOneStaysClear) {
    CityArt::Register();
    auto paint = [](const std::string& name) {
        // All zero at the start, so pixels a painter does not touch count as clear.
        engine::SpritePixels p{32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 0)};
        const auto* painter = engine::SceneArt::FindSprite(name);
        EXPECT_NE(painter, nullptr) << name;
        // EXPECT_NE lets the test go on after a failure, so the null check is still needed before
        // the call.
        if (painter) (*painter)(p);
        int opaque = 0;
        // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4 over 1024
        // pixels.
        for (std::size_t i = 3; i < p.rgba.size(); i += 4) opaque += p.rgba[i] > 128 ? 1 : 0;
        return std::make_pair(opaque, p.rgba);
    };
    std::set<std::vector<std::uint8_t>> pictures;
    for (const char* name : {"Soft", "Hard", "Tokens", "Ad", "Box", "Arrow", "Lock", "Close", "On", "Off", "Police"}) {
        const auto [opaque, pixels] = paint(name);
        EXPECT_GT(opaque, 100) << name;
        pictures.insert(pixels);
    }
    EXPECT_EQ(pictures.size(), 11u) << "two names share one picture";
    for (const auto& member : framework::EnumMembers<BuildingType>::list) {
        if (member.value != BuildingType::None) {
            EXPECT_NE(engine::SceneArt::FindSprite(member.name), nullptr) << member.name;
        }
    }
    EXPECT_EQ(paint("Transparent").first, 0);
    EXPECT_NE(engine::SceneArt::FindPanel("Button"), nullptr);
    EXPECT_TRUE(engine::SceneArt::GroundColor().has_value());
}

}  // namespace
