#pragma once
// Optional marks on a button or element that say where and how the tutorial's finger or arrow sits on it.
#include <glm/glm.hpp>

#include "engine/Scene.h"

namespace game {

class CustomTutorialFingerAnchor : public engine::Cloneable<CustomTutorialFingerAnchor> {
public:
    glm::vec2 Anchor{0.0f, 30.0f};
    glm::vec3 Scale{1.0f};
    // Degrees around the view axis.
    float Rotation = 0.0f;
};

class CustomTutorialArrowAnchor : public engine::Cloneable<CustomTutorialArrowAnchor> {
public:
    glm::vec2 Anchor{0.0f, 0.0f};
    glm::vec3 Scale{1.0f};
    float Rotation = 0.0f;
};

}  // namespace game
