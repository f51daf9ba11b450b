/*
 * Declares a base that holds the tween, timing, curves and rectangle, and three kinds that
 * override its hooks. Callers start with PlayAnim and may chain SetDelay on the result; Force sets
 * an end state without a tween where a kind supports it. The kinds are cloneable, so pointers into
 * the scene go through RemapReferences.
 */
#pragma once
// Show and hide animations of UI elements: slide in from off screen, spin in, grow in and shrink out.
// They run on unscaled time.
#include <optional>

#include <glm/glm.hpp>

#include "engine/NotCopied.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/tools/Utilities.h"
#include "framework/ui/BaseUIBehaviour.h"

namespace framework {

class CustomGuiAnim : public BaseBehaviour {
public:
    float DurationShow = 0.3f;
    float DurationHide = 0.1f;
    engine::EaseCurve CurveShow = engine::EaseInOutCurve();
    engine::EaseCurve CurveHide = engine::EaseInOutCurve();
    // One handle per object: a clone must not be able to kill the tween of its source.
    engine::NotCopied<engine::TweenHandle> Tween;

    // The target when set, else the animation's own rectangle.
    engine::RectTransform* RectTransform();
    void SetTarget(engine::RectTransform* target);

    virtual CustomGuiAnim* PlayAnim(GuiAnimType type, UICallback callback);
    virtual CustomGuiAnim* SetDelay(float delay);
    virtual void PlayOpenAnim(UICallback callback);
    virtual void PlayCloseAnim(UICallback callback);
    // Does nothing unless overridden, so RotationGuiAnim ignores it.
    virtual void Force(GuiAnimType /*type*/) {}
    void KillTween() { Tween->Kill(); }

protected:
    CustomGuiAnim() = default;
    CustomGuiAnim(const CustomGuiAnim&) = default;
    void RemapReferences(const engine::CloneMap& map) override;
    // The tween's lambdas hold raw pointers to the rectangle or its transform, so it must not
    // outlive them.
    void OnDestroy() override { KillTween(); }
    // Unscaled, eased by the curve, killed with the rectangle's other tweens.
    engine::TweenHandle Customize(engine::TweenHandle tween, const engine::EaseCurve& curve, UICallback callback);

private:
    engine::RectTransform* _target = nullptr;
    engine::RectTransform* _cachedRectTransform = nullptr;
    // True only while _cachedRectTransform is not null.
    bool _isCached = false;
};

class PositionGuiAnim : public engine::Cloneable<PositionGuiAnim, CustomGuiAnim> {
public:
    // Where closing ends and opening starts. It is used as set, unless the flag below has PlayAnim
    // recompute it.
    glm::vec2 _outOffScreenPos{0.0f};
    bool _recalculateOutOffScreenPos = false;
    // None means it is derived from the anchors by CalculateOffscreenPos.
    Direction _direction = Direction::None;
    // Rest position, empty until the first PlayAnim or Force.
    std::optional<glm::vec2> _defaultPos;

    CustomGuiAnim* PlayAnim(GuiAnimType type, UICallback callback) override;
    void PlayOpenAnim(UICallback callback) override;
    void PlayCloseAnim(UICallback callback) override;
    void Force(GuiAnimType type) override;
    void CalculateOffscreenPos();

    static Direction HideDirection(const engine::RectTransform& rect);
    static glm::vec2 OffScreenDelta(Direction direction, const engine::RectTransform& rect);
};

class RotationGuiAnim : public engine::Cloneable<RotationGuiAnim, CustomGuiAnim> {
public:
    float _outOffScreenRotation = 0.0f;
    float _delay = 0.0f;
    CustomGuiAnim* SetDelay(float delay) override;
    void PlayOpenAnim(UICallback callback) override;
};

class ScaleGuiAnim : public engine::Cloneable<ScaleGuiAnim, CustomGuiAnim> {
public:
    // Opening grows from this factor to 1, while closing shrinks to the one below, so the two need
    // not mirror each other.
    float _showStartScale = 0.5f;
    float _hideEndScale = 0.7f;
    void PlayOpenAnim(UICallback callback) override;
    void PlayCloseAnim(UICallback callback) override;
    void Force(GuiAnimType type) override;
    ScaleGuiAnim* CopyFrom(const ScaleGuiAnim& source);
};

}  // namespace framework
