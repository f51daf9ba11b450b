/*
 * Builds the two prototype objects of the tutorial, the overlay window and a separate finger, and
 * appends them to the caller's list. Each function puts its object tree together in code, and the
 * window's children are written straight into the component's pointer fields, so the window needs
 * no search by name at run time.
 */
#include "game/tutorial/TutorialTemplates.h"

#include "engine/ui/Widgets.h"
#include "game/tutorial/TutorialFinger.h"
#include "game/tutorial/TutorialWindow.h"

namespace game {
namespace {

using namespace uibuild;

std::unique_ptr<engine::GameObject> TutorialWindowTemplate() {
    auto root = Root("TutorialWindow");
    auto* w = root->AddComponent<TutorialWindow>();
    w->SetAddToOpenedStack(false);
    root->AddComponent<engine::CanvasGroup>();

    // Drawn first, so the tip and the fingers stay visible above it; clear, it only takes the touches.
    engine::GameObject* blocker = Child(*root, "TouchBlocker", {0.0f, 0.0f});
    blocker->GetComponent<engine::RectTransform>()->Stretch();
    AddImage(*blocker, "TouchBlocker")->color = engine::Colors::Clear;
    w->_touchBlocker = blocker;

    engine::GameObject* tips = Child(*root, "Tips", {900.0f, 320.0f}, {0.0f, -560.0f});
    AddImage(*tips, "TipBack", false);
    w->_tipsContainer = tips;
    // Left empty here because ShowTip and ShowTipWithDelay supply the text; the "tap" below is a
    // localization token that Open replaces with its translation.
    w->_tipText = AddText(*tips, "TipText", "", {840.0f, 200.0f}, {0.0f, 40.0f}, 40.0f);
    w->_tapText = AddText(*tips, "TapText", "tap", {300.0f, 60.0f}, {0.0f, -110.0f}, 32.0f);

    // The window's own finger, which ShowTipWithDelay moves; TutorialFingerTemplate makes a
    // standalone one of the same size.
    engine::GameObject* finger = Child(*root, "Finger", {120.0f, 120.0f});
    AddImage(*finger, "TutorialFinger", false);
    w->_finger = finger;

    engine::GameObject* arrow = Child(*root, "Arrow", {120.0f, 120.0f});
    AddImage(*arrow, "TutorialArrow", false);
    w->_arrow = arrow;
    return root;
}

std::unique_ptr<engine::GameObject> TutorialFingerTemplate() {
    auto object = std::make_unique<engine::GameObject>("TutorialFinger");
    object->AddComponent<engine::RectTransform>()->sizeDelta = {120.0f, 120.0f};
    AddImage(*object, "TutorialFinger", false);
    object->AddComponent<TutorialFinger>();
    return object;
}

}  // namespace

void AddTutorialTemplates(TemplateList& out) {
    out.push_back(TutorialWindowTemplate());
    out.push_back(TutorialFingerTemplate());
}

}  // namespace game
