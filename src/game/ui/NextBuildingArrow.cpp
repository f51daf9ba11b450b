/*
 * Points the player to one unbuilt building whose unlock button is not in full view. On each
 * Redraw, Choose picks the target from the buildings on offer, its button is tested against the
 * safe area and the HUD's rectangles, and PlaceOnEdge finds a spot for the arrow. The pointer,
 * icon, price and tint are set after that. OnPressed uses the target left by the last Redraw: null
 * when there was nothing to point at or the arrow was suppressed, but still set when the button
 * was in view.
 */
#include "game/core/GameResources.h"
#include "game/ui/NextBuildingArrow.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "framework/model/Models.h"
#include "game/buildings/BuildingsContainer.h"
#include "game/core/GameModel.h"
#include "game/input/GameCamera.h"
#include "game/numbers/PrettyPrint.h"
#include "game/tutorial/TutorialModel.h"
#include "game/ui/HUD.h"
#include "game/ui/HudElements.h"
#include "game/views/BuildingUI.h"
#include "game/views/BuildingView.h"

namespace game {
namespace {

bool Overlaps(const engine::Rect& r, const std::vector<engine::Rect>& taken) {
    return std::any_of(taken.begin(), taken.end(), [&r](const engine::Rect& t) { return r.Overlaps(t); });
}

engine::Rect Around(glm::vec2 centre, glm::vec2 size) {
    return {centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y};
}

// For upright rectangles two opposite corners are enough.
bool Inside(const engine::Rect& outer, const engine::Rect& inner) {
    return outer.Contains(inner.min()) && outer.Contains(inner.max());
}

}  // namespace

engine::Rect ScreenRectOf(const engine::RectTransform& rt) { return rt.ScreenRect(); }

void NextBuildingArrow::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_button);
    map.Remap(_pointer);
    map.Remap(_icon);
    map.Remap(_price);
}

// With 100 to spend, prices of 150 and 120 give 120, and a later 90 beats both because it can be
// paid. On equal prices the earlier building stays, and an empty list gives null.
BuildingModel* NextBuildingArrow::Choose(const std::vector<BuildingModel*>& onOffer, double soft) {
    BuildingModel* best = nullptr;
    double bestPrice = 0.0;
    for (BuildingModel* b : onOffer) {
        const double price = b->ParamValue(GameParamType::BuildingPrice);
        if (!best) {
            best = b;
            bestPrice = price;
            continue;
        }
        const bool paid = price <= soft, bestPaid = bestPrice <= soft;
        if ((paid && !bestPaid) || (paid == bestPaid && price < bestPrice)) {
            best = b;
            bestPrice = price;
        }
    }
    return best;
}

// In a free area of 400 by 800 at the origin, a plate of 100 by 100 has a reach of (150, 350). A
// target at (1200, 900) lies (1000, 500) from the centre, so t is 150 / 1000 = 0.15 and the plate
// lands at (350, 475).
glm::vec2 NextBuildingArrow::PlaceOnEdge(const engine::Rect& free, glm::vec2 target, glm::vec2 size,
                                         const std::vector<engine::Rect>& taken) {
    const glm::vec2 half = size * 0.5f;
    const glm::vec2 centre = free.center();
    // Taking off half the plate keeps all of it inside the area. A plate larger than the area gets
    // a reach of 0, not a negative one, and the small floors in the division below then prevent
    // dividing by zero.
    const glm::vec2 reach = glm::max(free.size() * 0.5f - half, glm::vec2(0.0f));
    glm::vec2 d = target - centre;
    // A target right at the centre gives no direction, so the arrow goes straight up.
    if (glm::length(d) < 1e-3f) d = {0.0f, 1.0f};
    // The line from the centre meets the border where its longer relative side runs out.
    const float t = 1.0f / std::max({std::abs(d.x) / std::max(reach.x, 1e-3f), std::abs(d.y) / std::max(reach.y, 1e-3f), 1e-6f});
    const glm::vec2 ideal = centre + d * t;
    if (!Overlaps(Around(ideal, size), taken)) return ideal;
    // Taken there (a column of side buttons): the nearest free place along the same border ring.
    const glm::vec2 lo = centre - reach, hi = centre + reach;
    constexpr float STEP = 10.0f;
    glm::vec2 best = ideal;
    float bestDistance = -1.0f;
    // Keeps the free place nearest to the ideal one; a negative bestDistance means that none has
    // been found yet. If every place tried is taken, the ideal one is returned even though it
    // overlaps.
    auto consider = [&](glm::vec2 p) {
        if (Overlaps(Around(p, size), taken)) return;
        const float distance = glm::length(p - ideal);
        if (bestDistance < 0.0f || distance < bestDistance) {
            best = p;
            bestDistance = distance;
        }
    };
    for (float x = lo.x; x <= hi.x; x += STEP) {
        consider({x, lo.y});
        consider({x, hi.y});
    }
    for (float y = lo.y; y <= hi.y; y += STEP) {
        consider({lo.x, y});
        consider({hi.x, y});
    }
    return best;
}

