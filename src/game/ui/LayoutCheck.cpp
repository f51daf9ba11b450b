/*
 * Looks for layout problems in the screens it is given and reports each as a Problem with a kind,
 * a path and measured numbers. Check gathers the shown texts and buttons of the roots with
 * Collect, then makes three passes: window parts against their panel, texts against their boxes,
 * and buttons against one another. ShownScreens supplies the roots for what is on display, and
 * Describe turns a Problem into one line. Elements are only read, and nothing is kept between
 * calls.
 */
#include "game/ui/LayoutCheck.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/GameUI.h"
#include "framework/ui/UIPaths.h"
#include "game/ui/HUD.h"

namespace game::layout_check {
namespace {

// A line's leading below its letters does not count against the box.
constexpr float LEADING = 0.25f;
// Edges that only touch are not an overlap.
constexpr float SLACK = 1.0f;
constexpr float BACKDROP_SHARE = 0.8f;

// Walks the tree depth first and adds to both lists without clearing them. An inactive node ends
// its branch, while a disabled component drops only itself and the children are still visited.
// Only activeSelf is tested, so the caller must make sure that the starting node's parents are
// active.
void Collect(const engine::GameObject& node, std::vector<const engine::Text*>& texts,
             std::vector<const framework::BaseButton*>& buttons) {
    if (!node.activeSelf()) return;
    if (const auto* t = node.GetComponent<engine::Text>(); t && t->enabled && !t->text.empty()) texts.push_back(t);
    if (const auto* b = node.GetComponent<framework::BaseButton>(); b && b->enabled) buttons.push_back(b);
    for (const auto& child : node.Children()) Collect(*child, texts, buttons);
}

bool IsAncestor(const engine::GameObject& a, const engine::GameObject& b) {
    for (const engine::GameObject* p = b.Parent(); p; p = p->Parent())
        if (p == &a) return true;
    return false;
}

}  // namespace

// For root/Shop/Panel/Buy the climb stops at Shop, because Shop's parent has no parent of its own.
// An element without a grandparent is its own screen.
std::string PathOf(const engine::GameObject& element) {
    // Up to the screen, leaving out the interface's root above it.
    const engine::GameObject* screen = &element;
    while (screen->Parent() && screen->Parent()->Parent()) screen = screen->Parent();
    return framework::ui_paths::PathOf(element, *screen, screen->name());
}

engine::Rect ScreenRect(const engine::GameObject& element) {
    const auto* rt = element.GetComponent<engine::RectTransform>();
    return rt ? rt->ScreenRect() : engine::Rect{};
}

// Problems come out grouped as "outside", "text" and "buttons", in that order; an empty result
// means that none was found. Null and inactive roots are skipped. Roots should be distinct and not
// nested, since a button collected twice can be reported as overlapping itself.
std::vector<Problem> Check(const std::vector<const engine::GameObject*>& roots) {
    std::vector<Problem> out;
    std::vector<const engine::Text*> texts;
    std::vector<const framework::BaseButton*> buttons;
    for (const engine::GameObject* root : roots)
        if (root && root->activeInHierarchy()) Collect(*root, texts, buttons);

    // A window's content stays on its panel: what sticks out looks cut off or lost.
    for (const engine::GameObject* root : roots) {
        const engine::Transform* inner = root ? root->transform().Find(framework::BaseWindow::INNER_WINDOW) : nullptr;
        if (!inner || !inner->gameObject().activeInHierarchy()) continue;
        const engine::Rect panel = ScreenRect(inner->gameObject());
        // Collected afresh from the panel down, because the shared lists also hold what lies
        // beside the panel and in other roots.
        std::vector<const engine::Text*> innerTexts;
        std::vector<const framework::BaseButton*> innerButtons;
        Collect(inner->gameObject(), innerTexts, innerButtons);
        std::vector<const engine::GameObject*> parts;
        for (const auto* t : innerTexts) parts.push_back(&t->gameObject());
        for (const auto* b : innerButtons) parts.push_back(&b->gameObject());
        for (const engine::GameObject* part : parts) {
            const engine::Rect r = ScreenRect(*part);
            const bool past = r.x < panel.x - SLACK || r.y < panel.y - SLACK ||
                              r.x + r.width > panel.x + panel.width + SLACK || r.y + r.height > panel.y + panel.height + SLACK;
            if (past)
                out.push_back({"outside", PathOf(*part), fmt::format("reaches past its window ({:.0f},{:.0f} {:.0f}x{:.0f})", r.x, r.y, r.width, r.height)});
        }
    }

    for (const engine::Text* text : texts) {
        const auto* rt = text->gameObject().GetComponent<engine::RectTransform>();
        if (!rt) continue;
        const glm::vec2 box = rt->size();
        const float size = text->LaidOutFontSize();
        // The preferred size is asked for at the box's own width. With a font size of 40, 10 units
        // come off the height, so a need of 60 in a box 50 high counts as 50 and passes.
        const glm::vec2 need = text->GetPreferredValues(box.x);
        const bool wide = need.x > box.x + SLACK;
        const bool tall = need.y - LEADING * size > box.y + SLACK;
        if (wide || tall)
            out.push_back({"text", PathOf(text->gameObject()),
                           fmt::format("\"{}\" needs {:.0f} x {:.0f} in a box of {:.0f} x {:.0f}", text->PlainText(), need.x,
                                       need.y - LEADING * size, box.x, box.y)});
    }

    const float screen = static_cast<float>(engine::Screen::width()) * static_cast<float>(engine::Screen::height());
    std::vector<std::pair<const framework::BaseButton*, engine::Rect>> targets;
    for (const framework::BaseButton* b : buttons) {
        // A button inside another is part of that one target.
        bool inner = false;
        for (const framework::BaseButton* other : buttons) inner = inner || (other != b && IsAncestor(other->gameObject(), b->gameObject()));
        if (inner) continue;
        const engine::Rect r = ScreenRect(b->gameObject());
        // On a screen of 1000 by 2000 pixels, a button of 1,600,000 square pixels or more is left
        // out; it would overlap nearly everything else.
        if (r.width * r.height >= BACKDROP_SHARE * screen) continue;
        targets.emplace_back(b, r);
    }
    for (std::size_t i = 0; i < targets.size(); ++i) {
        for (std::size_t j = i + 1; j < targets.size(); ++j) {
            const auto& [a, ra] = targets[i];
            const auto& [b, rb] = targets[j];
            // Spans 0 to 100 and 90 to 140 share min(100, 140) - max(0, 90) = 10, and a gap gives
            // a negative number. Both directions must exceed the slack, as buttons side by side
            // share only one.
            const float w = std::min(ra.x + ra.width, rb.x + rb.width) - std::max(ra.x, rb.x);
            const float h = std::min(ra.y + ra.height, rb.y + rb.height) - std::max(ra.y, rb.y);
            if (w > SLACK && h > SLACK)
                out.push_back({"buttons", PathOf(a->gameObject()) + " and " + PathOf(b->gameObject()),
                               fmt::format("overlap by {:.0f} x {:.0f}", w, h)});
        }
    }
    return out;
}

// Windows lower in the stack are left out. Inactive objects may be in the result, because Check
// drops them itself.
std::vector<const engine::GameObject*> ShownScreens() {
    std::vector<const engine::GameObject*> out;
    if (const framework::BaseWindow* top = framework::BaseWindow::TopWindow()) out.push_back(&top->gameObject());
    const auto& stack = framework::BaseWindow::GetOpenedWindows();
    for (const framework::BaseWindow* w : framework::BaseWindow::AllOpened())
        if (std::find(stack.begin(), stack.end(), w) == stack.end()) out.push_back(&w->gameObject());
    // The overlay is never opened; it is there whenever it holds something.
    if (const auto* overlay = framework::GameUI::Find<HUDOverlayContainer>()) out.push_back(&overlay->gameObject());
    return out;
}

std::string Describe(const Problem& p) { return fmt::format("{} {}: {}", p.What, p.Where, p.Detail); }

}  // namespace game::layout_check
