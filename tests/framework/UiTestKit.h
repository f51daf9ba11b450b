#pragma once
// Small builders for UI tests: a root, windows with an input group, buttons, and a frame step for tweens.
#include <string>

#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "framework/ui/BaseWindow.h"
#include "framework/ui/GameUI.h"
#include "support/TestSupport.h"

namespace uitest {

class TestWindow : public engine::Cloneable<TestWindow, framework::BaseWindow> {
public:
    int updates = 0;
    std::function<void()> onUpdate;
    void UpdateMe(float dt) override {
        ++updates;
        if (onUpdate) onUpdate();
        BaseWindow::UpdateMe(dt);
    }
};
class OtherWindow : public engine::Cloneable<OtherWindow, framework::BaseWindow> {};
class ThirdWindow : public engine::Cloneable<ThirdWindow, framework::BaseWindow> {};

inline engine::GameObject* Rect(engine::GameObject& parent, const std::string& name, glm::vec2 size,
                                glm::vec2 pos = glm::vec2(0.0f)) {
    auto* o = engine::GameObject::Create(name, &parent.transform());
    auto* rt = o->AddComponent<engine::RectTransform>();
    rt->sizeDelta = size;
    rt->anchoredPosition = pos;
    return o;
}

// A window object of class W under parent: a picture of the given size that takes hits, an input group.
template <class W>
W* MakeWindow(engine::GameObject& parent, const std::string& name, glm::vec2 size = {400.0f, 400.0f},
              glm::vec2 pos = glm::vec2(0.0f)) {
    engine::GameObject* o = Rect(parent, name, size, pos);
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::CanvasGroup>();
    return o->AddComponent<W>();
}

template <class B = framework::PlainButton>
B* MakeButton(engine::GameObject& parent, const std::string& name, glm::vec2 size = {100.0f, 100.0f},
              glm::vec2 pos = glm::vec2(0.0f)) {
    engine::GameObject* o = Rect(parent, name, size, pos);
    auto* image = o->AddComponent<engine::Image>();
    auto* button = o->AddComponent<engine::Button>();
    auto* b = o->AddComponent<B>();
    b->_image = image;
    b->_button = button;
    return b;
}

inline glm::vec2 Center(const framework::BaseUIBehaviour& e) {
    return e.gameObject().GetComponent<engine::RectTransform>()->ScreenCenter();
}

// Tweens by hand, as the frame loop does: unscaled time always moves, scaled time with the time scale.
inline void Step(float seconds, float timeScale = 1.0f, float frame = 1.0f / 60.0f) {
    for (float t = 0.0f; t < seconds - 1e-6f; t += frame) engine::Tweens::ManualUpdate(frame * timeScale, frame);
}

class UiFixture : public testing_support::FreshState {
protected:
    UiFixture() {
        engine::Screen::SetSize(1000, 2000);
        rootUI = framework::GameUI::CreateRoot();
        root = &rootUI->gameObject();
    }
    framework::GameUI* rootUI = nullptr;
    engine::GameObject* root = nullptr;
};

}  // namespace uitest
