#include "game/ui/WorldButtonsPlacement.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"
#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/ui/HUD.h"
#include "game/ui/HudElements.h"
#include "game/ui/StoreWindows.h"
#include "game/ui/TaskCards.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"

namespace game::world_buttons {
namespace {

engine::Rect Grown(const engine::Rect& r, float by) { return {r.x - by, r.y - by, r.width + 2.0f * by, r.height + 2.0f * by}; }

bool Fits(const engine::Rect& r, const engine::Rect& free) {
    constexpr float EPS = 0.01f;
    return r.x >= free.x - EPS && r.y >= free.y - EPS && r.x + r.width <= free.x + free.width + EPS &&
           r.y + r.height <= free.y + free.height + EPS;
}

void AddShown(const engine::GameObject& object, engine::ScreenRects& rects, std::vector<engine::Rect>& out) {
    if (!object.activeInHierarchy()) return;
    if (const auto* rt = object.GetComponent<engine::RectTransform>()) out.push_back(rects.Of(*rt));
}

// Along one axis: into the free span, and just past either side of each taken rectangle.
std::vector<float> Moves(float lo, float size, float freeLo, float freeSize, const std::vector<engine::Rect>& taken, int axis) {
    std::vector<float> out{0.0f, freeLo - lo, freeLo + freeSize - (lo + size)};
    for (const engine::Rect& t : taken) {
        const float tLo = axis == 0 ? t.x : t.y, tSize = axis == 0 ? t.width : t.height;
        out.push_back(tLo - (lo + size));
        out.push_back(tLo + tSize - lo);
    }
    return out;
}

}  // namespace

std::vector<engine::Rect> HudRects(const HUD& hud) {
    std::vector<engine::Rect> out;
    // The elements share their panels: each is placed once.
    engine::ScreenRects rects;
    for (const GamePlayElementUI* e : hud.GamePlayElements()) {
        // The strip is as wide as the screen; its cards are what shows.
        if (e->Element() == GamePlayElement::TaskCards) {
            if (hud._taskCards && e->gameObject().activeInHierarchy())
                for (const TaskCard* card : hud._taskCards->_cards) AddShown(card->gameObject(), rects, out);
            continue;
        }
        // The daily-video counter is a screen of its own; its plate is what shows.
        if (e->Element() == GamePlayElement::DailyAdStatus) continue;
        AddShown(e->gameObject(), rects, out);
    }
    for (const HudOfferItem* item : hud.HudOfferItems()) AddShown(item->gameObject(), rects, out);
    if (const DailyAdCountUI* ad = hud.AdCountUI(); ad && ad->IsOpened() && ad->_button) AddShown(ad->_button->gameObject(), rects, out);
    return out;
}

glm::vec2 ClearMove(const engine::Rect& r, const engine::Rect& free, const std::vector<engine::Rect>& taken) {
    auto clear = [&taken](const engine::Rect& moved) {
        return std::none_of(taken.begin(), taken.end(), [&moved](const engine::Rect& t) { return moved.Overlaps(t); });
    };
    if (Fits(r, free) && clear(r)) return glm::vec2(0.0f);
    const auto xs = Moves(r.x, r.width, free.x, free.width, taken, 0);
    const auto ys = Moves(r.y, r.height, free.y, free.height, taken, 1);
    glm::vec2 best(0.0f);
    float bestLength = -1.0f;
    for (const float dx : xs)
        for (const float dy : ys) {
            const engine::Rect moved{r.x + dx, r.y + dy, r.width, r.height};
            const float length = std::hypot(dx, dy);
            if ((bestLength < 0.0f || length < bestLength) && Fits(moved, free) && clear(moved)) {
                best = {dx, dy};
                bestLength = length;
            }
        }
    if (bestLength >= 0.0f) return best;
    // Nowhere clear: at least on the screen, the start of a text first where it is too wide.
    const float dx = r.width > free.width ? free.x - r.x : std::clamp(0.0f, free.x - r.x, free.x + free.width - (r.x + r.width));
    const float dy = r.height > free.height ? free.y + free.height - (r.y + r.height)
                                            : std::clamp(0.0f, free.y - r.y, free.y + free.height - (r.y + r.height));
    return {dx, dy};
}

void KeepClear(const HUD& hud) {
    const auto* buildings = framework::Models::Get<BuildingsContainer>();
    if (!buildings) return;
    std::vector<engine::Rect> taken;
    for (const engine::Rect& r : HudRects(hud)) taken.push_back(Grown(r, MARGIN));
    const engine::Rect safe = engine::Screen::safeArea();
    const engine::Rect free = Grown(safe, -MARGIN);
    const engine::Rect screen{0.0f, 0.0f, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    // Those at their place stand first; those moved keep off them and off each other.
    std::vector<std::pair<BuildingUI*, engine::Rect>> toMove;
    std::vector<engine::Rect> placed;
    buildings->Foreach([&](BuildingModel* b) {
        BuildingUI* ui = b->View() ? b->View()->UI() : nullptr;
        if (!ui) return;
        const auto drawn = ui->ButtonsScreenRect();
        // Worked out from the buttons' own place, so the move does not feed on itself.
        const glm::vec2 shift = ui->ButtonsShift();
        const engine::Rect home = drawn ? engine::Rect{drawn->x - shift.x, drawn->y - shift.y, drawn->width, drawn->height}
                                        : engine::Rect{};
        // Out of sight they stay at their place; a part in sight comes in whole.
        if (!drawn || !home.Overlaps(screen)) {
            if (shift != glm::vec2(0.0f)) ui->ShiftButtons(glm::vec2(0.0f));
            return;
        }
        if (ClearMove(home, free, taken) == glm::vec2(0.0f)) {
            if (shift != glm::vec2(0.0f)) ui->ShiftButtons(glm::vec2(0.0f));
            placed.push_back(home);
        } else {
            toMove.emplace_back(ui, home);
        }
    });
    taken.insert(taken.end(), placed.begin(), placed.end());
    for (const auto& [ui, home] : toMove) {
        const glm::vec2 move = ClearMove(home, free, taken);
        // Again each frame: the zoom changes what a screen pixel is in the tree's units.
        ui->ShiftButtons(move);
        taken.push_back({home.x + move.x, home.y + move.y, home.width, home.height});
    }
}

}  // namespace game::world_buttons
