/*
 * Turns pointer positions into hover, press, click and long-press calls on scene objects. A
 * raycast finds the topmost graphic, and the nearest ancestor with a fitting handler receives the
 * event. One shared pointer state links the calls: PointerDown stores the targets, Update times
 * the hold, and PointerUp compares and clears them. Handlers may destroy objects at any point, so
 * stored pointers are checked against the live scene before use.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"

namespace engine {
namespace {

// The state of the single pointer. The object pointers are not owned and may outlive their
// objects, so they go through IsAlive before being followed.
struct PointerState {
    glm::vec2 position{0.0f};
    glm::vec2 pressPosition{0.0f};
    bool pressed = false;
    float heldTime = 0.0f;
    bool longPressDone = false;
    GameObject* hovered = nullptr;
    std::vector<GameObject*> enterChain;  // the hovered object and its ancestors
    // The topmost object hit, before any search for a handler; the long press starts its own
    // search from here.
    GameObject* rawPress = nullptr;
    // The nearest object handling pointer-down, or the click target when there is none.
    GameObject* press = nullptr;
    GameObject* clickTarget = nullptr;
};

PointerState& P() {
    static PointerState p;
    return p;
}

// Compares addresses and never reads through target, which may already be freed.
bool InTree(const GameObject& node, const GameObject* target) {
    if (&node == target) return true;
    for (const auto& c : node.Children())
        if (InTree(*c, target)) return true;
    return false;
}

// Stored objects may have been destroyed by a handler; compare addresses without touching them.
bool IsAlive(const GameObject* object) {
    if (!object) return false;
    // The object is read only once its address has turned up in the scene tree. This walks the
    // whole scene in the worst case.
    for (const auto& r : Scene::Roots())
        if (InTree(*r, object)) return !object->IsDestroyed();
    return false;
}

// Screen-space hits and hits in floating world trees apart: the world ones lie below.
void Collect(const GameObject& node, glm::vec2 p, std::vector<GameObject*>& hits, std::vector<GameObject*>& worldHits,
             bool inWorld) {
    // An inactive or destroyed node hides its whole subtree from the pointer.
    if (!node.activeSelf() || node.IsDestroyed()) return;
    if (!inWorld && node.GetComponent<WorldCanvas>()) inWorld = true;
    for (const auto& c : node.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || !g->enabled || !g->raycastTarget) continue;
        const RectTransform* rt = node.GetComponent<RectTransform>();
        // One hit per node is enough, hence the break. Children are visited even when the parent
        // was missed, so a child reaching outside its parent can still be hit.
        if (rt && rt->ContainsScreenPoint(p) && CanvasGroup::BlocksRaycastsAt(node)) {
            (inWorld ? worldHits : hits).push_back(const_cast<GameObject*>(&node));
            break;
        }
    }
    for (const auto& child : node.Children()) Collect(*child, p, hits, worldHits, inWorld);
}

// Walks from the object itself up to the root, so a press on a label inside a button reaches the
// button.
template <class H>
GameObject* HandlerObject(GameObject* from) {
    for (GameObject* o = from; o; o = o->Parent())
        if (o->GetComponent<H>()) return o;
    return nullptr;
}

// The handlers are gathered first and the target is checked again before each call, since one
// handler may destroy the object that holds the rest.
template <class H, class F>
void Execute(GameObject* target, F&& call) {
    if (!IsAlive(target)) return;
    std::vector<H*> handlers;
    target->GetComponents(handlers);
    for (H* h : handlers) {
        if (!IsAlive(target)) return;
        call(*h);
    }
}

PointerEventData Data() {
    PointerEventData e;
    e.position = P().position;
    e.pressPosition = P().pressPosition;
    e.pointerCurrentRaycast = P().hovered;
    e.pointerPress = P().press;
    return e;
}

std::vector<GameObject*> Chain(GameObject* from) {
    std::vector<GameObject*> chain;
    for (GameObject* o = from; o; o = o->Parent()) chain.push_back(o);
    return chain;
}

}  // namespace

std::vector<GameObject*> EventSystem::RaycastAll(glm::vec2 screen) {
    std::vector<GameObject*> hits, worldHits;
    for (const auto& r : Scene::Roots()) Collect(*r, screen, hits, worldHits, false);
    // Collection visits parents before children and siblings in order, so reversing puts the
    // topmost first: A, its child B, then C becomes C, B, A. World hits go last, below every
    // screen hit.
    std::reverse(hits.begin(), hits.end());
    std::reverse(worldHits.begin(), worldHits.end());
    hits.insert(hits.end(), worldHits.begin(), worldHits.end());
    return hits;
}

GameObject* EventSystem::RaycastTop(glm::vec2 screen) {
    auto hits = RaycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::PointerMove(glm::vec2 screen) {
    auto& p = P();
    p.position = screen;
    GameObject* now = RaycastTop(screen);
    std::vector<GameObject*> old;
    // Objects destroyed since the last move are dropped here and get no exit call.
    for (GameObject* o : p.enterChain)
        if (IsAlive(o)) old.push_back(o);
    const std::vector<GameObject*> fresh = Chain(now);
    // Stored before any handler runs, so a handler that asks for the hovered object gets the new
    // one.
    p.hovered = now;
    p.enterChain = fresh;
    const PointerEventData e = Data();
    // Exits run from the innermost object outwards, then enters from the outermost inwards. Moving
    // between two buttons in one panel exits the first and enters the second; the panel is in both
    // chains and hears nothing.
    for (GameObject* o : old)
        if (std::find(fresh.begin(), fresh.end(), o) == fresh.end())
            Execute<IPointerExitHandler>(o, [&](IPointerExitHandler& h) { h.OnPointerExit(e); });
    for (auto it = fresh.rbegin(); it != fresh.rend(); ++it)
        if (std::find(old.begin(), old.end(), *it) == old.end())
            Execute<IPointerEnterHandler>(*it, [&](IPointerEnterHandler& h) { h.OnPointerEnter(e); });
}

void EventSystem::PointerDown(glm::vec2 screen) {
    // Refreshes the hovered object first, because all press targets below derive from it.
    PointerMove(screen);
    auto& p = P();
    p.pressed = true;
    p.heldTime = 0.0f;
    p.longPressDone = false;
    p.pressPosition = screen;
    p.rawPress = p.hovered;
    GameObject* down = HandlerObject<IPointerDownHandler>(p.hovered);
    p.clickTarget = HandlerObject<IPointerClickHandler>(p.hovered);
    p.press = down ? down : p.clickTarget;
    const PointerEventData e = Data();
    if (down) Execute<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
}

void EventSystem::PointerUp(glm::vec2 screen) {
    auto& p = P();
    p.position = screen;
    // A release without a press updates the position and sends nothing.
    if (!p.pressed) return;
    p.pressed = false;
    PointerEventData e = Data();
    // The search starts at the pressed object, not at what lies under the pointer, so a press
    // dragged away still gets its release.
    if (GameObject* up = HandlerObject<IPointerUpHandler>(IsAlive(p.press) ? p.press : nullptr))
        Execute<IPointerUpHandler>(up, [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    // Cast again, as the release handler may have changed the scene. A click needs the same
    // handler object as at the press, though the graphic hit may be another child of it.
    GameObject* over = RaycastTop(screen);
    GameObject* click = HandlerObject<IPointerClickHandler>(over);
    if (click && click == p.clickTarget && IsAlive(click)) {
        e.pointerCurrentRaycast = over;
        Execute<IPointerClickHandler>(click, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    p.rawPress = p.press = p.clickTarget = nullptr;
    // Click handlers may have opened or removed objects, so the hover is worked out afresh.
    PointerMove(screen);
}

void EventSystem::Tap(glm::vec2 screen) {
    PointerDown(screen);
    PointerUp(screen);
}

void EventSystem::Update(float unscaledDeltaTime) {
    auto& p = P();
    // A long press fires at most once per press. It does not cancel the click, which can still
    // follow on release.
    if (!p.pressed || p.longPressDone) return;
    p.heldTime += unscaledDeltaTime;
    if (p.heldTime < LONG_PRESS_TIME) return;
    p.longPressDone = true;
    // The object first hit must still be alive; moving the pointer away neither cancels the hold
    // nor changes its target.
    if (!IsAlive(p.rawPress)) return;
    const PointerEventData e = Data();
    if (GameObject* target = HandlerObject<ILongPressHandler>(p.rawPress))
        Execute<ILongPressHandler>(target, [&](ILongPressHandler& h) { h.OnLongPress(e); });
}

glm::vec2 EventSystem::PointerPosition() { return P().position; }
bool EventSystem::IsPressed() { return P().pressed; }
GameObject* EventSystem::PressTarget() {
    // Null between presses, when nothing under the press handles clicks, or once the target is
    // destroyed.
    const auto& p = P();
    return p.pressed && IsAlive(p.clickTarget) ? p.clickTarget : nullptr;
}
GameObject* EventSystem::Hovered() { return IsAlive(P().hovered) ? P().hovered : nullptr; }
void EventSystem::Reset() { P() = PointerState{}; }

}  // namespace engine
