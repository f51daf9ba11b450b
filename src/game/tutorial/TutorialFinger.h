#pragma once
// The pointing finger on the one button the player is meant to press: made from its template, parented to
// the button, gone with the button's first click. One finger is current at a time. A finger on a button
// that floats over the city stands on the tutorial's screen instead and follows the button there, so
// the HUD never covers it.
#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/NotCopied.h"
#include "framework/ui/BaseButton.h"
#include "framework/view/BaseBehaviour.h"

namespace framework {
class BaseUIBehaviour;
}

namespace game {

class FingerTether;

class TutorialFinger : public engine::Cloneable<TutorialFinger, framework::BaseBehaviour> {
public:
    // Where the fingertip is in the finger's own rectangle (the picture points down).
    static constexpr glm::vec2 TIP{-14.0f, -50.0f};
    // How far the tip reaches into the button past its edge.
    static constexpr float TIP_INSIDE = 6.0f;
    // The place on a button without a rectangle. Any other button gets the finger by its edge (ByTheEdge),
    // so its caption stays readable; a mark or an offset sets a fixed place instead.
    glm::vec2 _buttonAnchoredPosition{0.0f, 30.0f};

    static TutorialFinger* CurrentFinger() { return _currentFinger; }
    // Removes the current finger and puts a new one on the button; offset (0, 0) means the button's mark or
    // the default place.
    static TutorialFinger* Show(framework::BaseButton* button, glm::vec2 offset = glm::vec2(0.0f));
    // The same on the first framework button inside the element (inactive ones too); none when it has none.
    static TutorialFinger* Show(const engine::GameObject& element, glm::vec2 offset = glm::vec2(0.0f));
    static void RemoveCurrent();
    // The place by the edge for a button of that size with that much room above it: above the top edge
    // pointing down, or under the bottom edge pointing up when the top has no room. Rotation in degrees.
    struct Placement {
        glm::vec2 Position{0.0f};
        float Rotation = 0.0f;
    };
    static Placement ByTheEdge(glm::vec2 buttonSize, float roomAbove);

    framework::BaseButton* TargetButton() const { return *_targetButton; }
    // Whether it stands on the tutorial's screen, following a button over the city.
    bool FollowsOnScreen() const { return *_tether != nullptr; }
    void Remove();

    static void ResetStatics() { _currentFinger = nullptr; }

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    friend class FingerTether;
    void PlaceOn(framework::BaseButton* button, glm::vec2 offset);
    void Follow();
    void StopListening();

    engine::NotCopied<framework::BaseButton*> _targetButton;
    engine::NotCopied<engine::EventHandle> _clickHandle;
    engine::NotCopied<bool> _removed;
    // On the followed button: tells the finger when the button goes.
    engine::NotCopied<FingerTether*> _tether;
    engine::NotCopied<glm::vec2> _localOnButton;
    static inline TutorialFinger* _currentFinger = nullptr;
};

// Sits on a button a screen finger follows; whichever goes first lets the other know.
class FingerTether : public engine::Cloneable<FingerTether> {
public:
    engine::NotCopied<TutorialFinger*> Finger;

protected:
    void OnDestroy() override;
};

}  // namespace game
