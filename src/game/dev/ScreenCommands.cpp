#include "game/dev/ScreenCommands.h"

#include <ostream>

#include "engine/Json.h"
#include "framework/model/Models.h"
#include "framework/tools/TypeName.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/GameUI.h"
#include "framework/ui/UIPaths.h"
#include "game/dev/ScenarioRunner.h"
#include "game/input/SceneInteractionModel.h"
#include "game/meta/HelicopterModel.h"

namespace game {
namespace {

using Args = std::vector<std::string>;

void CollectButtons(const engine::GameObject& node, const engine::GameObject& root, const std::string& rootName,
                    engine::Json& out) {
    if (!node.activeSelf()) return;
    // A tutorial step that lets one button take clicks refuses the others.
    const framework::BaseButton* only = framework::BaseButton::AllowedTutorialButton;
    if (auto* b = node.GetComponent<framework::BaseButton>(); b && node.GetComponent<engine::RectTransform>())
        out[framework::ui_paths::PathOf(node, root, rootName)] = b->Interactable() && (!only || only == b);
    for (const auto& child : node.Children()) CollectButtons(*child, root, rootName, out);
}

}  // namespace

void RegisterScreenCommands() {
    // A tap on the flying helicopter through the scene interaction: its bonus window opens; refused while
    // a window covers the city.
    ScenarioRunner::RegisterCommand("tap-helicopter", [](const Args& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return "tap-helicopter takes no arguments";
        cmd.run = [](ScenarioRunner& r, std::ostream& out) -> std::string {
            auto* helicopter = framework::Models::Get<HelicopterModel>();
            auto* interaction = framework::Models::Get<SceneInteractionModel>();
            if (!helicopter || !interaction || !framework::GameUI::IsInitialized) {
                r.SetFailureExitCode(2);
                return "the helicopter and screens do not exist yet (run until-loaded first)";
            }
            if (!helicopter->IsFlying()) {
                out << "tap-helicopter: the helicopter is not flying\n";
                return {};
            }
            if (interaction->IgnoreTaps()) {
                out << "tap-helicopter: taps on the city are off now\n";
                return {};
            }
            interaction->OnHelicopterPressed();
            return {};
        };
        return {};
    });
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
