// Runner commands about what the window shows: "locate" prints where visible elements lie on the screen
// (tests click there for real), "crowd" puts marauders on the streets for frame-time measurements.
#include "game/dev/ViewCommands.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ostream>
#include <utility>

#include <fmt/format.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "framework/model/Models.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/GameUI.h"
#include "framework/ui/UIPaths.h"
#include "game/core/GameModel.h"
#include "game/dev/GameCommands.h"
#include "game/dev/CommandArgs.h"
#include "game/dev/ScenarioRunner.h"
#include "game/input/GameCamera.h"
#include "game/roads/CityScene.h"
#include "game/ui/LayoutCheck.h"
#include "game/views/BuildingView.h"

namespace game {
namespace {

// The most roads a crowd is spread over; a city with fewer uses all it has.
constexpr std::size_t CROWD_ROADS = 8;

// Whether the element draws something the player can see.
bool Visible(const engine::GameObject& object) {
    // The element's own active flag is not enough: an inactive parent or a faded canvas group
    // hides it too. Alpha of 0.01 or less counts as invisible, here and for the colours below.
    if (!object.activeInHierarchy() || engine::CanvasGroup::AlphaAt(object) <= 0.01f) return false;
    if (auto* image = object.GetComponent<engine::Image>())
        if (image->enabled && image->color.a > 0.01f && image->sprite != "Transparent") return true;
    if (auto* text = object.GetComponent<engine::Text>())
        if (text->enabled && text->color.a > 0.01f && !text->text.empty()) return true;
    // A slider counts even when it has no image or text on the same object.
    return object.GetComponent<engine::Slider>() != nullptr;
}

// "KIND NAME X Y W H": the centre and size of the element's rectangle in screen pixels.
void Print(std::ostream& out, const char* kind, const engine::GameObject& object) {
    const auto* rt = object.GetComponent<engine::RectTransform>();
    if (!rt) return;
    const engine::Rect r = rt->rect();
    // Both corners are converted to the screen before the size is taken, so the result is in
    // pixels whatever scale the parents have. The absolute values keep the size positive if the
    // conversion swaps the corners.
    const glm::vec2 a = rt->LocalToScreen(r.min()), b = rt->LocalToScreen(r.max());
    const glm::vec2 c = rt->ScreenCenter();
    out << fmt::format("{} {} {:.1f} {:.1f} {:.1f} {:.1f}\n", kind, object.name(), c.x, c.y, std::abs(b.x - a.x),
                       std::abs(b.y - a.y));
}

// Counts what it prints, so that the caller can tell an empty result. An inactive object ends the
// search of its branch, but an object that merely draws nothing does not: a plain container may
// hold visible children.
void PrintVisible(std::ostream& out, const engine::GameObject& object, int& count) {
    if (!object.activeSelf()) return;
    if (Visible(object)) {
        Print(out, "element", object);
        ++count;
    }
    for (const auto& child : object.Children()) PrintVisible(out, *child, count);
}

void PrintButtons(std::ostream& out, const engine::GameObject& object, int& count) {
    if (!object.activeSelf()) return;
    // A button is listed without drawing anything itself, since its picture may sit on a child; it
    // only has to be active and not faded out.
    if (object.GetComponent<framework::BaseButton>() && object.activeInHierarchy() &&
        engine::CanvasGroup::AlphaAt(object) > 0.01f) {
        Print(out, "button", object);
        ++count;
    }
    for (const auto& child : object.Children()) PrintButtons(out, *child, count);
}

// The two forms list different things: a building lists the buttons in its view, an element path
// lists each visible element from that element down.
std::string Locate(const std::vector<std::string>& args, std::ostream& out) {
    int count = 0;
    if (args[0] == "building") {
        int id = 0;
        ParseInt(args[1], id, 0, 1 << 20);
        const CityScene* city = CityScene::Instance();
        const BuildingView* view = city ? city->GetBuilding(id) : nullptr;
        // A city that is not loaded gives this same answer as an unknown id.
        if (!view) return fmt::format("locate: there is no building {} in the city", id);
        PrintButtons(out, view->gameObject(), count);
    } else {
        engine::GameObject* element = framework::ui_paths::FindElement(args[0]);
        if (!element) return "locate: " + args[0] + " names no element";
        PrintVisible(out, *element, count);
    }
    // Nothing shown is an answer too, so a test can tell it from a failure.
    if (count == 0) out << "locate: nothing visible\n";
    return {};
}

// The road nodes with the road nodes they connect to.
std::vector<std::pair<Node*, Node*>> RoadEdges(const CityScene& city) {
    std::vector<std::pair<Node*, Node*>> edges;
    // A node belongs to the roads when its direct parent is named "Roads", so renaming that scene
    // object would leave the crowd without roads. Null is accepted and gives false.
    auto onRoad = [](Node* n) {
        const engine::Transform* parent = n ? n->transform().parent() : nullptr;
        return parent && parent->gameObject().name() == "Roads";
    };
    for (const auto& [id, node] : city.Nodes()) {
        if (!onRoad(node) || !node->GraphNode()) continue;
        for (const auto& e : std::as_const(node->GraphNode()->Connections)) {
            // The graph holds its target as an untyped pointer. The cast is right only while the
            // city's graph nodes point at Node objects.
            auto* to = e.ConnectedNode ? static_cast<Node*>(const_cast<void*>(e.ConnectedNode->Target)) : nullptr;
            // Each road is taken from its end with the lower id. If nodes 3 and 7 list each other,
            // only the pair 3, 7 is kept, and neither road gets twice its share of the crowd.
            if (onRoad(to) && node->Id() < to->Id()) edges.emplace_back(node, to);
        }
    }
    return edges;
}

}  // namespace

void RegisterViewCommands() {
    ScenarioRunner::RegisterCommand("locate", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        int id = 0;
        const bool building = a.size() == 2 && a[0] == "building" && ParseInt(a[1], id, 0, 1 << 20);
        const bool path = a.size() == 1 && !a[0].empty() && a[0].front() != '/' && a[0].back() != '/';
        if (!building && !path) return "locate wants an element path (HUD/SpawnButton) or building ID";
        cmd.run = [a](ScenarioRunner&, std::ostream& out) { return Locate(a, out); };
        return {};
    });
    ScenarioRunner::RegisterCommand("layout", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return "layout takes no arguments";
        cmd.run = [](ScenarioRunner&, std::ostream& out) -> std::string {
            const auto problems = layout_check::Check(layout_check::ShownScreens());
            for (const auto& p : problems) out << "layout: " << layout_check::Describe(p) << "\n";
            // The "ok" line makes a check that found nothing differ from one that did not run.
            // Problems are printed as output, and the returned text is empty in both cases.
            if (problems.empty()) out << "layout: ok\n";
            return {};
        };
        return {};
    });
    ScenarioRunner::RegisterCommand("look", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        int id = 0;
        if (a.size() != 1 || !ParseInt(a[0], id, 0, 1 << 20)) return "look wants a building id";
        cmd.run = [id](ScenarioRunner& r, std::ostream&) -> std::string {
            const CityScene* city = CityScene::Instance();
            GameCamera* camera = GameCamera::Instance();
            if (!city || !camera) {
                r.SetFailureExitCode(2);
                return "the city is not loaded (run until-loaded first)";
            }
            const BuildingView* view = city->GetBuilding(id);
            if (!view) return fmt::format("look: there is no building {} in the city", id);
            // With no animation the camera is moved within this call and its size stays as it was.
            // The camera's bounds still apply, so a building near the city's edge may end up away
            // from the middle of the view.
            camera->Focus(view->PositionWithAssetOffset(), false, false);
            return {};
        };
        return {};
    });
    ScenarioRunner::RegisterCommand("crowd", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        int count = 0;
        // The range given to ParseInt includes 0, so zero is refused by a test of its own.
        if (a.size() != 1 || !ParseInt(a[0], count, 0, 1000) || count == 0)
            return "crowd wants a number of marauders from 1 to 1000";
        cmd.run = [count](ScenarioRunner& r, std::ostream&) -> std::string {
            auto* game = framework::Models::Get<GameModel>();
            const CityScene* city = CityScene::Instance();
            if (!game || !city) {
                r.SetFailureExitCode(2);
                return "the city is not loaded (run until-loaded first)";
            }
            auto edges = RoadEdges(*city);
            if (edges.empty()) return "crowd: the city has no roads";
            // On the roads nearest the middle of the view, so the crowd is on screen.
            const glm::vec3 middle = GameCamera::Instance() ? GameCamera::Instance()->ToWorldPos() : glm::vec3(0.0f);
            auto distance = [&middle](const std::pair<Node*, Node*>& e) {
                return glm::distance((e.first->Position() + e.second->Position()) * 0.5f, middle);
            };
            // A stable sort keeps roads at equal distance in the order RoadEdges found them, so
            // ties do not reshuffle the crowd.
            std::stable_sort(edges.begin(), edges.end(),
                             [&](const auto& a, const auto& b) { return distance(a) < distance(b); });
            const std::size_t used = std::min<std::size_t>(edges.size(), CROWD_ROADS);
            // Rounded up, so that it covers the fullest road: 20 marauders on 8 roads give (20 +
            // 7) / 8 = 3. The division is sound because an empty edge list has returned above,
            // leaving at least one road in use.
            const int perRoad = (count + static_cast<int>(used) - 1) / static_cast<int>(used);
            for (int i = 0; i < count; ++i) {
                // Marauders are dealt out to the roads in turn. With 20 on 8 roads, number 17 goes
                // to road 1 (17 % 8) as the third one there (17 / 8 = 2), at k = 2/3 of the way.
                // The largest k is (perRoad - 1) / perRoad, so none starts at the far end.
                const auto& [from, to] = edges[static_cast<std::size_t>(i) % used];
                // Each one a little further along its road than the one before.
                const float k = static_cast<float>(i / static_cast<int>(used)) / static_cast<float>(perRoad);
                const glm::vec3 at = from->Position() + (to->Position() - from->Position()) * k;
                // The start point lies on the line between the two nodes, and their ids are passed
                // with it in the same order, from and to.
                game->TutorSpawnMarauders(at, from->Id(), to->Id());
            }
            return {};
        };
        return {};
    });
}

}  // namespace game
