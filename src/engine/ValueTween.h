#pragma once
// Fire-and-forget number animations for scene code (camera moves, material fades), run on the tween module:
// a number moves from a start to a target over a duration, after a delay, calling back on every step and at
// the end. Ids let owners kill their own.
#include <cstdint>
#include <functional>

#include "engine/Tween.h"

namespace engine {

struct ValueTweenSettings {
    float from = 0.0f;
    float to = 1.0f;
    float duration = 0.0f;
    float delay = 0.0f;
    Ease ease = Ease::Linear;
    // Unscaled time keeps running while the game's time scale is 0.
    bool unscaled = false;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
};

class ValueTweens {
public:
    static TweenId Start(ValueTweenSettings settings);
    // Stops without the completion callback; unknown or finished ids are ignored.
    static void Kill(TweenId id) { TweenHandle(id).Kill(false); }
    static bool IsActive(TweenId id) { return TweenHandle(id).IsActive(); }
    // The tween module's step (the frame loop calls Tweens::ManualUpdate itself).
    static void Update(float deltaTime, float unscaledDeltaTime) { Tweens::ManualUpdate(deltaTime, unscaledDeltaTime); }
    static std::size_t ActiveCount() { return static_cast<std::size_t>(Tweens::ActiveCount()); }
    static void Reset() { Tweens::Reset(); }
};

}  // namespace engine
