/*
 * Runs the tutorial overlay: the whole tip stays in _fullTip, and the text on screen is cut from
 * it again whenever the visible count changes. ShowTip starts the typing at once, while
 * ShowTipWithDelay stores a countdown that UpdateMe works off before it starts the same typing.
 * Typing is one tween that raises the count through SetVisibleCharacters, and ForceTip ends it
 * early. HideAll drops the tween, the countdown and the visible parts, and both Open and Close go
 * through it.
 */
#include "game/tutorial/TutorialWindow.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "framework/localization/Localization.h"
#include "framework/model/Models.h"
#include "framework/ui/GameUI.h"
#include "game/input/SceneInteractionModel.h"
#include "game/tutorial/TutorialAnchors.h"

namespace game {
namespace {

// A piece of a tip: one character, or a whole rich-text tag (a sprite tag shows as one character).
struct TextPiece {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool visible = true;
};

// The first byte of a UTF-8 character tells its length: 0xC3 lies between 0xC0 and 0xE0 and gives
// 2. A stray continuation byte counts as 1, so a scan still moves forward.
std::size_t CodePointLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// A letter, a bold tag and another letter make three pieces, two of them visible. A "<" with no
// ">" after it falls through to the character case and is shown as it stands.
std::vector<TextPiece> Pieces(const std::string& text) {
    std::vector<TextPiece> pieces;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const bool sprite = text.compare(i, 7, "<sprite") == 0;
                pieces.push_back({i, close + 1, sprite});
                i = close + 1;
                continue;
            }
        }
        // The limit keeps a character that is cut off at the end of the string from reaching past
        // it.
        const std::size_t end = std::min(text.size(), i + CodePointLength(static_cast<unsigned char>(text[i])));
        pieces.push_back({i, end, true});
        i = end;
    }
    return pieces;
}

// The text as far as its first count visible characters; tags before that point stay whole.
std::string VisiblePrefix(const std::string& text, int count) {
    std::string out;
    int shown = 0;
    for (const TextPiece& p : Pieces(text)) {
        // Stops only at a visible piece, so tags that directly follow the last shown character are
        // still copied.
        if (p.visible && shown >= count) break;
        out.append(text, p.begin, p.end - p.begin);
        if (p.visible) ++shown;
    }
    return out;
}

}  // namespace

int TutorialWindow::CharacterCount(const std::string& text) {
    int count = 0;
    for (const TextPiece& p : Pieces(text)) count += p.visible ? 1 : 0;
    return count;
}

// The pointers of a clone have to lead to its own children, not to those of the object it was
// copied from; a new pointer field needs its line here.
void TutorialWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_tipsContainer);
    map.Remap(_tipText);
    map.Remap(_tapText);
    map.Remap(_finger);
    map.Remap(_arrow);
    map.Remap(_touchBlocker);
}

void TutorialWindow::OnDestroy() {
    // The tween's callbacks hold a raw pointer to this window, so it must not outlive it.
    _typing->Kill();
    BaseWindow::OnDestroy();
}

void TutorialWindow::Init() {
    // Over the game, never in the stack: the HUD under it stays the top window.
    SetAddToOpenedStack(false);
    BaseWindow::Init();
}

framework::BaseUI* TutorialWindow::Open() {
    if (_tapText) _tapText->text = framework::Localization::Localized("tap");
    HideAll();
    framework::BaseUI* opened = BaseWindow::Open();
    // Windows made later sit above it in the tree; the overlay has to stay on top of them.
    SetAsLastSibling();
    return opened;
}

void TutorialWindow::Close() {
    HideAll();
    BaseWindow::Close();
}

void TutorialWindow::UpdateLocalization() {
    if (_tapText) _tapText->text = framework::Localization::Localized("tap");
    if (!_tipToken->empty()) {
        const bool typing = IsPlayingTipAnim();
        *_fullTip = framework::Localization::Localized(*_tipToken);
        const int length = CharacterCount(*_fullTip);
        // A tip still typing keeps its count, cut to the new length: 30 shown characters become 20
        // when the translation has only 20. A finished tip shows whole, and a hidden one goes back
        // to 0.
        SetVisibleCharacters(typing ? std::min(*_visibleCharacters, length) : (IsTipShowed() ? length : 0));
    }
    BaseWindow::UpdateLocalization();
}

void TutorialWindow::HideAll() {
    _typing->Kill();
    if (_tipsContainer) _tipsContainer->SetActive(false);
    if (_finger) _finger->SetActive(false);
    if (_arrow) _arrow->SetActive(false);
    // With blockTaps false only the blocker object changes; the flag that ignores scene taps keeps
    // its value and has to be released by whoever set it.
    SetTouchBlockerState(false, false);
    *_playingTipsDelay = false;
    // A hidden overlay does not bring a pending tip back later.
    *_delay = 0.0f;
}

void TutorialWindow::SetTipText(const std::string& text, const std::string& token) {
    *_fullTip = text;
    *_tipToken = token;
}

