#pragma once
// Builds the scene parts of a building view that the city file does not spell out: its floating widgets,
// its tap collider and pickup area, and its destruction stages made of stand-in effects.
#include "engine/Scene.h"
#include "framework/ui/BaseButton.h"

namespace game {

class BuildingView;

// A scene area that presses a world-space button: the pointer reaches the building's widgets through it.
class WorldButtonArea : public engine::Cloneable<WorldButtonArea> {
public:
    framework::BaseButton* Button = nullptr;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(Button); }
};

struct BuildingPartsSettings {
    int DestructionStages = 0;
    // The tappable box around the building's origin (its base stands on the ground).
    glm::vec3 ColliderSize{1.6f, 1.2f, 1.6f};
    // Where the widgets float, above the building.
    float WidgetsHeight = 1.4f;
};

class BuildingParts {
public:
    // Adds the widgets, colliders and stages to a view that has its asset already.
    static void Build(BuildingView& view, const BuildingPartsSettings& settings);
};

}  // namespace game
