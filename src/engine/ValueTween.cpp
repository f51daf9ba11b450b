#include "engine/ValueTween.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace engine {
namespace {

struct Running {
    TweenId id;
    ValueTweenSettings s;
    float elapsed = 0.0f;
    bool alive = true;
};

struct State {
    std::vector<Running> list;
    TweenId nextId = 0;
    int updating = 0;
};

State& S() {
    static State state;
    return state;
}

Running* Find(TweenId id) {
    for (auto& r : S().list)
        if (r.id == id && r.alive) return &r;
    return nullptr;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    constexpr float PI = std::numbers::pi_v<float>;
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
    case Ease::InSine: return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine: return std::sin(t * PI / 2.0f);
    case Ease::InOutSine: return -(std::cos(PI * t) - 1.0f) / 2.0f;
    }
    return t;
}

TweenId ValueTweens::Start(ValueTweenSettings settings) {
    const TweenId id = ++S().nextId;
    S().list.push_back(Running{id, std::move(settings)});
    return id;
}

void ValueTweens::Kill(TweenId id) {
    if (auto* r = Find(id)) r->alive = false;
}

bool ValueTweens::IsActive(TweenId id) { return Find(id) != nullptr; }

void ValueTweens::Update(float deltaTime, float unscaledDeltaTime) {
    auto& list = S().list;
    ++S().updating;
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (!list[i].alive) continue;
        // Callbacks may start new animations and grow the list: copy out what the step needs.
        Running& r = list[i];
        r.elapsed += r.s.unscaled ? unscaledDeltaTime : deltaTime;
        if (r.elapsed < r.s.delay) continue;
        const float active = r.elapsed - r.s.delay;
        const bool done = r.s.duration <= 0.0f || active >= r.s.duration;
        const float share = done ? 1.0f : Evaluate(r.s.ease, active / r.s.duration);
        const float value = r.s.from + (r.s.to - r.s.from) * share;
        const TweenId id = r.id;
        auto onUpdate = r.s.onUpdate;
        if (onUpdate) onUpdate(value);
        Running* again = Find(id);  // killed by its own callback, or the list moved
        if (!again) continue;
        if (done) {
            again->alive = false;
            auto onComplete = std::move(again->s.onComplete);
            if (onComplete) onComplete();
        }
    }
    --S().updating;
    if (S().updating == 0) std::erase_if(list, [](const Running& r) { return !r.alive; });
}

std::size_t ValueTweens::ActiveCount() {
    return static_cast<std::size_t>(std::count_if(S().list.begin(), S().list.end(), [](const Running& r) { return r.alive; }));
}

void ValueTweens::Reset() {
    S().list.clear();
    S().nextId = 0;
    S().updating = 0;
}

}  // namespace engine
