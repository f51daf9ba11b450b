/*
 * Drives the interface from a script, by element path or by screen pixel, and dumps what the open
 * windows show. Both commands end in the same down-and-up pointer pair, so a press by path goes
 * through the event system instead of calling the button. Each handler checks its arguments first
 * and stores the work in cmd.run; a non-empty text from either says what went wrong. The dump
 * sections walk the opened windows and message containers anew each time.
 */
#include "game/dev/UICommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string_view>

#include "engine/Input.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "framework/tools/TypeName.h"
#include "framework/ui/GameUI.h"
#include "framework/ui/UIPaths.h"
#include "game/dev/CommandArgs.h"
#include "game/dev/ScenarioRunner.h"
#include "game/ui/Messages.h"

namespace game {
namespace {

using framework::GameUI;
namespace ui_paths = framework::ui_paths;

// A whole tap within one call, with no frame between down and up. Input is told of each half
// before the event system sends it on, so keep the order for handlers that read the pointer from
// Input.
void Tap(glm::vec2 at) {
    engine::Input::ReportPointerDown(at);
    engine::EventSystem::PointerDown(at);
    engine::Input::ReportPointerUp(at);
    engine::EventSystem::PointerUp(at);
}

std::string RunPress(const std::string& path) {
    const std::string screenName = ui_paths::Split(path).front();
    // Looked up apart from the element, so that a closed or misspelt screen gets its own message.
    if (!ui_paths::FindScreen(screenName)) return "press: there is no screen " + screenName;
    engine::GameObject* target = ui_paths::FindElement(path);
    if (!target) return "press: " + path + " names no element";
    auto* button = target->GetComponent<framework::BaseButton>();
    auto* rt = target->GetComponent<engine::RectTransform>();
    if (!button || !rt) return "press: " + path + " is not a button";
    // Tells whether the tap really reached the button. The handler refers to this local, so it has
    // to be unsubscribed before the function returns.
    bool clicked = false;
    const auto handle = button->ClickedEvent->Subscribe([&clicked] { clicked = true; });
    Tap(rt->ScreenCenter());
    // Destruction is deferred to the frame's end, so the button is still there to unsubscribe from.
    button->ClickedEvent->Unsubscribe(handle);
    // A tap that something else took is only logged: the empty text returned below does not report
    // a failure.
    if (!clicked) engine::Log::Info("press " + path + ": not clicked");
    return {};
}

engine::Json WindowsSection() {
    engine::Json list = engine::Json::array();
    const auto& stack = framework::BaseWindow::GetOpenedWindows();
    for (auto* w : framework::BaseWindow::AllOpened()) {
        engine::Json entry;
        entry["type"] = framework::TypeName(typeid(*w));
        entry["state"] = framework::EnumTools::Name(w->State());
        // The list of all opened windows can hold some that are not on the window stack; this
        // tells them apart.
        entry["stacked"] = std::find(stack.begin(), stack.end(), w) != stack.end();
        entry["top"] = w->IsTop();
        list.push_back(entry);
    }
    return list;
}

engine::Json MessagesSection() {
    engine::Json list = engine::Json::array();
    for (auto* container : GameUI::GetAll<MessageContainer>())
        for (auto* m : container->Messages()) list.push_back(m->Text());
    return list;
}

void CollectTexts(const engine::GameObject& node, const engine::GameObject& root, const std::string& rootName,
                  engine::Json& out) {
    // An inactive node hides its whole subtree, while an active one without text is still searched
    // for children that have some.
    if (!node.activeSelf()) return;
    if (auto* t = node.GetComponent<engine::Text>(); t && !t->text.empty())
        out[ui_paths::PathOf(node, root, rootName)] = t->text;
    for (const auto& child : node.Children()) CollectTexts(*child, root, rootName, out);
}

engine::Json UISection() {
    engine::Json screens = engine::Json::object();
    for (auto* w : framework::BaseWindow::AllOpened()) {
        const std::string name = framework::TypeName(typeid(*w));
        engine::Json texts = engine::Json::object();
        CollectTexts(w->gameObject(), w->gameObject(), name, texts);
        // Keyed by type name, so of two open windows of one type the later one in the list is
        // kept.
        screens[name] = texts;
    }
    return screens;
}

}  // namespace

void RegisterUICommands() {
    ScenarioRunner::RegisterCommand("press", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        // A slash at either end would leave an empty name in the path, so it is refused before
        // RunPress splits it.
        if (a.size() != 1 || a[0].empty() || a[0].front() == '/' || a[0].back() == '/')
            return "press wants one element path: WindowType/Child/...";
        const std::string path = a[0];
        cmd.run = [path](ScenarioRunner&, std::ostream&) { return RunPress(path); };
        return {};
    });
    ScenarioRunner::RegisterCommand("tap-screen", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        double x = 0, y = 0;
        if (a.size() != 2 || !ParseNumber(a[0], x) || !ParseNumber(a[1], y))
            return "tap-screen wants two numbers: X Y in screen pixels";
        const glm::vec2 at(static_cast<float>(x), static_cast<float>(y));
        cmd.run = [at](ScenarioRunner&, std::ostream&) {
            Tap(at);
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterDumpSection("windows", [](const ScenarioRunner&) { return WindowsSection(); });
    ScenarioRunner::RegisterDumpSection("messages", [](const ScenarioRunner&) { return MessagesSection(); });
    ScenarioRunner::RegisterDumpSection("ui", [](const ScenarioRunner&) { return UISection(); });
}

}  // namespace game
