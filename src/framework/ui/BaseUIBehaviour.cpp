/*
 * Shows, hides, resizes and moves one UI element. PlayAnim and ForceAnim lead to SetViewState,
 * which calls the hook of the new state, so OnOpened and OnClosed follow a change of view state
 * and not the request. CacheInfo finds the rectangle and the animations once, and the geometry
 * methods call it before they work. Position, scale and rotation have a tween slot each: a new
 * tween kills the one in its slot, and CustomizeTween empties the slot on completion.
 */
#include "framework/ui/BaseUIBehaviour.h"

#include <memory>

#include "framework/ui/GuiAnims.h"

namespace framework {
namespace {

// The element itself, then descendants that are active themselves.
void CollectAnims(engine::GameObject& object, std::vector<CustomGuiAnim*>& out) {
    object.GetComponents(out);
    for (const auto& child : object.Children())
        if (child->activeSelf()) CollectAnims(*child, out);
}

}  // namespace

engine::RectTransform* BaseUIBehaviour::CacheInfo() {
    // The flag is tested and not the pointer, so an element without a rectangle is not searched
    // again. Animations attached later are missed unless they are put into CustomAnims by hand.
    if (_cached) return _cachedRectTransform;
    _cachedRectTransform = gameObject().GetComponent<engine::RectTransform>();
    if (_cachedRectTransform) _startPos = _cachedRectTransform->anchoredPosition;
    CollectAnims(gameObject(), CustomAnims);
    _cached = true;
    return _cachedRectTransform;
}

// A clone starts with the original's pointers and its _cached flag, so it may not search again;
// without this step it would move the original's rectangle and run its animations.
void BaseUIBehaviour::RemapReferences(const engine::CloneMap& map) {
    map.Remap(_cachedRectTransform);
    for (auto*& a : CustomAnims) map.Remap(a);
}

void BaseUIBehaviour::OnDestroy() {
    _posTween->Kill();
    _scaleTween->Kill();
    _rotationTween->Kill();
}

void BaseUIBehaviour::PlayShow(UICallback callback, float delay) { PlayAnim(GuiAnimType::Open, std::move(callback), delay); }
void BaseUIBehaviour::PlayHide(UICallback callback, float delay) { PlayAnim(GuiAnimType::Close, std::move(callback), delay); }

void BaseUIBehaviour::PlayAnim(GuiAnimType animType, UICallback callback, float delay) {
    const State target = animType == GuiAnimType::Open ? State::Opened : State::Closed;
    if (_viewState == target) {
        // Already there: the caller still gets its callback, but no hook runs and nothing is
        // animated.
        if (callback) callback();
        return;
    }
    if (CustomAnims.empty() && !_cached) CacheInfo();
    if (CustomAnims.empty()) {
        gameObject().SetActive(animType == GuiAnimType::Open);
        // The callback runs before OnAnimPlayed, so inside it ViewState() still gives the old
        // state.
        if (callback) callback();
        OnAnimPlayed(animType);
        return;
    }
    // Opening activates the object before the animation starts, and closing deactivates it in the
    // completion, so both can be seen.
    if (animType == GuiAnimType::Open) gameObject().SetActive(true);
    SetViewState(State::PlayingAnim);
    UICallback completion = [this, animType, callback] {
        if (animType == GuiAnimType::Close) gameObject().SetActive(false);
        if (callback) callback();
        OnAnimPlayed(animType);
    };
    // Copied: an animation's own completion may change the list.
    const auto anims = CustomAnims;
    // Only the first animation carries the completion: with two in the list, the state changes
    // when number 0 completes, even if number 1 still runs. The delay goes to both.
    for (std::size_t i = 0; i < anims.size(); ++i)
        anims[i]->PlayAnim(animType, i == 0 ? completion : UICallback())->SetDelay(delay);
}

// Jumps to the end state without a PlayingAnim step. It does not check whether the element is
// already there, so the animations are forced anyway. The callback runs first, before the object
// is switched on or off.
void BaseUIBehaviour::ForceAnim(GuiAnimType animType, UICallback callback) {
    if (callback) callback();
    gameObject().SetActive(animType == GuiAnimType::Open);
    OnAnimPlayed(animType);
    if (!_cached) CacheInfo();
    const auto anims = CustomAnims;
    for (auto* a : anims) a->Force(animType);
}

void BaseUIBehaviour::SetViewState(State state) {
    if (state == _viewState) return;
    _viewState = state;
    switch (state) {
    case State::Opened: OnOpened(); break;
    case State::Closed: OnClosed(); break;
    case State::PlayingAnim: OnAnimStarted(); break;
    case State::None: break;
    }
}

void BaseUIBehaviour::OnAnimPlayed(GuiAnimType animType) {
    SetViewState(animType == GuiAnimType::Close ? State::Closed : State::Opened);
}

engine::RectTransform* BaseUIBehaviour::rectTransform() { return CacheInfo(); }
int BaseUIBehaviour::SiblingIndex() {
    CacheInfo();
    return transform().GetSiblingIndex();
}
glm::vec2 BaseUIBehaviour::StartPos() {
    CacheInfo();
    return _startPos;
}
glm::vec2 BaseUIBehaviour::LocalPosition() {
    auto* rt = CacheInfo();
    return rt ? rt->anchoredPosition : glm::vec2(transform().localPosition);
}

BaseUIBehaviour* BaseUIBehaviour::SetSize(float x, float y, float scale) {
    if (auto* rt = CacheInfo()) {
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, x * scale);
        rt->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, y * scale);
    }
    return this;
}

