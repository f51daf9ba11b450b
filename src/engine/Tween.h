#pragma once
// Small tween module: numbers, vectors, rotations and colours eased over float seconds.
// Every tween moves only when the frame loop calls Tweens::ManualUpdate, on scaled or unscaled time.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

enum class Ease {
    Linear = 0,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
};

// 0..1 progress to eased progress.
float Evaluate(Ease ease, float t);

// An authored curve from progress to eased progress.
using EaseCurve = std::function<float(float)>;
// The editor's default curve: ease in and out from (0, 0) to (1, 1), flat at both ends.
EaseCurve EaseInOutCurve();

using TweenId = std::uint64_t;

// A weak reference to a tween: every call is safe once the tween has finished or been killed.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId id) : _id(id) {}

    TweenId Id() const { return _id; }
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }
    bool operator==(const TweenHandle& other) const { return _id == other._id; }

    // complete = true jumps to the end value and runs the completion action first.
    void Kill(bool complete = false);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetEase(EaseCurve curve);
    // true: advanced by unscaled time (ignores the time scale).
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& SetTarget(const void* target);
    TweenHandle& OnStart(std::function<void()> action);
    TweenHandle& OnUpdate(std::function<void()> action);
    TweenHandle& OnComplete(std::function<void()> action);

    float Delay() const;
    float Duration() const;
    // Seconds played after the delay; 0 while waiting.
    float Elapsed() const;
    bool HasStarted() const;
    void Clear() { _id = 0; }

private:
    TweenId _id = 0;
};

class Tweens {
public:
    template <class T>
    using Getter = std::function<T()>;
    template <class T>
    using Setter = std::function<void(const T&)>;

    static TweenHandle To(Getter<float> get, Setter<float> set, float end, float duration);
    static TweenHandle To(Getter<glm::vec2> get, Setter<glm::vec2> set, glm::vec2 end, float duration);
    static TweenHandle To(Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 end, float duration);
    // Colours are vec4 (r, g, b, a).
    static TweenHandle To(Getter<glm::vec4> get, Setter<glm::vec4> set, glm::vec4 end, float duration);
    // Rotations take the shortest way.
    static TweenHandle To(Getter<glm::quat> get, Setter<glm::quat> set, glm::quat end, float duration);

    // Steps every tween once: scaled ones by deltaTime, unscaled ones by unscaledDeltaTime.
    static void ManualUpdate(float deltaTime, float unscaledDeltaTime);
    // Kills every tween with this target; returns how many.
    static int KillAll(const void* target, bool complete = false);
    static int ActiveCount();
    static void Reset();
};

}  // namespace engine
