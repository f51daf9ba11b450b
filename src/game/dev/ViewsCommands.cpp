/*
 * Taps a building by its id and dumps the state of scene input and of the helicopter's view. A tap
 * projects the middle of the building to the screen, moves the camera if that point is out of
 * view, then sends the tap at the pixel and prints the player messages raised meanwhile. It needs
 * the city, camera and input model to exist, and sets exit code 2 without them. The dump sections
 * only read, and give null when what they describe is absent.
 */
#include "game/dev/ViewsCommands.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>

#include <fmt/format.h>

#include "engine/Camera.h"
#include "engine/Json.h"
#include "engine/Physics.h"
#include "framework/model/Models.h"
#include "framework/tools/EnumTools.h"
#include "game/buildings/BuildingModel.h"
#include "game/core/PlayerMessages.h"
#include "game/dev/InputCommands.h"
#include "game/dev/CommandArgs.h"
#include "game/dev/ScenarioRunner.h"
#include "game/input/GameCamera.h"
#include "game/input/InputModel.h"
#include "game/input/ModelSelectionCollider.h"
#include "game/input/SceneInteractionModel.h"
#include "game/roads/CityScene.h"
#include "game/ui/BuildingWindows.h"
#include "game/views/BuildingView.h"
#include "game/views/HelicopterView.h"

namespace game {
namespace {

// The middle of the building's tappable box, or its position without one.
glm::vec3 Centre(const BuildingView& view) {
    // The box's centre is in its own local space, so it has to go through the box's transform to
    // become a world point.
    if (ModelSelectionCollider* selection = view.SelectionCollider())
        if (engine::BoxCollider* box = selection->Collider()) return box->transform().TransformPoint(box->center);
    return view.transform().position();
}

bool OnScreen(const glm::vec3& screen) {
    // A point behind the camera can still project to pixels inside the window, so depth is tested
    // as well. The left and lower limits are included and the far ones are not: on a screen 800
    // wide, x = 0 is on it and x = 800 is off.
    return screen.z > 0.0f && screen.x >= 0.0f && screen.y >= 0.0f &&
           screen.x < static_cast<float>(engine::Camera::ScreenWidth()) &&
           screen.y < static_cast<float>(engine::Camera::ScreenHeight());
}

engine::Json FlagNames(std::int32_t value, const auto& members) {
    engine::Json list = engine::Json::array();
    // Lists each member that shares a bit with the value: 5 gives the members worth 1 and 4 but
    // not 2. A member worth 0 is skipped, having no bit to test, and one made of several bits is
    // listed as soon as one of them is set.
    for (const auto& m : members)
        if (static_cast<std::int32_t>(m.value) != 0 && (value & static_cast<std::int32_t>(m.value)) != 0)
            list.push_back(std::string(m.name));
    return list;
}

engine::Json Point(const glm::vec3& p) { return {p.x, p.y, p.z}; }

}  // namespace

void RegisterViewsCommands() {
    // A tap at the screen point of the building's middle; a building off the screen is centred first.
    ScenarioRunner::RegisterCommand("tap-building", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        int id = 0;
        if (a.size() != 1 || !ParseInt(a[0], id, 0, 1000000)) return "tap-building wants a building id";
        cmd.run = [id](ScenarioRunner& r, std::ostream& out) -> std::string {
            CityScene* city = CityScene::Instance();
            GameCamera* camera = GameCamera::Instance();
            if (!city || !camera || !GameCamera::EngineCam() || !framework::Models::Get<InputModel>()) {
                r.SetFailureExitCode(2);
                return "tap-building needs the city, the camera and the input (run until-loaded first)";
            }
            BuildingView* view = city->GetBuilding(id);
            if (!view) return fmt::format("there is no building {}", id);
            glm::vec3 screen = GameCamera::EngineCam()->WorldToScreenPoint(Centre(*view));
            // A building already in view is tapped where it stands, so the camera does not move
            // without need.
            if (!OnScreen(screen)) {
                camera->Focus(view->PositionWithAssetOffset(), false, false);
                // Focus without animation has already moved the camera, so the point is projected
                // again; the old pixel belongs to the former view. The camera's bounds can hold it
                // short of the building, hence the second test.
                screen = GameCamera::EngineCam()->WorldToScreenPoint(Centre(*view));
                if (!OnScreen(screen))
                    return fmt::format("building {} stays off the screen at ({:.0f}, {:.0f})", id, screen.x, screen.y);
                out << "tap-building: the camera centres building " << id << '\n';
            }
            // Subscribed just around the tap, so only messages raised during TapAt are printed.
            // The handler holds a reference to this run's stream and must be removed before the
            // lambda returns.
            auto handle = PlayerMessages::ShownEvent().Subscribe([&out](const std::string& token) { out << token << '\n'; });
            TapAt(r, {screen.x, screen.y});
            PlayerMessages::ShownEvent().Unsubscribe(handle);
            return std::string();
        };
        return {};
    });

    // What the city's taps and drags did and whether they are switched off.
    ScenarioRunner::RegisterDumpSection("interaction", [](const ScenarioRunner&) -> engine::Json {
        auto* interaction = framework::Models::Get<SceneInteractionModel>();
        auto* input = framework::Models::Get<InputModel>();
        // Both models are needed; with either one absent the whole section is null rather than
        // partly filled.
        if (!interaction || !input) return nullptr;
        const BuildingModel* last = BuildingWindows::LastInfoRequest();
        return engine::Json{
            {"input", FlagNames(input->Flags().IntValue(), framework::EnumMembers<InputFlag>::list)},
            {"flags", FlagNames(interaction->Flags.IntValue(), framework::EnumMembers<InteractionFlags>::list)},
            {"info_requests", BuildingWindows::InfoRequests()},
            {"last_info", last ? engine::Json(last->Id()) : engine::Json(nullptr)},
            {"speedups", interaction->SpeedUpRequests()},
            {"helicopter_taps", interaction->HelicopterTaps()}};
    });

    // Null without a city or a helicopter in it. Otherwise "bound" tells whether the view has a
    // model, and the position is given even while the view is not shown.
    ScenarioRunner::RegisterDumpSection("helicopter_view", [](const ScenarioRunner&) -> engine::Json {
        const CityScene* city = CityScene::Instance();
        const HelicopterView* view = city ? city->GetHelicopter() : nullptr;
        if (!view) return nullptr;
        return engine::Json{{"shown", view->gameObject().activeSelf()},
                            {"moving", view->IsMoving()},
                            {"position", Point(view->transform().position())},
                            {"finish", Point(view->FinishPosition())},
                            {"bound", view->Model() != nullptr}};
    });
}

}  // namespace game
