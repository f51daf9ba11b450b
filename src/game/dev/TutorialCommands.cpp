#include "game/dev/TutorialCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ostream>

#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Screen.h"
#include "framework/model/Models.h"
#include "framework/ui/GameUI.h"
#include "game/dev/ScenarioRunner.h"
#include "game/tutorial/TutorialFinger.h"
#include "game/tutorial/TutorialModel.h"
#include "game/tutorial/TutorialWindow.h"

namespace game {
namespace {

constexpr int FINGER = 0;

bool Number(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || errno != 0 || !std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

// Names from the screen (or scene object) down to the element.
std::string ElementPath(const engine::GameObject* object) {
    std::string path;
    const engine::GameObject* uiRoot = framework::GameUI::Root ? &framework::GameUI::Root->gameObject() : nullptr;
    for (const engine::GameObject* o = object; o && o != uiRoot; o = o->Parent())
        path = path.empty() ? o->name() : o->name() + "/" + path;
    return path;
}

engine::Json ButtonPath(const framework::BaseButton* button) {
    if (!button) return nullptr;
    return ElementPath(&button->gameObject());
}

std::string Describe(const TutorialModel& model) {
    const TutorialStepsBase* steps = model.Steps();
    if (!model.IsActive() || !steps) return "tutorial: none";
    std::string text = fmt::format("tutorial: {} step {} of {} waits for {}", framework::EnumTools::Name(model.Type()),
                                   steps->CurrentStepIndex, steps->StepCount(),
                                   framework::EnumTools::Name(steps->NextStepCondition));
    const std::string param = ConditionParamName(steps->NextStepConditionParam);
    return param.empty() ? text : text + " " + param;
}

engine::Json Section() {
    const auto* model = framework::Models::Get<TutorialModel>();
    if (!model) return nullptr;
    const TutorialStepsBase* steps = model->Steps();
    const bool active = model->IsActive() && steps;
    engine::Json j;
    j["active"] = active;
    j["scenario"] = framework::EnumTools::Name(active ? model->Type() : TutorialType::None);
    j["step"] = active ? steps->CurrentStepIndex : -1;
    j["steps"] = active ? steps->StepCount() : 0;
    engine::Json waiting = nullptr;
    if (active) {
        waiting = engine::Json::object();
        waiting["condition"] = framework::EnumTools::Name(steps->NextStepCondition);
        const std::string param = ConditionParamName(steps->NextStepConditionParam);
        waiting["param"] = param.empty() ? engine::Json(nullptr) : engine::Json(param);
    }
    j["waiting"] = waiting;
    const TutorialWindow* overlay = nullptr;
    for (framework::BaseUI* ui : framework::GameUI::AllGuis())
        if ((overlay = dynamic_cast<const TutorialWindow*>(ui))) break;
    const bool open = overlay && overlay->IsOpened();
    j["tip"] = {{"shown", open && overlay->IsTipShowed()},
                {"text", open ? overlay->FullTipText() : std::string()},
                {"typing", open && overlay->IsPlayingTipAnim()},
                {"delayed", open && overlay->IsPlayingTipsDelay()}};
    j["blocker"] = open && overlay->IsTouchBlocked();
    const TutorialFinger* finger = TutorialFinger::CurrentFinger();
    j["finger"] = ButtonPath(finger ? finger->TargetButton() : nullptr);
    j["only_button"] = ButtonPath(framework::BaseButton::AllowedTutorialButton);
    return j;
}

}  // namespace

void RegisterTutorialCommands() {
    ScenarioRunner::RegisterCommand("tutorial", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        if (!a.empty()) return "tutorial takes no arguments";
        cmd.run = [](ScenarioRunner& r, std::ostream& out) {
            const auto* model = framework::Models::Get<TutorialModel>();
            if (!model) {
                r.SetFailureExitCode(2);
                return std::string("the tutorial model does not exist yet (run frames or until-loaded first)");
            }
            out << Describe(*model) << '\n';
            return std::string();
        };
        return {};
    });
    // A finger's tap: down, a frame, up. The interface sees it as a press and release at the point, the scene
    // and the tutorial as a short touch, as on a device.
    ScenarioRunner::RegisterCommand("tap", [](const std::vector<std::string>& a, ScriptCommand& cmd) -> std::string {
        float x = 0, y = 0;
        const bool centre = a.empty();
        if (!centre && (a.size() != 2 || !Number(a[0], x) || !Number(a[1], y)))
            return "tap wants nothing (the screen centre) or X Y in screen pixels";
        cmd.run = [centre, x, y](ScenarioRunner& r, std::ostream&) {
            const glm::vec2 at = centre ? glm::vec2(static_cast<float>(engine::Screen::width()) * 0.5f,
                                                    static_cast<float>(engine::Screen::height()) * 0.5f)
                                        : glm::vec2(x, y);
            engine::Input::TouchDown(FINGER, at);
            engine::Input::ReportPointerDown(at);
            engine::EventSystem::PointerDown(at);
            r.RunFrames(1);
            engine::Input::TouchUp(FINGER);
            engine::Input::ReportPointerUp(at);
            engine::EventSystem::PointerUp(at);
            // The lifted finger is seen one frame later, its release one more.
            r.RunFrames(2);
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterDumpSection("tutorial", [](const ScenarioRunner&) { return Section(); });
}

}  // namespace game
