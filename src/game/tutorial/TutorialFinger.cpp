#include "game/tutorial/TutorialFinger.h"

#include "engine/ui/RectTransform.h"
#include "framework/tools/Prefabs.h"
#include "game/tutorial/TutorialAnchors.h"

namespace game {
namespace {

glm::quat AroundViewAxis(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }

}  // namespace

TutorialFinger* TutorialFinger::Show(framework::BaseButton* button, glm::vec2 offset) {
    RemoveCurrent();
    if (!button) return nullptr;
    TutorialFinger* finger = framework::Prefabs::CopyPrefab<TutorialFinger>(&button->transform());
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

void TutorialFinger::PlaceOn(framework::BaseButton* button, glm::vec2 offset) {
    *_targetButton = button;
    const auto* mark = button->gameObject().GetComponent<CustomTutorialFingerAnchor>();
    // An explicit offset wins over the mark's place, but the mark still sets size and turn.
    glm::vec2 position = _buttonAnchoredPosition;
    if (offset != glm::vec2(0.0f))
        position = offset;
    else if (mark)
        position = mark->Anchor;
    if (auto* rt = gameObject().GetComponent<engine::RectTransform>()) {
        rt->anchorMin = rt->anchorMax = glm::vec2(0.5f);
        rt->anchoredPosition = position;
    }
    transform().localScale = mark ? mark->Scale : glm::vec3(1.0f);
    transform().localRotation = AroundViewAxis(mark ? mark->Rotation : 0.0f);
    *_clickHandle = button->ClickedEvent->Subscribe([this] { Remove(); });
}

void TutorialFinger::StopListening() {
    if (*_targetButton && *_clickHandle) (*_targetButton)->ClickedEvent->Unsubscribe(*_clickHandle);
    *_clickHandle = 0;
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

}  // namespace game
