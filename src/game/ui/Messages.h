#pragma once
// The message strip: short notices stacked at the top of the screen, each shown for a few seconds.
#include <string>
#include <vector>

#include "engine/NotCopied.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/BaseWindow.h"

namespace game {

class MessageUI : public engine::Cloneable<MessageUI, framework::BaseUIBehaviour> {
public:
    static constexpr float START_Y = -100.0f;
    static constexpr float STEP = 100.0f;
    static constexpr float SLIDE_TIME = 0.5f;
    static constexpr float PUSH_TIME = 0.2f;
    static constexpr float FADE_TIME = 0.5f;
    static constexpr float FADE_RISE = 40.0f;

    engine::Text* _text = nullptr;
    engine::Image* _back = nullptr;
    float _duration = 3.0f;

    void SetParams(const std::string& text, const MessageUI& templ);
    void SetCallback(framework::UICallback callback) { *_callback = std::move(callback); }
    void Play();
    // Pushes the notice up to y in 0.2 s.
    void MoveTo(float y);
    void Free();
    std::string Text() const { return _text ? _text->text : std::string(); }
    float Progress() const { return _progress; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void FadeOut();
    float _progress = 0.0f;
    engine::NotCopied<framework::UICallback> _callback;
    engine::NotCopied<engine::TweenHandle> _visibleTween, _moveTween;
};

class MessageContainer : public engine::Cloneable<MessageContainer, framework::BaseWindow> {
public:
    static constexpr int POOL_SIZE = 30;

    engine::Transform* _container = nullptr;
    MessageUI* _messagePrefab = nullptr;

    void Init() override;
    // Shows the text as it is: callers pass localized texts.
    void Show(const std::string& text);
    const std::vector<MessageUI*>& Messages() const { return *_messages; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void Remove(MessageUI* message);
    engine::NotCopied<std::vector<MessageUI*>> _messages;
};

}  // namespace game
