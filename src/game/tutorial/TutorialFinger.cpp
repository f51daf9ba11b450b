#include "game/tutorial/TutorialFinger.h"

#include <utility>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "framework/tools/Prefabs.h"
#include "framework/ui/GameUI.h"
#include "game/tutorial/TutorialAnchors.h"
#include "game/tutorial/TutorialWindow.h"

namespace game {
namespace {

// The finger's height: what must fit above a button for it to point down at it.
constexpr float FINGER_REACH = 110.0f;

bool FloatsOverCity(const framework::BaseButton& button) {
    const auto* rt = button.gameObject().GetComponent<engine::RectTransform>();
    return rt && rt->Canvas();
}

}  // namespace

TutorialFinger* TutorialFinger::Show(framework::BaseButton* button, glm::vec2 offset) {
    RemoveCurrent();
    if (!button) return nullptr;
    engine::Transform* host = &button->transform();
    if (FloatsOverCity(*button)) {
        if (auto* window = framework::GameUI::Get<TutorialWindow>()) host = &window->transform();
    }
    TutorialFinger* finger = framework::Prefabs::CopyPrefab<TutorialFinger>(host);
    if (!finger) {
        engine::Log::Warning("There is no TutorialFinger template");
        return nullptr;
    }
    _currentFinger = finger;
    finger->PlaceOn(button, offset);
    return finger;
}

TutorialFinger* TutorialFinger::Show(const engine::GameObject& element, glm::vec2 offset) {
    auto* button = element.GetComponentInChildren<framework::BaseButton>(true);
    if (!button) {
        RemoveCurrent();
        return nullptr;
    }
    return Show(button, offset);
}

void TutorialFinger::RemoveCurrent() {
    if (_currentFinger) _currentFinger->Remove();
}

TutorialFinger::Placement TutorialFinger::ByTheEdge(glm::vec2 size, float roomAbove) {
    const float half = size.y * 0.5f;
    if (roomAbove >= FINGER_REACH) return {{-TIP.x, half - TIP_INSIDE - TIP.y}, 0.0f};
    // Turned half round, the tip points up at the bottom edge.
    return {{TIP.x, -half + TIP_INSIDE + TIP.y}, 180.0f};
}

void TutorialFinger::Awake() {
    BaseBehaviour::Awake();
    ReceiveFrameCallbacks(true);
}

void TutorialFinger::PlaceOn(framework::BaseButton* button, glm::vec2 offset) {
    *_targetButton = button;
    const auto* mark = button->gameObject().GetComponent<CustomTutorialFingerAnchor>();
    const auto* buttonRt = button->gameObject().GetComponent<engine::RectTransform>();
    glm::vec2 position = _buttonAnchoredPosition;
    float rotation = mark ? mark->Rotation : 0.0f;
    // An explicit offset wins over the mark's place, but the mark still sets size and turn.
    if (offset != glm::vec2(0.0f)) {
        position = offset;
    } else if (mark) {
        position = mark->Anchor;
    } else if (buttonRt) {
        const glm::vec2 top = buttonRt->LocalToScreen({0.0f, buttonRt->rect().y + buttonRt->rect().height});
        const Placement p = ByTheEdge(buttonRt->rect().size(), static_cast<float>(engine::Screen::height()) - top.y);
        position = p.Position;
        rotation = p.Rotation;
    }
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) {
        rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
        rt->anchoredPosition = position;
    }
    transform().localScale = mark ? mark->Scale : glm::vec3(1.0f);
    transform().localRotation = engine::AroundViewAxis(rotation);
    *_clickHandle = button->ClickedEvent->Subscribe([this] { Remove(); });
    if (transform().parent() != &button->transform() && buttonRt) {
        *_localOnButton = buttonRt->rect().center() + position;
        auto* tether = button->gameObject().AddComponent<FingerTether>();
        *tether->Finger = this;
        *_tether = tether;
        Follow();
    }
}

void TutorialFinger::Follow() {
    if (!*_tether || !*_targetButton) return;
    const auto* buttonRt = (*_targetButton)->gameObject().GetComponent<engine::RectTransform>();
    auto* rt = gameObject().GetComponent<engine::RectTransform>();
    if (!buttonRt || !rt) return;
    rt->SetPosition(buttonRt->LocalToScreen(*_localOnButton));
    // Shown with its button, as a finger on the button itself would be.
    const bool shown = (*_targetButton)->gameObject().activeInHierarchy();
    if (auto* g = gameObject().GetComponent<engine::Graphic>()) g->enabled = shown;
}

void TutorialFinger::LateUpdate() { Follow(); }

void TutorialFinger::StopListening() {
    if (*_targetButton && *_clickHandle) (*_targetButton)->ClickedEvent->Unsubscribe(*_clickHandle);
    *_clickHandle = 0;
    // The tether stays on the button, inert.
    if (FingerTether* tether = std::exchange(*_tether, nullptr)) *tether->Finger = nullptr;
}

void TutorialFinger::Remove() {
    if (_currentFinger == this) _currentFinger = nullptr;
    if (*_removed) return;
    *_removed = true;
    StopListening();
    gameObject().SetActive(false);
    engine::GameObject::Destroy(&gameObject());
}

void TutorialFinger::OnDestroy() {
    // Also when the button goes first and takes the finger with it.
    if (_currentFinger == this) _currentFinger = nullptr;
    StopListening();
    *_targetButton = nullptr;
    BaseBehaviour::OnDestroy();
}

void FingerTether::OnDestroy() {
    // The button goes first: the finger it held goes with it, as a finger parented to it would.
    if (TutorialFinger* finger = std::exchange(*Finger, nullptr)) {
        *finger->_tether = nullptr;
        finger->StopListening();
        *finger->_targetButton = nullptr;
        finger->Remove();
    }
}

}  // namespace game
