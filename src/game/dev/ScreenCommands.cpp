#include "game/dev/ScreenCommands.h"

#include <cerrno>
#include <cstdlib>
#include <ostream>

#include "framework/model/Models.h"
#include "framework/tools/TypeName.h"
#include "framework/ui/GameUI.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/dev/ScenarioRunner.h"
#include "game/ui/BuildingWindows.h"
#include "game/ui/MetaScreens.h"
#if MARAUDERS_META_SCREENS
#include "game/meta/HelicopterModel.h"
#include "game/ui/StoreWindows.h"
#endif

namespace game {
namespace {

using Args = std::vector<std::string>;

bool ParseId(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end != s.c_str() + s.size() || errno != 0 || v < 0 || v > 1000000) return false;
    out = static_cast<int>(v);
    return true;
}

std::string PathOf(const engine::GameObject& object, const engine::GameObject& root, const std::string& rootName) {
    std::vector<const engine::GameObject*> chain;
    for (const engine::GameObject* o = &object; o && o != &root; o = o->Parent()) chain.push_back(o);
    std::string path = rootName;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) path += "/" + (*it)->name();
    return path;
}

void CollectButtons(const engine::GameObject& node, const engine::GameObject& root, const std::string& rootName,
                    engine::Json& out) {
    if (!node.activeSelf()) return;
    if (auto* b = node.GetComponent<framework::BaseButton>(); b && node.GetComponent<engine::RectTransform>())
        out[PathOf(node, root, rootName)] = b->Interactable();
    for (const auto& child : node.Children()) CollectButtons(*child, root, rootName, out);
}

}  // namespace

void RegisterScreenCommands() {
    // A tap on a building in the city: a taken building opens its window, any other consumes the tap.
    ScenarioRunner::RegisterCommand("open-building", [](const Args& a, ScriptCommand& cmd) -> std::string {
        int id = 0;
        if (a.size() != 1 || !ParseId(a[0], id)) return "open-building wants a building id";
        cmd.run = [id](ScenarioRunner& r, std::ostream& out) -> std::string {
            auto* buildings = framework::Models::Get<BuildingsContainer>();
            if (!buildings || !framework::GameUI::IsInitialized) {
                r.SetFailureExitCode(2);
                return "the buildings and screens do not exist yet (run until-loaded first)";
            }
            BuildingModel* b = buildings->GetBuilding(id);
            if (!b) return "there is no building " + std::to_string(id);
            if (b->IsHub() || !b->IsUnlocked()) {
                out << "open-building: building " << id << " is not taken\n";
                return {};
            }
            if (auto* w = framework::GameUI::Get<BuildingInfoWindow>()) w->Open(b);
            return {};
        };
        return {};
    });
#if MARAUDERS_META_SCREENS
    // A tap on the helicopter while it flies: its bonus window opens.
    ScenarioRunner::RegisterCommand("open-helicopter", [](const Args& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return "open-helicopter takes no arguments";
        cmd.run = [](ScenarioRunner& r, std::ostream& out) -> std::string {
            auto* helicopter = framework::Models::Get<HelicopterModel>();
            if (!helicopter || !framework::GameUI::IsInitialized) {
                r.SetFailureExitCode(2);
                return "the helicopter and screens do not exist yet (run until-loaded first)";
            }
            if (!helicopter->IsFlying()) {
                out << "open-helicopter: the helicopter is not flying\n";
                return {};
            }
            if (auto* w = framework::GameUI::Get<HelicopterWindow>()) w->Open();
            return {};
        };
        return {};
    });
#endif
    // Every button of the open windows by its press path, with whether it takes a press now.
    ScenarioRunner::RegisterDumpSection("buttons", [](const ScenarioRunner&) {
        engine::Json screens = engine::Json::object();
        for (auto* w : framework::BaseWindow::AllOpened()) {
            const std::string name = framework::TypeName(typeid(*w));
            engine::Json buttons = engine::Json::object();
            CollectButtons(w->gameObject(), w->gameObject(), name, buttons);
            screens[name] = buttons;
        }
        return screens;
    });
}

}  // namespace game
