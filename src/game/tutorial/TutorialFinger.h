#pragma once
// The pointing finger on the one button the player is meant to press: made from its template, parented to
// the button, gone with the button's first click. One finger is current at a time.
#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/NotCopied.h"
#include "framework/ui/BaseButton.h"
#include "framework/view/BaseBehaviour.h"

namespace framework {
class BaseUIBehaviour;
}

namespace game {

class TutorialFinger : public engine::Cloneable<TutorialFinger, framework::BaseBehaviour> {
public:
    glm::vec2 _buttonAnchoredPosition{0.0f, 30.0f};

    static TutorialFinger* CurrentFinger() { return _currentFinger; }
    // Removes the current finger and puts a new one on the button; offset (0, 0) means the button's mark or
    // the default place.
    static TutorialFinger* Show(framework::BaseButton* button, glm::vec2 offset = glm::vec2(0.0f));
    // The same on the first framework button inside the element (inactive ones too); none when it has none.
    static TutorialFinger* Show(const engine::GameObject& element, glm::vec2 offset = glm::vec2(0.0f));
    static void RemoveCurrent();

    framework::BaseButton* TargetButton() const { return *_targetButton; }
    void Remove();

    static void ResetStatics() { _currentFinger = nullptr; }

protected:
    void OnDestroy() override;

private:
    void PlaceOn(framework::BaseButton* button, glm::vec2 offset);
    void StopListening();

    engine::NotCopied<framework::BaseButton*> _targetButton;
    engine::NotCopied<engine::EventHandle> _clickHandle;
    engine::NotCopied<bool> _removed;
    static inline TutorialFinger* _currentFinger = nullptr;
};

}  // namespace game
