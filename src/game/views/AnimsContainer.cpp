/*
 * Animates the direct children of its transform by tweening a progress value from 0 to 1 and
 * mapping it through a curve onto scale, position or angles. The rest pose of each part is
 * recorded once, and every animation starts by restoring it, so a part has one tween at a time and
 * a new one replaces the old. Child order matters: the first part bubbles or shakes, the later
 * ones sway, and the appearance delay grows with the index.
 */
#include "game/views/AnimsContainer.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/ValueTween.h"
#include "framework/tools/Random.h"

namespace game {
namespace {

engine::TweenId ProgressTween(float duration, float delay, std::function<void(float)> onUpdate,
                         std::function<void()> onComplete = nullptr) {
    engine::ValueTweenSettings s;
    s.from = 0.0f;
    s.to = 1.0f;
    s.duration = duration;
    s.delay = delay;
    s.onUpdate = std::move(onUpdate);
    s.onComplete = std::move(onComplete);
    return engine::ValueTweens::Start(std::move(s));
}

// Rejection sampling: points are drawn from the enclosing square until one falls in the circle.
// After 32 misses the centre is returned, which bounds the loop.
glm::vec2 RandomInsideUnitCircle() {
    for (int i = 0; i < 32; ++i) {
        const glm::vec2 p(framework::Random::Range(-1.0f, 1.0f), framework::Random::Range(-1.0f, 1.0f));
        if (glm::dot(p, p) <= 1.0f) return p;
    }
    return glm::vec2(0.0f);
}

}  // namespace

void AnimatedBuildingObject::Restore() {
    // The tween goes first, so it cannot write over the pose restored below.
    engine::ValueTweens::Kill(Anim);
    Anim = 0;
    if (!Transform) return;
    Transform->localScale = StartScale;
    Transform->localPosition = StartPosition;
    Transform->SetLocalEulerAngles(StartAngles);
}

// Copies the settings only. The part list and the initialised flag keep their defaults, because
// the list points at the other object's children; the copy collects its own on its first Init.
AnimsContainer::AnimsContainer(const AnimsContainer& other)
    : Cloneable(other),
      _sinCurve(other._sinCurve),
      _appearanceCurve(other._appearanceCurve),
      _shakeCurve(other._shakeCurve),
      _duration(other._duration),
      _appearanceDelay(other._appearanceDelay),
      _bubbleK(other._bubbleK),
      _shakeDuration(other._shakeDuration),
      _shakeK(other._shakeK),
      _shakeRate(other._shakeRate),
      _maxShakeAngle(other._maxShakeAngle),
      _maxShakeDelay(other._maxShakeDelay) {}

void AnimsContainer::Init() {
    // A second pass would list the parts twice and could record a pose from the middle of an
    // animation as the rest pose.
    if (_initialized) return;
    _initialized = true;
    for (std::size_t i = 0; i < transform().childCount(); ++i) {
        engine::Transform* child = transform().GetChild(i);
        if (child->gameObject().GetComponent<DontAnimate>()) continue;
        _anims.push_back({child, child->localScale, child->localPosition, glm::degrees(glm::eulerAngles(child->localRotation)), 0});
    }
}

void AnimsContainer::OnDestroy() {
    // The tween callbacks hold raw pointers to the child transforms, so they must not outlive this
    // object.
    for (auto& a : _anims) engine::ValueTweens::Kill(a.Anim);
}

bool AnimsContainer::IsPlaying() const {
    for (const auto& a : _anims)
        if (engine::ValueTweens::IsActive(a.Anim)) return true;
    return false;
}

void AnimsContainer::Play(BuildingAnim anim) {
    Init();
    switch (anim) {
        case BuildingAnim::Appearance: Appearance(); break;
        case BuildingAnim::Bubble: Bubble(); break;
        case BuildingAnim::Shake: Shake(); break;
        case BuildingAnim::PropsShake: PropsShake(); break;
        case BuildingAnim::None: break;
    }
}

void AnimsContainer::Appearance() {
    for (std::size_t i = 0; i < _anims.size(); ++i) {
        AnimatedBuildingObject& a = _anims[i];
        a.Restore();
        engine::Transform* t = a.Transform;
        const glm::vec3 start = a.StartScale;
        const auto curve = _appearanceCurve;
        // Applied at once, so a part waiting for its turn is not seen at full size. With a delay
        // of 0.1, part 3 starts after 0.3 seconds.
        t->localScale = start * curve(0.0f);
        a.Anim = ProgressTween(_duration, _appearanceDelay * static_cast<float>(i),
                          [t, start, curve](float p) { t->localScale = start * curve(p); });
    }
}

void AnimsContainer::Bubble() {
    if (_anims.empty()) return;
    AnimatedBuildingObject& a = _anims.front();
    a.Restore();
    engine::Transform* t = a.Transform;
    const glm::vec3 start = a.StartScale;
    const auto curve = _sinCurve;
    const float k = _bubbleK;
    a.Anim = ProgressTween(_duration, 0.0f, [t, start, curve, k](float p) {
        // Halfway the sine is 1, so with k = 0.2 a unit scale becomes 1.2, 0.8, 1.2; at both ends
        // it is back at rest.
        const glm::vec3 v = curve(p) * k * start;
        t->localScale = {start.x + v.x, start.y - v.y, start.z + v.z};
    });
}

void AnimsContainer::Shake() {
    if (_anims.empty()) return;
    AnimatedBuildingObject& a = _anims.front();
    a.Restore();
    engine::Transform* t = a.Transform;
    const glm::vec3 start = a.StartPosition;
    const auto curve = _shakeCurve;
    const float k = _shakeK;
    // Keeps the modulo below from dividing by zero.
    const int rate = _shakeRate > 0 ? _shakeRate : 1;
    a.Anim = ProgressTween(
        _shakeDuration, 0.0f,
        [t, start, curve, k, rate](float p) {
            // Moves only on frames divisible by the rate, so the last offset may remain when time
            // runs out; the completion callback puts the start position back.
            if (engine::Time::FrameCount() % rate != 0) return;
            const glm::vec2 r = RandomInsideUnitCircle();
            const float amount = curve(p) * k;
            t->localPosition = {r.x * amount, start.y, r.y * amount};
        },
        [t, start] { t->localPosition = start; });
}

void AnimsContainer::PropsShake() {
    // Skips the first part, so this can run together with Bubble or Shake.
    for (std::size_t i = 1; i < _anims.size(); ++i) {
        AnimatedBuildingObject& a = _anims[i];
        a.Restore();
        engine::Transform* t = a.Transform;
        const glm::vec3 angles = a.StartAngles;
        const auto curve = _sinCurve;
        const float maxAngle = _maxShakeAngle;
        // A random delay for each part keeps them from swaying in unison.
        a.Anim = ProgressTween(_duration, framework::Random::Range(0.0f, _maxShakeDelay), [t, angles, curve, maxAngle](float p) {
            t->SetLocalEulerAngles({angles.x, angles.y, angles.z + maxAngle * curve(p)});
        });
    }
}

}  // namespace game
