#pragma once
// The way to the next building: while a building on offer (its price button shown) is off the screen or
// under the HUD, an arrow at the screen's edge points at it, bright when the player can pay it; a tap
// brings the camera there. Drawn with the HUD, redrawn by it every frame.
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/Graphic.h"
#include "engine/ui/Screen.h"
#include "framework/ui/BaseButton.h"
#include "framework/ui/BaseUIBehaviour.h"

namespace game {

class BuildingModel;
class HUD;

class NextBuildingArrow : public engine::Cloneable<NextBuildingArrow, framework::BaseUIBehaviour> {
public:
    // Distance kept from the screen's safe edges and from the HUD's elements.
    static constexpr float MARGIN = 20.0f;
    static constexpr float DIM_ALPHA = 0.55f;
    // The pointer goes round the plate at this distance from its centre.
    static constexpr float POINTER_RADIUS = 82.0f;

    framework::BaseButton* _button = nullptr;
    // Turns about the plate's centre to face the building.
    engine::GameObject* _pointer = nullptr;
    engine::Image* _icon = nullptr;
    engine::Text* _price = nullptr;

    // Chooses the building, places the arrow or hides it.
    void Redraw(const HUD& hud);
    BuildingModel* Target() const { return _target; }
    bool IsShown() const { return gameObject().activeSelf(); }
    bool IsBright() const { return _bright; }
    // The direction it points in, in degrees from the screen's right, counter-clockwise.
    float Angle() const { return _angle; }
    void OnPressed();

    // Where the arrow stands for a point outside the free area: on the free area's border along the line
    // from its centre, then moved inwards until it overlaps none of the taken rectangles.
    static glm::vec2 PlaceOnEdge(const engine::Rect& free, glm::vec2 target, glm::vec2 size,
                                 const std::vector<engine::Rect>& taken);
    // The building a player looks for: one that can be paid first, then the cheapest.
    static BuildingModel* Choose(const std::vector<BuildingModel*>& onOffer, double soft);

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    BuildingModel* _target = nullptr;
    bool _bright = false;
    float _angle = 0.0f;
};

// A rectangle in screen pixels, through its transform.
engine::Rect ScreenRectOf(const engine::RectTransform& rt);

}  // namespace game