void NextBuildingArrow::Redraw(const HUD& hud) {
    auto* game = framework::Models::Get<GameModel>();
    auto* buildings = framework::Models::Get<BuildingsContainer>();
    const auto* tutorial = framework::Models::Get<TutorialModel>();
    auto* rt = rectTransform();
    // The tutorial leads the player itself; an arrow would pull the other way.
    if (!game || !buildings || !rt || !_button || (tutorial && tutorial->IsActive()) || !hud.IsOpened()) {
        _target = nullptr;
        gameObject().SetActive(false);
        return;
    }
    std::vector<BuildingModel*> onOffer;
    buildings->Foreach([&onOffer](BuildingModel* b) {
        // These checks on the view, its UI and the button let the code below follow the same
        // pointers without testing them again.
        if (b->State() == BuildingState::NotBuilt && b->View() && b->View()->UI() && b->View()->UI()->_unlockButton)
            onOffer.push_back(b);
    });
    const double soft = game->Soft();
    _target = Choose(onOffer, soft);
    if (!_target) {
        gameObject().SetActive(false);
        return;
    }

    // What the HUD shows takes the screen; the price button must be clear of it to count as seen.
    std::vector<engine::Rect> taken;
    for (const GamePlayElementUI* e : hud.GamePlayElements()) {
        if (e->Element() == GamePlayElement::TaskCards || !e->gameObject().activeInHierarchy()) continue;
        if (const auto* ert = e->gameObject().GetComponent<engine::RectTransform>()) taken.push_back(ScreenRectOf(*ert));
    }
    const engine::Rect safe = engine::Screen::safeArea();
    const engine::Rect free{safe.x + MARGIN, safe.y + MARGIN, safe.width - 2.0f * MARGIN, safe.height - 2.0f * MARGIN};
    const auto* priceButton = _target->View()->UI()->_unlockButton->gameObject().GetComponent<engine::RectTransform>();
    const engine::Rect button = ScreenRectOf(*priceButton);
    // The whole button has to lie in the safe area, here without the margin, so one that is cut by
    // the edge or partly under the HUD still gets an arrow.
    const bool seen = _target->View()->UI()->_unlockButton->gameObject().activeInHierarchy() && Inside(safe, button) &&
                      !Overlaps(button, taken);
    if (seen) {
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    const glm::vec2 target = button.center();
    const glm::vec2 at = PlaceOnEdge(free, target, rt->rect().size(), taken);
    rt->SetPosition(at);
    // Measured from where the plate ended up, which may be away from the ideal place, so that the
    // pointer still aims at the button.
    const glm::vec2 d = target - at;
    _angle = glm::degrees(std::atan2(d.y, d.x));
    if (_pointer) {
        auto* prt = _pointer->GetComponent<engine::RectTransform>();
        const float a = glm::radians(_angle);
        if (prt) prt->anchoredPosition = glm::vec2(std::cos(a), std::sin(a)) * POINTER_RADIUS;
        // The picture points down: a quarter turn more.
        _pointer->transform().localRotation = glm::angleAxis(a + glm::half_pi<float>(), glm::vec3(0.0f, 0.0f, 1.0f));
    }
    const double price = _target->ParamValue(GameParamType::BuildingPrice);
    _bright = price <= soft;
    if (_icon) _icon->sprite = GameResourcesTools::GetSprite(_target->Type());
    if (_price) _price->text = "<sprite name=Soft> " + PrettyPrint::ToFormattedString(price, "0.##");
    // Dimmer while it cannot be paid: still findable, not yet calling.
    const engine::Color tint = _bright ? engine::Colors::White : engine::Color(0.7f, 0.7f, 0.7f, DIM_ALPHA);
    // The price text keeps its own colour; the other graphics are overwritten, inactive ones
    // included.
    for (engine::Graphic* g : gameObject().GetComponentsInChildren<engine::Graphic>(true))
        if (g != _price) g->color = tint;
}

void NextBuildingArrow::OnPressed() {
    if (!_target || !_target->View()) return;
    if (auto* camera = GameCamera::Instance()) camera->Focus(_target->View()->PositionWithAssetOffset(), true, false);
}

}  // namespace game
