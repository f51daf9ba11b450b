#pragma once
// Builds the scene parts of a building view that the city file does not spell out: its floating widgets,
// its tap collider and pickup area, and its destruction stages made of stand-in effects.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"
#include "framework/ui/BaseButton.h"

namespace game {

class BuildingView;

// A scene area that presses a world-space button: the pointer reaches the building's widgets through it.
// Of its buttons the first one shown and usable takes the press (the state shows one at a time).
class WorldButtonArea : public engine::Cloneable<WorldButtonArea> {
public:
    std::vector<framework::BaseButton*> Buttons;
    // The area is the building's body: it covers what lies behind it even with its button hidden.
    bool Solid = false;
    framework::BaseButton* Pressable() const;
    // Whether one of its buttons is shown at all.
    bool Shown() const;
    void RemapReferences(const engine::CloneMap& map) override {
        for (auto*& b : Buttons) map.Remap(b);
    }
};

struct BuildingPartsSettings {
    int DestructionStages = 0;
    // The tappable box around the building's origin (its base stands on the ground).
    glm::vec3 ColliderSize{1.6f, 1.2f, 1.6f};
    // Where the widgets float, above the building.
    float WidgetsHeight = 1.4f;
    // The tappable box of the floating price and lock buttons, around the widgets' point.
    glm::vec3 ButtonAreaSize{0.8f, 0.3f, 0.8f};
};

class BuildingParts {
public:
    // The tag of the facades whose windows the city lights at random.
    static constexpr const char* WINDOWS_TAG = "BuildingWindows";

    // Adds the widgets, colliders and stages to a view that has its asset already.
    static void Build(BuildingView& view, const BuildingPartsSettings& settings);
};

}  // namespace game