void TutorialWindow::ShowTip(const std::string& text, bool localize) {
    // Only a localized tip keeps its token; the empty one makes UpdateLocalization leave a plain
    // text alone.
    SetTipText(localize ? framework::Localization::Localized(text) : text, localize ? text : std::string());
    if (_tipsContainer) _tipsContainer->SetActive(true);
    PlayTipAnim();
}

void TutorialWindow::ShowTipWithDelay(const std::string& text, float delay, glm::vec2 fingerPos) {
    _typing->Kill();
    SetTipText(framework::Localization::Localized(text), text);
    // Comes after SetTipText, because the visible text is cut from the tip stored there.
    SetVisibleCharacters(0);
    if (_finger)
        if (auto* rt = _finger->GetComponent<engine::RectTransform>()) rt->anchoredPosition = fingerPos;
    if (_tipsContainer) _tipsContainer->SetActive(false);
    if (_finger) _finger->SetActive(false);
    *_playingTipsDelay = true;
    *_delay = delay;
    // No wait at all: the tip shows now rather than never.
    if (!(delay > 0.0f)) {
        *_delay = std::numeric_limits<float>::min();
        // The smallest positive float counts as pending, and one second of update takes it below
        // zero, so the tip takes the ordinary path through UpdateMe.
        UpdateMe(1.0f);
    }
}

void TutorialWindow::UpdateMe(float deltaTime) {
    // Zero means that nothing is pending, so updates without a waiting tip end here.
    if (!(*_delay > 0.0f)) return;
    *_delay -= deltaTime;
    if (*_delay > 0.0f) return;
    *_delay = 0.0f;
    if (_tipsContainer) _tipsContainer->SetActive(true);
    if (_finger) _finger->SetActive(true);
    PlayTipAnim();
    if (!gameObject().activeSelf()) gameObject().SetActive(true);
}

void TutorialWindow::PlayTipAnim() {
    _typing->Kill();
    SetVisibleCharacters(0);
    *_tipChangingFrame = engine::Time::FrameCount();
    // Duration grows with length, so the pace stays even: at 0.03 seconds a character, 50
    // characters take 1.5 seconds. An empty tip starts no tween.
    const int length = CharacterCount(*_fullTip);
    if (length == 0) return;
    TutorialWindow* self = this;
    *_typing = engine::Tweens::To([self] { return static_cast<float>(*self->_visibleCharacters); },
                                  [self](const float& v) { self->SetVisibleCharacters(static_cast<int>(std::floor(v))); },
                                  static_cast<float>(length), static_cast<float>(length) * _tipCharAnimDuration);
    _typing->SetEase(engine::Ease::Linear).SetUpdate(true).SetTarget(this).OnComplete([self, length] {
        self->SetVisibleCharacters(length);
    });
}

void TutorialWindow::SetVisibleCharacters(int count) {
    const int length = CharacterCount(*_fullTip);
    *_visibleCharacters = std::clamp(count, 0, length);
    if (_tipText) _tipText->text = VisiblePrefix(*_fullTip, *_visibleCharacters);
    // The hint to tap comes once the whole tip can be read.
    if (_tapText) _tapText->gameObject().SetActive(length > 0 && *_visibleCharacters >= length);
}

void TutorialWindow::ForceTip() {
    // A tap handled in the same frame that started the tip would otherwise finish it before it is
    // seen.
    if (*_tipChangingFrame == engine::Time::FrameCount()) return;
    if (!IsPlayingTipAnim()) return;
    _typing->Kill();
    SetVisibleCharacters(CharacterCount(*_fullTip));
}

bool TutorialWindow::BlocksTouches() {
    for (const TutorialWindow* w : framework::GameUI::GetAll<TutorialWindow>())
        if (w->IsOpened() && w->IsTouchBlocked()) return true;
    return false;
}

SceneInteractionModel* TutorialWindow::SceneInteraction() { return framework::Models::Get<SceneInteractionModel>(); }

void TutorialWindow::SetTouchBlockerState(bool active, bool blockTaps) {
    if (_touchBlocker) _touchBlocker->SetActive(active);
    if (!blockTaps) return;
    if (auto* interaction = SceneInteraction()) interaction->Flags.Set(InteractionFlags::IgnoreSceneTaps, active);
}

void TutorialWindow::ShowArrow(const framework::BaseUIBehaviour& element) {
    if (!_arrow) return;
    auto* target = element.gameObject().GetComponent<engine::RectTransform>();
    auto* rt = _arrow->GetComponent<engine::RectTransform>();
    // Checked before the arrow is switched on, so an element without a rect transform leaves the
    // arrow as it was.
    if (!target || !rt) return;
    const auto* mark = element.gameObject().GetComponent<CustomTutorialArrowAnchor>();
    _arrow->SetActive(true);
    rt->SetPosition(target->ScreenCenter() + (mark ? mark->Anchor : glm::vec2(0.0f)));
    _arrow->transform().localScale = mark ? mark->Scale : glm::vec3(1.0f);
    _arrow->transform().localRotation = engine::AroundViewAxis(mark ? mark->Rotation : 0.0f);
}

}  // namespace game
