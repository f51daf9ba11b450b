/*
 * Slides, spins or scales a rectangle when a UI element is shown or hidden. PlayAnim kills the
 * running tween and hands over to PlayOpenAnim or PlayCloseAnim, which build a new one, pass it
 * through Customize and store it in Tween. SetDelay has to follow PlayAnim, because it acts on the
 * tween that is active at that moment. Without a rectangle, or in a direction a kind does not
 * animate, the callback runs at once, so a caller waiting for it still goes on.
 */
#include "framework/ui/GuiAnims.h"

#include <cmath>

namespace framework {
namespace {

constexpr float EPS = 0.000001f;
bool Same(float a, float b) { return std::abs(a - b) < EPS; }

}  // namespace

// ---- CustomGuiAnim ----

engine::RectTransform* CustomGuiAnim::RectTransform() {
    if (!_isCached) {
        // A failed lookup is not remembered: _isCached stays false on null, so a rectangle added
        // later is found by the next call.
        _cachedRectTransform = _target ? _target : gameObject().GetComponent<engine::RectTransform>();
        _isCached = _cachedRectTransform != nullptr;
    }
    return _cachedRectTransform;
}

void CustomGuiAnim::SetTarget(engine::RectTransform* target) {
    // Passing null also drops the cache, and the next RectTransform() falls back to the object's
    // own component.
    _target = target;
    _cachedRectTransform = target;
    _isCached = target != nullptr;
}

void CustomGuiAnim::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_target);
    // The cached pointer is copied along with _isCached, so without this a clone would go on
    // animating the source's rectangle.
    map.Remap(_cachedRectTransform);
}

CustomGuiAnim* CustomGuiAnim::PlayAnim(GuiAnimType type, UICallback callback) {
    // Two tweens writing the same property would fight each other, so the old one ends first.
    KillTween();
    if (type == GuiAnimType::Open)
        PlayOpenAnim(std::move(callback));
    else
        PlayCloseAnim(std::move(callback));
    return this;
}

CustomGuiAnim* CustomGuiAnim::SetDelay(float delay) {
    if (Tween->IsActive()) Tween->SetDelay(delay);
    return this;
}

void CustomGuiAnim::PlayOpenAnim(UICallback callback) {
    // Nothing to animate here: the callback runs before PlayAnim returns.
    if (callback) callback();
}
void CustomGuiAnim::PlayCloseAnim(UICallback callback) {
    if (callback) callback();
}

engine::TweenHandle CustomGuiAnim::Customize(engine::TweenHandle tween, const engine::EaseCurve& curve,
                                             UICallback callback) {
    // The rectangle set as target is what KillAll(rt) in ScaleGuiAnim finds these tweens by.
    tween.SetUpdate(true).SetTarget(RectTransform());
    if (curve) tween.SetEase(curve);
    tween.OnComplete([callback] {
        if (callback) callback();
    });
    return tween;
}

// ---- PositionGuiAnim ----

Direction PositionGuiAnim::HideDirection(const engine::RectTransform& rect) {
    const glm::vec2 mn = rect.anchorMin, mx = rect.anchorMax;
    // The order decides for rectangles touching several edges. Minimum anchors (0, 0) give Down,
    // even when stretched to (1, 1); (0, 0.5) gives Left.
    if (Same(mn.x, 0.0f)) return Same(mn.y, mn.x) ? Direction::Down : Direction::Left;
    if (Same(mn.y, 0.0f)) return Direction::Down;
    if (Same(mx.x, 1.0f)) return Direction::Right;
    if (Same(mx.y, 1.0f)) return Direction::Up;
    return Direction::None;
}

glm::vec2 PositionGuiAnim::OffScreenDelta(Direction direction, const engine::RectTransform& rect) {
    if (direction == Direction::None) direction = HideDirection(rect);
    const glm::vec2 size = rect.size();
    // Distance from the anchor plus the full size: at x = -40 with a width of 200, a sideways move
    // covers 240.
    const float distance = IsVertical(direction) ? std::abs(rect.anchoredPosition.y) + size.y
                                                 : std::abs(rect.anchoredPosition.x) + size.x;
    return ToVec2(direction) * distance;
}

void PositionGuiAnim::CalculateOffscreenPos() {
    auto* rt = RectTransform();
    if (!rt) return;
    if (_direction == Direction::None) {
        // The derived direction is stored, so later calls keep it even if the anchors change.
        _direction = HideDirection(*rt);
        if (_direction == Direction::None) _direction = Direction::Up;
    }
    _outOffScreenPos = rt->anchoredPosition + OffScreenDelta(_direction, *rt);
}

