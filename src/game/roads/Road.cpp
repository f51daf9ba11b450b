/*
 * Brings a road tile's angle, visible child, rotation and name into line.
 */
#include "game/roads/Road.h"

#include <cmath>

#include <fmt/format.h>

namespace game {

void Road::Validate() {
    // Halves round to even in the default rounding mode: 45 gives 0, 135 gives 180.
    _angle = static_cast<int>(std::nearbyint(static_cast<double>(_angle) / 90.0)) * 90;
    for (std::size_t i = 0; i < _typeObjs.size(); ++i)
        if (_typeObjs[i]) _typeObjs[i]->SetActive(static_cast<int>(i) == static_cast<int>(_type));
    transform().SetLocalEulerAngles({0.0f, static_cast<float>(_angle), 0.0f});
    if (gameObject().Parent())
        gameObject().SetName(fmt::format("{} road", framework::EnumTools::Name(_type)));
}

}  // namespace game
