/*
 * Drives EventSystem with made-up presses, moves and taps over a small tree of boxes, and checks
 * which object receives what. Recorder components write each event they get into one list shared
 * through the fixture, so a test compares both the receivers and their order. Raycasts choose the
 * object under the pointer, and the events then go to a handler on it or above it. Hover and press
 * state lives in EventSystem between calls, so each step depends on the ones before it.
 */
#include <gtest/gtest.h>

#include "engine/headless/HeadlessBackend.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "support/TestSupport.h"

namespace {

using engine::EventSystem;
using engine::GameObject;

// Records every pointer event it gets, by name.
class Recorder : public engine::Cloneable<Recorder>, public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler, public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler, public engine::ILongPressHandler {
public:
    // Must be set before the first event, since the handlers use it unchecked. Box points it at
    // the fixture's list.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const engine::PointerEventData&) override { log->push_back(gameObject().name() + ":down"); }
    void OnPointerUp(const engine::PointerEventData&) override { log->push_back(gameObject().name() + ":up"); }
    void OnPointerEnter(const engine::PointerEventData&) override { log->push_back(gameObject().name() + ":enter"); }
    void OnPointerExit(const engine::PointerEventData&) override { log->push_back(gameObject().name() + ":exit"); }
    void OnLongPress(const engine::PointerEventData&) override { log->push_back(gameObject().name() + ":long"); }
};

class PointerRoutingTest : public testing_support::FreshState {
protected:
    // The root fills a 1000 by 1000 screen, so a box at {0, 0} is centred on the point (500, 500).
    PointerRoutingTest() {
        engine::Screen::SetSize(1000, 1000);
        root = GameObject::Create("Root");
        root->AddComponent<engine::RectTransform>()->Stretch();
    }
    // Without a parent the box goes under root. The Image makes it a raycast target, and the
    // Recorder logs what reaches it.
    GameObject* Box(const std::string& name, glm::vec2 pos, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, &(parent ? parent : root)->transform());
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchoredPosition = pos;
        rt->sizeDelta = size;
        o->AddComponent<engine::Image>();
        o->AddComponent<Recorder>()->log = &events;
        return o;
    }
    GameObject* root = nullptr;
    std::vector<std::string> events;
};

TEST_F(PointerRoutingTest, TheTopmostElementTakesThePressAndTheClickNeedsReleaseOverIt) {
    // Below covers x from 300 to 700, Above x from 500 to 700. So (600, 500) lies in both and
    // (350, 500) in Below alone.
    GameObject* below = Box("Below", {0, 0}, {400, 400});
    GameObject* above = Box("Above", {100, 0}, {200, 200});
    int clicks = 0;
    above->AddComponent<engine::Button>()->onClick->Subscribe([&] { ++clicks; });
    EXPECT_EQ(EventSystem::RaycastAll({600, 500}), (std::vector<GameObject*>{above, below}));

    EventSystem::PointerDown({600, 500});
    EventSystem::PointerUp({600, 500});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"Above:enter", "Above:down", "Above:up"}));  // not the one below

    // Pressed on the button, released outside it: no click; the exit arrives as the pointer leaves.
    events.clear();
    EventSystem::PointerDown({600, 500});
    EventSystem::PointerMove({350, 500});
    EventSystem::PointerUp({350, 500});
    EXPECT_EQ(clicks, 1);
    // There is no second "Above:enter", because the pointer was still over it after the first
    // release. The "up" goes to the object that was pressed, although the pointer is over Below by
    // then.
    EXPECT_EQ(events, (std::vector<std::string>{"Above:down", "Above:exit", "Below:enter", "Above:up"}));

    // Non-interactable buttons, own switch or group above, refuse the click.
    above->GetComponent<engine::Button>()->interactable = false;
    EventSystem::Tap({600, 500});
    // Switched back on first, so that the second tap is refused by the group on root alone.
    above->GetComponent<engine::Button>()->interactable = true;
    root->AddComponent<engine::CanvasGroup>()->interactable = false;
    EventSystem::Tap({600, 500});
    EXPECT_EQ(clicks, 1);
}

TEST_F(PointerRoutingTest, GroupsThatDoNotBlockLetHitsThroughAndInactiveOrNonTargetsTakeNone) {
    GameObject* below = Box("Below", {0, 0}, {400, 400});
    GameObject* window = Box("Window", {0, 0}, {400, 400});
    GameObject* inner = Box("Inner", {0, 0}, {100, 100}, window);
    EXPECT_EQ(EventSystem::RaycastTop({500, 500}), inner);
    // The group covers its children as well: Inner lets the hit through together with Window.
    window->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(EventSystem::RaycastTop({500, 500}), below);
    below->GetComponent<engine::Image>()->raycastTarget = false;
    EXPECT_EQ(EventSystem::RaycastTop({500, 500}), nullptr);
    // Window would take hits again, so the miss that follows is due to its being inactive.
    window->GetComponent<engine::CanvasGroup>()->blocksRaycasts = true;
    window->SetActive(false);
    EXPECT_EQ(EventSystem::RaycastTop({500, 500}), nullptr);
}

TEST_F(PointerRoutingTest, EventsBubbleToTheNearestHandlerAndLongPressFiresOnce) {
    GameObject* parent = Box("Parent", {0, 0}, {400, 400});
    GameObject* label = GameObject::Create("Label", &parent->transform());
    // The label lies over the middle of Parent, so it is the label that the press hits and Parent
    // that gets the events.
    label->AddComponent<engine::RectTransform>()->sizeDelta = {100, 100};
    label->AddComponent<engine::Image>();  // takes hits, handles nothing
    EventSystem::PointerDown({500, 500});
    // The press is held over many frames so that it becomes a long one. A single "long" in the
    // list shows that holding on does not repeat it.
    for (int i = 0; i < 60; ++i) engine::HeadlessBackend::RunFrame();
    EventSystem::PointerUp({500, 500});
    EXPECT_EQ(events, (std::vector<std::string>{"Parent:enter", "Parent:down", "Parent:long", "Parent:up"}));
}

TEST_F(PointerRoutingTest, ObjectsDestroyedBetweenEventsAreNotTouchedAgain) {
    GameObject* a = Box("A", {0, 0}, {200, 200});
    auto* button = a->AddComponent<engine::Button>();
    // The object is destroyed from inside its own click, while EventSystem is still working on the
    // tap.
    button->onClick->Subscribe([a] { GameObject::Destroy(a); });
    EventSystem::Tap({500, 500});  // A stays hovered and in the enter chain
    engine::Scene::FlushDestroyed();
    EXPECT_EQ(EventSystem::Hovered(), nullptr);
    // Drops what A logged while alive, so any entry after this would come from the destroyed
    // object.
    events.clear();
    EventSystem::Tap({500, 500});
    EventSystem::PointerMove({0, 0});
    EXPECT_TRUE(events.empty());
}

}  // namespace
