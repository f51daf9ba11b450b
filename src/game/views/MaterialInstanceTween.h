#pragma once
// Animates one renderer's property overrides over time. The animations are not kept: they run to their
// end on their own (or stop when their renderer is gone) and cannot be cancelled through this object.
#include <string>
#include <vector>

#include "engine/ValueTween.h"
#include "game/views/MaterialInstanceSetter.h"

namespace game {

class MaterialInstanceTween : public MaterialInstanceSetter {
public:
    MaterialInstanceTween(engine::MeshRenderer* renderer, const std::string& propertyName);
    MaterialInstanceTween(engine::MeshRenderer* renderer, const std::vector<std::string>& propertyNames);

    // From a start value: with instantSet the property shows the start at once, even during the delay.
    engine::TweenId FloatTween(const std::string& name, float from, float to, float duration, float delay,
                               engine::Ease ease = engine::Ease::Linear, bool instantSet = false);
    // From the property's override value at the time of the call.
    engine::TweenId FloatTween(const std::string& name, float to, float duration, float delay,
                               engine::Ease ease = engine::Ease::Linear, bool instantSet = false);
    // Every property of the map together.
    engine::TweenId FloatTween(float from, float to, float duration, float delay,
                               engine::Ease ease = engine::Ease::Linear, bool instantSet = false);

    engine::TweenId ColorTween(const std::string& name, const engine::Color& from, const engine::Color& to, float duration,
                               float delay, engine::Ease ease = engine::Ease::Linear, bool instantSet = false);
    engine::TweenId ColorTween(const std::string& name, const engine::Color& to, float duration, float delay,
                               engine::Ease ease = engine::Ease::Linear, bool instantSet = false);
    engine::TweenId VectorTween(const std::string& name, const glm::vec4& from, const glm::vec4& to, float duration,
                                float delay, engine::Ease ease = engine::Ease::Linear, bool instantSet = false);
    engine::TweenId VectorTween(const std::string& name, const glm::vec4& to, float duration, float delay,
                                engine::Ease ease = engine::Ease::Linear, bool instantSet = false);

private:
    enum class Kind { Float, Color };
    engine::TweenId Run(std::vector<int> ids, Kind kind, glm::vec4 from, glm::vec4 to, float duration, float delay,
                        engine::Ease ease, bool instantSet);
};

}  // namespace game
