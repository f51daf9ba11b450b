/*
 * Moves values over time: a tween reads a start value, mixes it towards an end by eased progress
 * and passes the result to a setter. The tweens live in one process-wide list with an id map
 * beside it, and a handle holds just an id that Find looks up on each call. ManualUpdate steps the
 * list; while it runs, finished or killed tweens are only marked dead, and Compact removes them
 * once the outermost step ends. There is no locking, so calls belong on one thread.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {

struct TweenCore {
    TweenId id = 0;
    float duration = 0.0f;
    float delay = 0.0f;
    float waited = 0.0f;
    float elapsed = 0.0f;
    bool started = false;
    bool dead = false;
    bool unscaled = false;
    Ease ease = Ease::OutQuad;
    EaseCurve curve;
    const void* target = nullptr;
    std::function<void()> captureStart;
    std::function<void(float)> apply;
    std::function<void()> onStart, onUpdate, onComplete;
};

// The list owns the cores and byId points at them, so an entry must leave both together. Nothing
// sets nextId back, so an old handle does not match a newer tween.
struct TweenState {
    std::vector<std::unique_ptr<TweenCore>> tweens;
    std::unordered_map<TweenId, TweenCore*> byId;
    TweenId nextId = 0;
    int updating = 0;
};

TweenState& TheTweens() {
    static TweenState s;
    return s;
}

// A dead core can stay in the map until Compact, so it counts as missing here. Id 0 is the empty
// handle; the first id issued is 1.
TweenCore* Find(TweenId id) {
    if (id == 0) return nullptr;
    auto it = TheTweens().byId.find(id);
    if (it == TheTweens().byId.end() || it->second->dead) return nullptr;
    return it->second;
}

void Compact() {
    auto& s = TheTweens();
    // A running step indexes the list up to a count taken at its start, so erasing now would shift
    // or free cores it still uses.
    if (s.updating > 0) return;
    std::erase_if(s.tweens, [&](const std::unique_ptr<TweenCore>& t) {
        if (!t->dead) return false;
        s.byId.erase(t->id);
        return true;
    });
}

float EasedProgress(const TweenCore& t, float p) { return t.curve ? t.curve(p) : Evaluate(t.ease, p); }

// The tween is dead before its action runs, so a Kill of it from inside the action does nothing.
void Finish(TweenCore& t) {
    t.dead = true;
    if (t.onComplete) {
        // The copy also outlives the core: outside a step, killing another tween from the action
        // compacts the list and frees this one.
        auto action = t.onComplete;  // the action may start new tweens that move the list
        action();
    }
}

// Completing skips onStart and onUpdate, applies the eased value at 1 and then runs onComplete. A
// custom curve that does not give 1 there will not land on the end value.
void KillCore(TweenCore& t, bool complete) {
    if (t.dead) return;
    if (complete) {
        if (!t.started) {
            t.started = true;
            if (t.captureStart) t.captureStart();
        }
        t.elapsed = t.duration;
        if (t.apply) t.apply(EasedProgress(t, 1.0f));
        Finish(t);
    } else {
        t.dead = true;
    }
    Compact();
}

template <class T, class Mix>
TweenHandle Make(Tweens::Getter<T> get, Tweens::Setter<T> set, T end, float duration, Mix mix) {
    auto core = std::make_unique<TweenCore>();
    core->id = ++TheTweens().nextId;
    core->duration = std::max(0.0f, duration);
    // Both closures share this start value: captureStart reads it afresh when the delay ends, and
    // apply mixes from it. Without a getter it equals end, so the tween just holds the end value.
    auto from = std::make_shared<T>(get ? get() : end);
    core->captureStart = [from, get] {
        if (get) *from = get();
    };
    core->apply = [from, set, end, mix](float k) {
        if (set) set(mix(*from, end, k));
    };
    const TweenId id = core->id;
    TheTweens().byId[id] = core.get();
    TheTweens().tweens.push_back(std::move(core));
    return TweenHandle(id);
}

constexpr float PI = std::numbers::pi_v<float>;

// Four parabolas that meet at 1, with the dips between them at 0.75, 0.9375 and 0.984375. For t =
// 0.5 the second applies: t becomes about -0.0455, and 7.5625 * t * t + 0.75 gives about 0.766.
float Bounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    // Clamping keeps the square roots below real and lets the exact tests for 0 and 1 catch input
    // beyond the ends.
    t = std::clamp(t, 0.0f, 1.0f);
    // c1 sets how far the back eases overshoot: OutBack at 0.5 is 1 - 0.338 + 0.425, about 1.088.
    const float c1 = 1.70158f, c2 = c1 * 1.525f, c3 = c1 + 1.0f;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine: return std::sin(t * PI / 2.0f);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) / 2.0f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8.0f * std::pow(t, 4.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) / 2.0f;
    case Ease::InQuint: return std::pow(t, 5.0f);
    case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16.0f * std::pow(t, 5.0f) : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) / 2.0f;
    // The power alone gives about 0.001 at t = 0, so the end is returned exactly; the other expo
    // cases do the same.
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * t - 10.0f);
    case Ease::OutExpo: return t == 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t == 0.0f || t == 1.0f) return t;
        return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) / 2.0f;
    case Ease::InBack: return c3 * t * t * t - c1 * t * t;
    case Ease::OutBack: return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
    case Ease::InOutBack:
        return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) / 2.0f
                        : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) / 2.0f;
    case Ease::InElastic:
        if (t == 0.0f || t == 1.0f) return t;
        return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * (2.0f * PI / 3.0f));
    case Ease::OutElastic:
        if (t == 0.0f || t == 1.0f) return t;
        return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * (2.0f * PI / 3.0f)) + 1.0f;
    case Ease::InOutElastic: {
        if (t == 0.0f || t == 1.0f) return t;
        const float c5 = 2.0f * PI / 4.5f;
        return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f
                        : (std::pow(2.0f, -20.0f * t + 10.0f) * std::sin((20.0f * t - 11.125f) * c5)) / 2.0f + 1.0f;
    }
    case Ease::InBounce: return 1.0f - Bounce(1.0f - t);
    case Ease::OutBounce: return Bounce(t);
    case Ease::InOutBounce: return t < 0.5f ? (1.0f - Bounce(1.0f - 2.0f * t)) / 2.0f : (1.0f + Bounce(2.0f * t - 1.0f)) / 2.0f;
    }
    return t;
}

EaseCurve EaseInOutCurve() {
    return [](float t) {
        t = std::clamp(t, 0.0f, 1.0f);
        // The slope is 6t(1 - t), which is 0 at both ends; t = 0.25 gives 0.0625 * 2.5 = 0.15625.
        return t * t * (3.0f - 2.0f * t);
    };
}

// ---- TweenHandle ----

bool TweenHandle::IsActive() const { return Find(_id) != nullptr; }

void TweenHandle::Kill(bool complete) {
    if (auto* t = Find(_id)) KillCore(*t, complete);
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
    // The delay is fixed once the tween has started. Time already waited still counts towards a
    // new delay.
    if (auto* t = Find(_id); t && !t->started) t->delay = std::max(0.0f, seconds);
    return *this;
}
TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (auto* t = Find(_id)) {
        t->ease = ease;
        // EasedProgress prefers a curve over the named ease, so an old curve must go or this ease
        // would have no effect.
        t->curve = nullptr;
    }
    return *this;
}
TweenHandle& TweenHandle::SetEase(EaseCurve curve) {
    if (auto* t = Find(_id)) t->curve = std::move(curve);
    return *this;
}
TweenHandle& TweenHandle::SetUpdate(bool unscaledTime) {
    if (auto* t = Find(_id)) t->unscaled = unscaledTime;
    return *this;
}
TweenHandle& TweenHandle::SetTarget(const void* target) {
    if (auto* t = Find(_id)) t->target = target;
    return *this;
}
TweenHandle& TweenHandle::OnStart(std::function<void()> action) {
    if (auto* t = Find(_id)) t->onStart = std::move(action);
    return *this;
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> action) {
    if (auto* t = Find(_id)) t->onUpdate = std::move(action);
    return *this;
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> action) {
    if (auto* t = Find(_id)) t->onComplete = std::move(action);
    return *this;
}
float TweenHandle::Delay() const {
    auto* t = Find(_id);
    return t ? t->delay : 0.0f;
}
float TweenHandle::Duration() const {
    auto* t = Find(_id);
    return t ? t->duration : 0.0f;
}
// Elapsed time is not capped, so an update action on the last step can read slightly more than
// Duration.
float TweenHandle::Elapsed() const {
    auto* t = Find(_id);
    return t ? t->elapsed : 0.0f;
}
bool TweenHandle::HasStarted() const {
    auto* t = Find(_id);
    return t && t->started;
}

// ---- Tweens ----

TweenHandle Tweens::To(Getter<float> get, Setter<float> set, float end, float duration) {
    return Make<float>(std::move(get), std::move(set), end, duration,
                       [](float a, float b, float k) { return a + (b - a) * k; });
}
TweenHandle Tweens::To(Getter<glm::vec2> get, Setter<glm::vec2> set, glm::vec2 end, float duration) {
    return Make<glm::vec2>(std::move(get), std::move(set), end, duration,
                           [](glm::vec2 a, glm::vec2 b, float k) { return a + (b - a) * k; });
}
TweenHandle Tweens::To(Getter<glm::vec3> get, Setter<glm::vec3> set, glm::vec3 end, float duration) {
    return Make<glm::vec3>(std::move(get), std::move(set), end, duration,
                           [](glm::vec3 a, glm::vec3 b, float k) { return a + (b - a) * k; });
}
TweenHandle Tweens::To(Getter<glm::vec4> get, Setter<glm::vec4> set, glm::vec4 end, float duration) {
    return Make<glm::vec4>(std::move(get), std::move(set), end, duration,
                           [](glm::vec4 a, glm::vec4 b, float k) { return a + (b - a) * k; });
}
TweenHandle Tweens::To(Getter<glm::quat> get, Setter<glm::quat> set, glm::quat end, float duration) {
    return Make<glm::quat>(std::move(get), std::move(set), end, duration, [](glm::quat a, glm::quat b, float k) {
        if (glm::dot(a, b) < 0.0f) b = -b;  // the shortest way round
        return glm::normalize(glm::slerp(a, b, k));
    });
}

void Tweens::ManualUpdate(float deltaTime, float unscaledDeltaTime) {
    auto& s = TheTweens();
    // This is a depth count, not a flag, so a step started from inside an action does not let
    // Compact run under the outer one.
    ++s.updating;
    // Tweens started during this step first move in the next one.
    const std::size_t count = s.tweens.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenCore* t = s.tweens[i].get();
        if (t->dead) continue;
        float dt = t->unscaled ? unscaledDeltaTime : deltaTime;
        if (!t->started) {
            t->waited += dt;
            if (t->waited < t->delay) continue;
            // The time beyond the delay is played at once: with a delay of 0.5 and 0.52 waited,
            // the tween starts 0.02 in.
            dt = t->waited - t->delay;
            t->started = true;
            if (t->captureStart) t->captureStart();
            if (t->onStart) {
                auto action = t->onStart;
                action();
                // The start action may have killed this tween; stop before the setter is called.
                if (t->dead) continue;
            }
        }
        t->elapsed += dt;
        // A zero duration counts as complete, which avoids dividing by zero and ends the tween on
        // its first step after the delay.
        const float p = t->duration <= 0.0f ? 1.0f : std::min(t->elapsed / t->duration, 1.0f);
        if (t->apply) t->apply(EasedProgress(*t, p));
        if (t->onUpdate) {
            auto action = t->onUpdate;
            action();
            if (t->dead) continue;
        }
        if (t->elapsed >= t->duration) Finish(*t);
    }
    --s.updating;
    Compact();
}

int Tweens::KillAll(const void* target, bool complete) {
    // Ids are gathered first because a Kill can compact the list, and completion actions can add
    // to it. A null target matches the tweens that were given none.
    std::vector<TweenId> ids;
    for (auto& t : TheTweens().tweens)
        if (!t->dead && t->target == target) ids.push_back(t->id);
    for (TweenId id : ids) TweenHandle(id).Kill(complete);
    return static_cast<int>(ids.size());
}

int Tweens::ActiveCount() {
    int n = 0;
    for (auto& t : TheTweens().tweens) n += t->dead ? 0 : 1;
    return n;
}

void Tweens::Reset() {
    auto& s = TheTweens();
    for (auto& t : s.tweens) t->dead = true;
    // During a step the cores must stay in place; the Compact at its end removes them.
    if (s.updating > 0) return;
    s.tweens.clear();
    s.byId.clear();
}

}  // namespace engine
