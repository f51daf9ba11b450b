#pragma once
// The tutorial overlay: a tip box whose text types itself out with a "tap" hint below it, a full-screen
// touch blocker, and the window's own finger and arrow. It never joins the window stack, so the windows
// under it keep their input.
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/NotCopied.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/ui/BaseWindow.h"

namespace game {

class SceneInteractionModel;

class TutorialWindow : public engine::Cloneable<TutorialWindow, framework::BaseWindow> {
public:
    static constexpr float TIP_CHAR_ANIM_DURATION = 0.03f;

    engine::GameObject* _tipsContainer = nullptr;
    engine::Text* _tipText = nullptr;
    engine::Text* _tapText = nullptr;
    engine::GameObject* _finger = nullptr;
    engine::GameObject* _arrow = nullptr;
    engine::GameObject* _touchBlocker = nullptr;
    float _tipCharAnimDuration = TIP_CHAR_ANIM_DURATION;

    void Init() override;
    using BaseWindow::Open;
    framework::BaseUI* Open() override;
    void Close() override;
    void UpdateLocalization() override;
    // Advances a delayed tip; the tutorial model calls it while one is pending.
    void UpdateMe(float deltaTime) override;

    void HideAll();
    void ShowTip(const std::string& text, bool localize = true);
    // The tip (a token) and the window's finger at fingerPos show after delay seconds of updates.
    void ShowTipWithDelay(const std::string& text, float delay, glm::vec2 fingerPos);
    void SetTouchBlockerState(bool active, bool blockTaps);
    // Completes the typing at once, unless it started in this very frame.
    void ForceTip();
    // The window's arrow over an element, placed by the element's arrow mark when it has one.
    void ShowArrow(const framework::BaseUIBehaviour& element);

    bool IsPlayingTipAnim() const { return _typing->IsActive(); }
    bool IsTipShowed() const { return _tipsContainer && _tipsContainer->activeSelf(); }
    bool IsPlayingTipsDelay() const { return *_playingTipsDelay; }
    bool IsTouchBlocked() const { return _touchBlocker && _touchBlocker->activeSelf(); }
    // Whether an open overlay's blocker lies over the screen now.
    static bool BlocksTouches();
    // The tip as it will read once typed out, and how many of its characters show now.
    const std::string& FullTipText() const { return *_fullTip; }
    int VisibleCharacters() const { return *_visibleCharacters; }
    static int CharacterCount(const std::string& text);

protected:
    void RemapReferences(const engine::CloneMap& map) override;
    void OnDestroy() override;

private:
    void PlayTipAnim();
    void SetVisibleCharacters(int count);
    void SetTipText(const std::string& text, const std::string& token);
    SceneInteractionModel* SceneInteraction();

    engine::NotCopied<engine::TweenHandle> _typing;
    engine::NotCopied<std::string> _fullTip;
    // The token the tip was made from, so a language change retranslates it; empty for plain texts.
    engine::NotCopied<std::string> _tipToken;
    engine::NotCopied<int> _visibleCharacters;
    engine::NotCopied<float> _delay;
    engine::NotCopied<std::int64_t> _tipChangingFrame;
    engine::NotCopied<bool> _playingTipsDelay;
};

}  // namespace game
