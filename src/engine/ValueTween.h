#pragma once
// Fire-and-forget value animations advanced by hand once per frame: a number moves from a start to a
// target over a duration, after a delay, along an easing curve, calling back on every step and at the end.
// Scene animations (camera moves, material fades) run on these; handles let owners kill their own.
#include <cstdint>
#include <functional>

namespace engine {

enum class Ease { Linear = 0, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, InSine, OutSine, InOutSine };

// The eased share of the way for t in [0, 1].
float Evaluate(Ease ease, float t);

using TweenId = std::uint64_t;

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
    // Starts an animation; the first value arrives with the next Update after the delay.
    static TweenId Start(ValueTweenSettings settings);
    // Stops without the completion callback; unknown or finished ids are ignored.
    static void Kill(TweenId id);
    static bool IsActive(TweenId id);
    // Advances every animation; ones started during the step first move in the next step.
    static void Update(float deltaTime, float unscaledDeltaTime);
    static std::size_t ActiveCount();
    static void Reset();
};

}  // namespace engine
