/*
 * Reports the state of the tutorial, as one text line for a script and as a JSON section for the
 * dump. Both read the tutorial model and its current steps; the section also looks at the tutorial
 * window, the finger and the one button that may be pressed. Nothing here changes the tutorial.
 * When no tutorial runs, the text says none and the section keeps the same keys with neutral
 * values.
 */
#include "game/dev/TutorialCommands.h"

#include <ostream>

#include "engine/Json.h"
#include "framework/model/Models.h"
#include "framework/ui/GameUI.h"
#include "game/dev/ScenarioRunner.h"
#include "game/tutorial/TutorialFinger.h"
#include "game/tutorial/TutorialModel.h"
#include "game/tutorial/TutorialWindow.h"

namespace game {
namespace {

// Names from the screen (or scene object) down to the element.
std::string ElementPath(const engine::GameObject* object) {
    // Built from the inside out: each step up puts the parent's name in front. The walk stops
    // below the UI root, so that root's name stays out of the path; an object elsewhere is
    // followed up to its topmost parent.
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
    // The parameter's name is added after a space when there is one, so the line never ends in a
    // stray blank.
    return param.empty() ? text : text + " " + param;
}

engine::Json Section() {
    const auto* model = framework::Models::Get<TutorialModel>();
    if (!model) return nullptr;
    const TutorialStepsBase* steps = model->Steps();
    // An active model without steps counts as inactive, which is what allows steps to be read
    // below wherever active is true.
    const bool active = model->IsActive() && steps;
    engine::Json j;
    j["active"] = active;
    j["scenario"] = framework::EnumTools::Name(active ? model->Type() : TutorialType::None);
    j["step"] = active ? steps->CurrentStepIndex : -1;
    j["steps"] = active ? steps->StepCount() : 0;
    // Stays null while nothing runs; otherwise it holds the condition, with a null param when the
    // parameter has no name.
    engine::Json waiting = nullptr;
    if (active) {
        waiting = engine::Json::object();
        waiting["condition"] = framework::EnumTools::Name(steps->NextStepCondition);
        const std::string param = ConditionParamName(steps->NextStepConditionParam);
        waiting["param"] = param.empty() ? engine::Json(nullptr) : engine::Json(param);
    }
    j["waiting"] = waiting;
    // A failed cast sets this back to null on each pass, so after the loop it is either the first
    // tutorial window found or null.
    const TutorialWindow* overlay = nullptr;
    for (framework::BaseUI* ui : framework::GameUI::AllGuis())
        if ((overlay = dynamic_cast<const TutorialWindow*>(ui))) break;
    // Tested first in each expression below, so a missing or closed window gives false and an
    // empty text without being asked anything.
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
                // A script that asks too early gets exit code 2 as well as the message.
                r.SetFailureExitCode(2);
                return std::string("the tutorial model does not exist yet (run frames or until-loaded first)");
            }
            out << Describe(*model) << '\n';
            return std::string();
        };
        return {};
    });
    ScenarioRunner::RegisterDumpSection("tutorial", [](const ScenarioRunner&) { return Section(); });
}

}  // namespace game