CustomGuiAnim* PositionGuiAnim::PlayAnim(GuiAnimType type, UICallback callback) {
    auto* rt = RectTransform();
    // Recorded once, before the first tween moves the rectangle; a later play may start halfway.
    if (!_defaultPos && rt) _defaultPos = rt->anchoredPosition;
    if (_recalculateOutOffScreenPos) CalculateOffscreenPos();
    return CustomGuiAnim::PlayAnim(type, std::move(callback));
}

// Jumps to the hidden position, then slides to the recorded one, or to (0, 0) if neither PlayAnim
// nor Force has recorded any.
void PositionGuiAnim::PlayOpenAnim(UICallback callback) {
    auto* rt = RectTransform();
    if (!rt) {
        if (callback) callback();
        return;
    }
    rt->anchoredPosition = _outOffScreenPos;
    *Tween = Customize(engine::Tweens::To([rt] { return rt->anchoredPosition; },
                                          [rt](const glm::vec2& v) { rt->anchoredPosition = v; },
                                          _defaultPos.value_or(glm::vec2(0.0f)), DurationShow),
                       CurveShow, std::move(callback));
}

// Starts from the present position, so closing in the middle of an opening turns back without a
// jump.
void PositionGuiAnim::PlayCloseAnim(UICallback callback) {
    auto* rt = RectTransform();
    if (!rt) {
        if (callback) callback();
        return;
    }
    *Tween = Customize(engine::Tweens::To([rt] { return rt->anchoredPosition; },
                                          [rt](const glm::vec2& v) { rt->anchoredPosition = v; }, _outOffScreenPos,
                                          DurationHide),
                       CurveHide, std::move(callback));
}

void PositionGuiAnim::Force(GuiAnimType type) {
    auto* rt = RectTransform();
    if (!rt) return;
    if (!_defaultPos) _defaultPos = rt->anchoredPosition;
    // A tween left running would overwrite the position set below.
    KillTween();
    rt->anchoredPosition = type == GuiAnimType::Close ? _outOffScreenPos : *_defaultPos;
}

// ---- RotationGuiAnim ----

CustomGuiAnim* RotationGuiAnim::SetDelay(float delay) {
    // Adds to the animation's own delay instead of replacing it: 0.2 with an argument of 0.1 gives
    // 0.3.
    if (Tween->IsActive()) Tween->SetDelay(_delay + delay);
    return this;
}

// Turns from the starting angle to the identity rotation, which glm writes with w first as (1, 0,
// 0, 0).
void RotationGuiAnim::PlayOpenAnim(UICallback callback) {
    auto* rt = RectTransform();
    if (!rt) {
        if (callback) callback();
        return;
    }
    engine::Transform* t = &rt->transform();
    t->localRotation = engine::AroundViewAxis(_outOffScreenRotation);
    *Tween = Customize(engine::Tweens::To([t] { return t->localRotation; },
                                          [t](const glm::quat& q) { t->localRotation = q; },
                                          glm::quat(1.0f, 0.0f, 0.0f, 0.0f), DurationShow),
                       CurveShow, std::move(callback));
    Tween->SetDelay(_delay);
}

// ---- ScaleGuiAnim ----

void ScaleGuiAnim::PlayOpenAnim(UICallback callback) {
    auto* rt = RectTransform();
    if (!rt) {
        if (callback) callback();
        return;
    }
    engine::Transform* t = &rt->transform();
    t->localScale = glm::vec3(_showStartScale);
    // Must come before the new tween is made, which has the same target and would be killed too.
    engine::Tweens::KillAll(rt);
    *Tween = Customize(engine::Tweens::To([t] { return t->localScale; }, [t](const glm::vec3& v) { t->localScale = v; },
                                          glm::vec3(1.0f), DurationShow),
                       CurveShow, std::move(callback));
}

void ScaleGuiAnim::PlayCloseAnim(UICallback callback) {
    auto* rt = RectTransform();
    if (!rt) {
        if (callback) callback();
        return;
    }
    engine::Transform* t = &rt->transform();
    engine::Tweens::KillAll(rt);
    *Tween = Customize(engine::Tweens::To([t] { return t->localScale; }, [t](const glm::vec3& v) { t->localScale = v; },
                                          glm::vec3(_hideEndScale), DurationHide),
                       CurveHide, std::move(callback));
}

// Both types restore full size; the next opening sets its own start scale anyway.
void ScaleGuiAnim::Force(GuiAnimType) {
    KillTween();
    if (auto* rt = RectTransform()) rt->transform().localScale = glm::vec3(1.0f);
}

// Takes over the look only: target, cached rectangle and running tween stay this object's own.
ScaleGuiAnim* ScaleGuiAnim::CopyFrom(const ScaleGuiAnim& source) {
    DurationShow = source.DurationShow;
    DurationHide = source.DurationHide;
    CurveShow = source.CurveShow;
    CurveHide = source.CurveHide;
    _showStartScale = source._showStartScale;
    _hideEndScale = source._hideEndScale;
    return this;
}

}  // namespace framework
