/*
 * Each public call turns property names into ids, settles a start and an end value and passes them
 * to Run, which starts one value tween from 0 to 1 and blends between the two on each update.
 * Floats, colours and vectors all travel as a vec4, and the kind only decides how the block is
 * written. The running tween holds its own copies plus the renderer's pointer and serial, but not
 * this object, so the object may go away while the animation continues.
 */
#include "game/views/MaterialInstanceTween.h"

namespace game {
namespace {

// Writes straight into the renderer's block, reading it first so other overrides survive.
void Write(engine::MeshRenderer* renderer, const std::vector<int>& ids, bool asFloat, const glm::vec4& value) {
    engine::MaterialPropertyBlock block;
    renderer->GetPropertyBlock(block);
    for (int id : ids) {
        // A float travels in the x component alone; the other three are ignored.
        if (asFloat)
            block.SetFloat(id, value.x);
        else
            block.SetColor(id, value);
    }
    renderer->SetPropertyBlock(block);
}

}  // namespace

MaterialInstanceTween::MaterialInstanceTween(engine::MeshRenderer* renderer, const std::string& propertyName)
    : MaterialInstanceSetter(renderer, std::vector<std::string>{propertyName}) {}

MaterialInstanceTween::MaterialInstanceTween(engine::MeshRenderer* renderer, const std::vector<std::string>& propertyNames)
    : MaterialInstanceSetter(renderer, propertyNames) {}

engine::TweenId MaterialInstanceTween::Run(std::vector<int> ids, Kind kind, glm::vec4 from, glm::vec4 to, float duration,
                                           float delay, engine::Ease ease, bool instantSet) {
    if (!_renderer) return 0;
    const bool asFloat = kind == Kind::Float;
    // This has to come before the ids are moved into the callback below, since it still reads
    // them.
    if (instantSet) Write(_renderer, ids, asFloat, from);
    engine::MeshRenderer* renderer = _renderer;
    // A bare pointer cannot tell whether its renderer still exists, so the serial taken now goes
    // with it and each update checks both before writing.
    const std::uint64_t serial = renderer->Serial();
    engine::ValueTweenSettings s;
    s.from = 0.0f;
    s.to = 1.0f;
    s.duration = duration;
    s.delay = delay;
    s.ease = ease;
    s.onUpdate = [renderer, serial, ids = std::move(ids), asFloat, from, to](float share) {
        if (!engine::MeshRenderer::IsAlive(renderer, serial)) return;
        // For a float from 2 to 6, a share of 0.25 writes 2 + 4 * 0.25 = 3. The share is not
        // clamped here, so an ease that overshoots carries the value past its end.
        Write(renderer, ids, asFloat, from + (to - from) * share);
    };
    return engine::ValueTweens::Start(std::move(s));
}

engine::TweenId MaterialInstanceTween::FloatTween(const std::string& name, float from, float to, float duration,
                                                  float delay, engine::Ease ease, bool instantSet) {
    return Run({IdOf(name)}, Kind::Float, glm::vec4(from), glm::vec4(to), duration, delay, ease, instantSet);
}

engine::TweenId MaterialInstanceTween::FloatTween(const std::string& name, float to, float duration, float delay,
                                                  engine::Ease ease, bool instantSet) {
    const int id = IdOf(name);
    // The start is read now, not when the delay ends: an override changed during the delay does
    // not move the start of the blend.
    return Run({id}, Kind::Float, glm::vec4(GetFloat(id)), glm::vec4(to), duration, delay, ease, instantSet);
}

engine::TweenId MaterialInstanceTween::FloatTween(float from, float to, float duration, float delay, engine::Ease ease,
                                                  bool instantSet) {
    std::vector<int> ids;
    // All ids go into a single tween, so the properties stay in step and share one tween id. With
    // no properties the tween still runs but changes nothing.
    for (const auto& p : _properties) ids.push_back(p.second);
    return Run(std::move(ids), Kind::Float, glm::vec4(from), glm::vec4(to), duration, delay, ease, instantSet);
}

engine::TweenId MaterialInstanceTween::ColorTween(const std::string& name, const engine::Color& from,
                                                  const engine::Color& to, float duration, float delay, engine::Ease ease,
                                                  bool instantSet) {
    return Run({IdOf(name)}, Kind::Color, from, to, duration, delay, ease, instantSet);
}

engine::TweenId MaterialInstanceTween::ColorTween(const std::string& name, const engine::Color& to, float duration,
                                                  float delay, engine::Ease ease, bool instantSet) {
    const int id = IdOf(name);
    return Run({id}, Kind::Color, GetColor(id), to, duration, delay, ease, instantSet);
}

engine::TweenId MaterialInstanceTween::VectorTween(const std::string& name, const glm::vec4& from, const glm::vec4& to,
                                                   float duration, float delay, engine::Ease ease, bool instantSet) {
    // Vectors take the colour way, which writes all four components.
    return Run({IdOf(name)}, Kind::Color, from, to, duration, delay, ease, instantSet);
}

engine::TweenId MaterialInstanceTween::VectorTween(const std::string& name, const glm::vec4& to, float duration,
                                                   float delay, engine::Ease ease, bool instantSet) {
    const int id = IdOf(name);
    return Run({id}, Kind::Color, GetVector(id), to, duration, delay, ease, instantSet);
}

}  // namespace game
