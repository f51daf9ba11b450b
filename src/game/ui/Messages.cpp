/*
 * Shows short notices that slide in, push the older ones up, fade and go back to a pool.
 * MessageContainer::Show pops a MessageUI, sets it up, plays it and keeps it in a list ordered
 * from oldest to newest. A notice runs one tween for its position and one for its progress, and
 * FadeOut follows when the visible time ends. The callback set by Show then hands the notice back
 * to the container, which hides itself once the list is empty.
 */
#include "game/ui/Messages.h"

#include <algorithm>

#include "framework/tools/Pool.h"

namespace game {

// ---- MessageUI ----

void MessageUI::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_text);
    map.Remap(_back);
}

// A pooled notice still carries the place and colours of its last use, so scale, anchors, pivot
// and size come from the template and the colours are set anew. The position ends up at START_Y,
// from where Play slides it to 0.
void MessageUI::SetParams(const std::string& text, const MessageUI& templ) {
    if (_text) _text->text = text;
    transform().localScale = templ.transform().localScale;
    auto* rt = rectTransform();
    const auto* from = templ.gameObject().GetComponent<engine::RectTransform>();
    if (rt && from) {
        rt->anchorMin = from->anchorMin;
        rt->anchorMax = from->anchorMax;
        rt->pivot = from->pivot;
        rt->sizeDelta = from->sizeDelta;
        rt->anchoredPosition = from->anchoredPosition;
    }
    if (rt) rt->anchoredPosition = glm::vec2(0.0f, START_Y);
    if (_back) _back->color = engine::Color(0.0f, 0.0f, 0.0f, 0.8f);
    if (_text) _text->color = engine::Colors::White;
}

void MessageUI::MoveTo(float y) {
    // Two tweens writing the same y would fight each other, so a slide still running is dropped
    // and the new one goes on from wherever it had got to.
    _moveTween->Kill();
    auto* rt = rectTransform();
    if (!rt) return;
    *_moveTween = engine::Tweens::To([rt] { return rt->anchoredPosition.y; },
                                     [rt](const float& v) { rt->anchoredPosition.y = v; }, y, PUSH_TIME);
}

void MessageUI::Play() {
    auto* rt = rectTransform();
    _moveTween->Kill();
    if (rt)
        *_moveTween = engine::Tweens::To([rt] { return rt->anchoredPosition.y; },
                                         [rt](const float& v) { rt->anchoredPosition.y = v; }, 0.0f, SLIDE_TIME);
    // Here the progress tween serves as the clock for the visible time, 3 s by default; its end is
    // what starts the fade.
    _progress = 0.0f;
    _visibleTween->Kill();
    *_visibleTween = engine::Tweens::To([this] { return _progress; }, [this](const float& v) { _progress = v; }, 1.0f,
                                        _duration);
    _visibleTween->SetEase(engine::Ease::Linear)
        .OnStart([this] { gameObject().SetActive(true); })
        .OnComplete([this] { FadeOut(); });
}

void MessageUI::FadeOut() {
    auto* rt = rectTransform();
    _moveTween->Kill();
    if (rt)
        *_moveTween = engine::Tweens::To([rt] { return rt->anchoredPosition.y; },
                                         [rt](const float& v) { rt->anchoredPosition.y = v; },
                                         rt->anchoredPosition.y + FADE_RISE, FADE_TIME);
    _progress = 0.0f;
    *_visibleTween = engine::Tweens::To([this] { return _progress; }, [this](const float& v) { _progress = v; }, 1.0f,
                                        FADE_TIME);
    const engine::TweenId fade = _visibleTween->Id();
    _visibleTween->SetEase(engine::Ease::OutCubic)
        .OnUpdate([this, fade] {
            const float elapsed = engine::TweenHandle(fade).Elapsed();
            float alpha = 0.0f;
            if (_back) {
                alpha = _back->color.a - elapsed;
                _back->color = engine::Color(1.0f, 1.0f, 1.0f, alpha);
            }
            if (_text) _text->color = engine::Color(1.0f, 1.0f, 1.0f, alpha - elapsed);
        })
        .OnComplete([this] {
            // The callback leads to Free, which clears _callback while the function is still
            // running. The copy keeps that function alive until it returns.
            auto callback = *_callback;
            if (callback) callback();
        });
}

void MessageUI::Free() {
    *_callback = nullptr;
    _visibleTween->Kill();
    _moveTween->Kill();
    gameObject().SetActive(false);
}

// ---- MessageContainer ----

void MessageContainer::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_container);
    map.Remap(_messagePrefab);
}

void MessageContainer::Init() {
    if (_messagePrefab) {
        _messagePrefab->gameObject().SetActive(false);
        framework::Pool::Spawn(_messagePrefab, POOL_SIZE);
    }
    BaseWindow::Init();
    gameObject().SetActive(true);
}

void MessageContainer::Show(const std::string& text) {
    if (!_messagePrefab) return;
    gameObject().SetActive(true);
    auto& list = *_messages;
    const std::size_t n = list.size();
    // With two notices present, the older goes to 200 and the newer to 100, which leaves 0 for the
    // one about to be added.
    for (std::size_t i = 0; i < n; ++i) list[i]->MoveTo(static_cast<float>(n - i) * MessageUI::STEP);
    MessageUI* message = framework::Pool::Pop<MessageUI>(_container ? _container : &transform());
    if (!message) return;
    message->gameObject().SetActive(false);  // shown when its visible time starts
    message->SetParams(text, *_messagePrefab);
    message->SetCallback([this, message] { Remove(message); });
    message->Play();
    list.push_back(message);
}

void MessageContainer::Remove(MessageUI* message) {
    // Free kills both tweens first, so that nothing goes on moving or fading the notice once it is
    // in the pool.
    message->Free();
    std::erase(*_messages, message);
    framework::Pool::PushToPool<MessageUI>(message);
    if (_messages->empty()) gameObject().SetActive(false);
}

}  // namespace game
