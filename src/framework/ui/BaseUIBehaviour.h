/*
 * Declares the base that screens build on, pairing a view state with the animations that lead to
 * it. PlayShow and PlayHide are short forms of PlayAnim, and subclasses react through the hooks,
 * which are empty here. The tween methods return the handle of the tween they started, and the
 * element keeps it too, to kill it later. Rectangle, start position and animations are looked up
 * on first need, which is why the getters that use them are not const.
 */
#pragma once
// Any UI element: its rectangle, its view state and its show and hide animations.
#include <functional>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/NotCopied.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/tools/EnumTools.h"
#include "framework/view/BaseBehaviour.h"

namespace framework {

enum class GuiAnimType { Open = 0, Close = 1 };

class CustomGuiAnim;

using UICallback = std::function<void()>;

class BaseUIBehaviour : public BaseBehaviour {
public:
    // None is the state before the first show or hide. It equals neither target, so PlayAnim does
    // its work the first time whichever way it goes.
    enum class State { None = 0, Opened = 1, Closed = 2, PlayingAnim = 3 };

    // Not owned. The first entry decides when a played show or hide counts as finished.
    std::vector<CustomGuiAnim*> CustomAnims;

    // First call: stores the rectangle, its start position and the custom animations found on the element
    // and its active descendants.
    engine::RectTransform* CacheInfo();

    virtual void PlayShow(UICallback callback = nullptr, float delay = 0.0f);
    virtual void PlayHide(UICallback callback = nullptr, float delay = 0.0f);
    virtual void PlayAnim(GuiAnimType animType, UICallback callback, float delay);
    virtual void OnAnimStarted() {}
    virtual void OnOpened() {}
    virtual void OnClosed() {}
    // Takes no delay: the view state is final on return.
    virtual void ForceAnim(GuiAnimType animType, UICallback callback);

    State ViewState() const { return _viewState; }
    // Calls the matching hook, and only when the state really changes.
    void SetViewState(State state);
    bool IsPlayingAnim() const { return _viewState == State::PlayingAnim; }
    engine::RectTransform* rectTransform();
    int SiblingIndex();
    glm::vec2 StartPos();
    glm::vec2 LocalPosition();

    // Both sides are multiplied by scale: SetSize(100, 40, 2) asks for 200 by 80. Without a
    // rectangle it does nothing.
    BaseUIBehaviour* SetSize(float x, float y, float scale = 1.0f);
    glm::vec2 GetSize();
    BaseUIBehaviour* SetScale(float scale);
    BaseUIBehaviour* SetPosition(float x, float y, float scale = 1.0f);
    void SetAsFirstSibling() { transform().SetAsFirstSibling(); }
    void SetAsLastSibling() { transform().SetAsLastSibling(); }
    void SetSiblingIndex(int index) { transform().SetSiblingIndex(index); }

    // Brings all three axes of localScale to the same value and leaves the rectangle's size alone,
    // unlike SetScale.
    engine::TweenHandle AnimateScale(float value, float duration, std::optional<engine::Ease> ease = std::nullopt,
                                     std::optional<float> delay = std::nullopt, UICallback onComplete = nullptr);
    engine::TweenHandle AnimateRotation(float degrees, float duration, std::optional<engine::Ease> ease = std::nullopt,
                                        std::optional<float> delay = std::nullopt, UICallback onComplete = nullptr);
    // No tween (only the action) when already within 0.000001 of the target.
    engine::TweenHandle AnimatePosition(glm::vec2 target, float duration, std::optional<engine::Ease> ease = std::nullopt,
                                        UICallback onComplete = nullptr);
    void KillAnimTweens();

protected:
    BaseUIBehaviour() = default;
    BaseUIBehaviour(const BaseUIBehaviour&) = default;
    void RemapReferences(const engine::CloneMap& map) override;
    // Tweens hold this element in their actions: they end with it.
    void OnDestroy() override;
    void OnAnimPlayed(GuiAnimType animType);

private:
    engine::TweenHandle CustomizeTween(engine::TweenHandle tween, std::optional<engine::Ease> ease,
                                       std::optional<float> delay, UICallback onComplete);

    State _viewState = State::None;
    engine::RectTransform* _cachedRectTransform = nullptr;
    bool _cached = false;
    glm::vec2 _startPos{0.0f};
    // Not carried over to a clone: these tweens move the original.
    engine::NotCopied<engine::TweenHandle> _posTween, _scaleTween, _rotationTween;
};

template <>
struct EnumMembers<BaseUIBehaviour::State> {
    using E = BaseUIBehaviour::State;
    static constexpr std::array<EnumMember<E>, 4> list{
        {{E::None, "None"}, {E::Opened, "Opened"}, {E::Closed, "Closed"}, {E::PlayingAnim, "PlayingAnim"}}};
};

}  // namespace framework