glm::vec2 BaseUIBehaviour::GetSize() {
    auto* rt = CacheInfo();
    return rt ? rt->sizeDelta : glm::vec2(0.0f);
}

// Multiplies the current size, so calls compound: with anchors that do not stretch, 100 by 40
// becomes 50 by 20 after 0.5, and 25 by 10 after another 0.5.
BaseUIBehaviour* BaseUIBehaviour::SetScale(float scale) {
    const glm::vec2 s = GetSize();
    return SetSize(s.x, s.y, scale);
}

BaseUIBehaviour* BaseUIBehaviour::SetPosition(float x, float y, float scale) {
    if (auto* rt = CacheInfo())
        rt->anchoredPosition = glm::vec2(x * scale, y * scale);
    else
        transform().localPosition = glm::vec3(x * scale, y * scale, transform().localPosition.z);
    return this;
}

engine::TweenHandle BaseUIBehaviour::CustomizeTween(engine::TweenHandle tween, std::optional<engine::Ease> ease,
                                                    std::optional<float> delay, UICallback onComplete) {
    if (delay) tween.SetDelay(*delay);
    if (ease) tween.SetEase(*ease);
    tween.SetTarget(CacheInfo());
    const engine::TweenId id = tween.Id();
    tween.OnComplete([this, id, onComplete] {
        if (onComplete) onComplete();
        // Comes after onComplete, which may have started a new tween in the same slot; the id
        // differs then, and the new tween's handle is kept.
        for (auto* h : {&_posTween.get(), &_scaleTween.get(), &_rotationTween.get()})
            if (h->Id() == id) h->Clear();
    });
    return tween;
}

engine::TweenHandle BaseUIBehaviour::AnimateScale(float value, float duration, std::optional<engine::Ease> ease,
                                                  std::optional<float> delay, UICallback onComplete) {
    // Two tweens on one scale would overwrite each other's values.
    _scaleTween->Kill();
    engine::Transform* t = &transform();
    *_scaleTween = CustomizeTween(
        engine::Tweens::To([t] { return t->localScale; }, [t](const glm::vec3& v) { t->localScale = v; },
                           glm::vec3(value), duration),
        ease, delay, std::move(onComplete));
    return *_scaleTween;
}

engine::TweenHandle BaseUIBehaviour::AnimateRotation(float degrees, float duration, std::optional<engine::Ease> ease,
                                                     std::optional<float> delay, UICallback onComplete) {
    _rotationTween->Kill();
    engine::Transform* t = &transform();
    *_rotationTween = CustomizeTween(
        engine::Tweens::To([t] { return t->localRotation; }, [t](const glm::quat& q) { t->localRotation = q; },
                           engine::AroundViewAxis(degrees), duration),
        ease, delay, std::move(onComplete));
    return *_rotationTween;
}

engine::TweenHandle BaseUIBehaviour::AnimatePosition(glm::vec2 target, float duration, std::optional<engine::Ease> ease,
                                                     UICallback onComplete) {
    auto* rt = CacheInfo();
    // Without a rectangle there is nothing to move, but the action still runs and the returned
    // handle is empty.
    if (!rt || glm::distance(rt->anchoredPosition, target) < 0.000001f) {
        if (onComplete) onComplete();
        return {};
    }
    _posTween->Kill();
    *_posTween = CustomizeTween(
        engine::Tweens::To([rt] { return rt->anchoredPosition; }, [rt](const glm::vec2& v) { rt->anchoredPosition = v; },
                           target, duration),
        ease, std::nullopt, std::move(onComplete));
    return *_posTween;
}

void BaseUIBehaviour::KillAnimTweens() {
    for (auto* a : CustomAnims) a->KillTween();
}

}  // namespace framework
