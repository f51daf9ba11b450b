/*
 * Runs the settings, loading and tap windows and fits a panel to the screen's safe area. In the
 * settings window a click writes to the bound IUISettings and the redraw then reads the state
 * back, so the buttons show what is stored rather than what was pressed. That binding is static,
 * so all settings windows share it. Widget pointers may be left unset, and the code checks them
 * before use. Types that hold pointers into their own hierarchy pass them through the clone map in
 * RemapReferences, so a new pointer member has to be added there too.
 */
#include "game/core/GameResources.h"
#include "game/ui/SmallScreens.h"

#include "engine/Log.h"
#include "engine/ui/Screen.h"

namespace game {

using framework::Language;
using framework::Localization;

// ---- SettingsWindow ----

void SettingsWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_musicText);
    map.Remap(_soundText);
    map.Remap(_languageText);
    map.Remap(_musicButton);
    map.Remap(_soundButton);
    map.Remap(_englishButton);
    map.Remap(_russianButton);
    map.Remap(_englishMark);
    map.Remap(_russianMark);
}

void SettingsWindow::Init() {
    // The callbacks capture this, so they belong to the very window whose Init ran.
    if (_englishButton) _englishButton->SetCallback([this] { ChooseLanguage(Language::En); });
    if (_russianButton) _russianButton->SetCallback([this] { ChooseLanguage(Language::Ru); });
    if (_musicButton) _musicButton->SetCallback([this] { ToggleMusic(); });
    if (_soundButton) _soundButton->SetCallback([this] { ToggleSound(); });
    BaseWindow::Init();
}

framework::BaseUI* SettingsWindow::Open() {
    // Redrawn before the window opens, so changes made while it was closed are already in place
    // when it appears.
    RedrawSoundButtons();
    RedrawLanguageButtons();
    return BaseWindow::Open();
}

void SettingsWindow::UpdateLocalization() {
    if (_musicText) _musicText->text = Localization::Localized("music");
    if (_soundText) _soundText->text = Localization::Localized("sound");
    if (_languageText) _languageText->text = Localization::Localized("language");
    BaseWindow::UpdateLocalization();
}

void SettingsWindow::RedrawSoundButtons() {
    // With no settings bound both count as not muted, and the buttons show the On sprite.
    const bool musicMuted = _settings && _settings->IsMusicMuted();
    const bool soundMuted = _settings && _settings->IsSoundMuted();
    if (_musicButton) _musicButton->SetSprite(GameResourcesTools::GetSprite(musicMuted ? SPRITE_OFF : SPRITE_ON));
    if (_soundButton) _soundButton->SetSprite(GameResourcesTools::GetSprite(soundMuted ? SPRITE_OFF : SPRITE_ON));
}

void SettingsWindow::RedrawLanguageButtons() {
    // Without bound settings the highlight follows the language the interface is using now.
    const Language language = _settings ? _settings->GetLanguage() : Localization::CurrentLanguage();
    // The two colours only make sense as a pair, so a missing button skips the whole redraw, marks
    // included.
    if (!_englishButton || !_russianButton) return;
    if (language == Language::Ru) {
        _englishButton->SetSpriteColor(engine::Colors::Grey);
        _russianButton->SetSpriteColor(engine::Colors::White);
    } else if (language == Language::En) {
        _englishButton->SetSpriteColor(engine::Colors::White);
        _russianButton->SetSpriteColor(engine::Colors::Grey);
    } else {
        // A language with no button here leaves the colours and marks as they were.
        return;
    }
    if (_englishMark) _englishMark->SetActive(language == Language::En);
    if (_russianMark) _russianMark->SetActive(language == Language::Ru);
}

void SettingsWindow::ToggleMusic() {
    if (!_settings) {
        engine::Log::Warning("SettingsWindow has no settings bound");
        return;
    }
    _settings->SetMusicMuted(!_settings->IsMusicMuted());
    RedrawSoundButtons();
}

void SettingsWindow::ToggleSound() {
    if (!_settings) {
        engine::Log::Warning("SettingsWindow has no settings bound");
        return;
    }
    _settings->SetSoundMuted(!_settings->IsSoundMuted());
    RedrawSoundButtons();
}

void SettingsWindow::ChooseLanguage(Language language) {
    if (!_settings) {
        engine::Log::Warning("SettingsWindow has no settings bound");
        return;
    }
    _settings->SetLanguage(language);
    RedrawLanguageButtons();
}

// ---- LoadingWindow ----

void LoadingWindow::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_slider);
    map.Remap(_loadingText);
}

void LoadingWindow::Open(float progress) {
    // Init has to run before the window opens. The call after it takes no argument and reaches the
    // inherited Open, which the using declaration in the class keeps visible beside this overload.
    if (IsNotInitialized()) Init();
    Open();
    UpdateProgress(progress);
}

void LoadingWindow::UpdateProgress(float progress) {
    if (_slider) _slider->SetValue(progress);
}

void LoadingWindow::SetLoadingText(const std::string& text) {
    if (_loadingText) _loadingText->text = text;
}

// ---- TapUI ----

void TapUI::RemapReferences(const engine::CloneMap& map) {
    BaseWindow::RemapReferences(map);
    map.Remap(_tap);
}

void TapUI::ShowTap(glm::vec2 position) {
    if (auto* rt = rectTransform()) rt->SetPosition(position);
    // Counted before the check below, so TapsShown includes taps for which there was no effect to
    // play.
    ++*_taps;
    if (!_tap) return;
    // The effect restarts from its first frame: shown again, growing from nothing.
    _effect->Kill();
    _tap->SetActive(false);
    _tap->SetActive(true);
    engine::Transform* t = &_tap->transform();
    t->localScale = glm::vec3(0.0f);
    // The tween's lambdas hold bare pointers to the marker and its transform, so the marker must
    // exist for as long as the tween runs.
    engine::GameObject* tap = _tap;
    *_effect = engine::Tweens::To([t] { return t->localScale; }, [t](const glm::vec3& v) { t->localScale = v; },
                                  glm::vec3(1.0f), TAP_EFFECT_TIME);
    _effect->SetUpdate(true).SetEase(engine::Ease::OutCubic).OnComplete([tap] { tap->SetActive(false); });
}

// ---- SafeArea ----

void SafeArea::RemapReferences(const engine::CloneMap& map) {
    BaseUIBehaviour::RemapReferences(map);
    map.Remap(_panel);
}

void SafeArea::Awake() {
    ReceiveFrameCallbacks(true);
    // The panel is the RectTransform on this same object. If there is none, the error is logged
    // once here and ApplySafeArea returns without doing anything.
    _panel = gameObject().GetComponent<engine::RectTransform>();
    if (!_panel) engine::Log::Error("Cannot apply safe area, there is no RectTransform on " + gameObject().name());
}

void SafeArea::Update() {
    const engine::Rect area = engine::Screen::safeArea();
    // The last area is never stored, so the area is applied every frame.
    if (area != _lastSafeArea) ApplySafeArea(area);
}

void SafeArea::ApplySafeArea(engine::Rect r) {
    if (!_panel) return;
    const float w = static_cast<float>(engine::Screen::width()), h = static_cast<float>(engine::Screen::height());
    // An axis that is switched off is widened to the full screen, so its anchors come out as 0 and
    // 1 whatever sides are chosen. The rectangle is a copy, so the caller's area is untouched.
    if (!_x) {
        r.x = 0.0f;
        r.width = w;
    }
    if (!_y) {
        r.y = 0.0f;
        r.height = h;
    }
    // Sides not chosen stay at the screen's edge. On a screen 2000 high with a safe area from y =
    // 100, 1800 high, _bottom gives 0.05 and _top gives 1900 / 2000 = 0.95; with _top alone the
    // panel spans 0 to 0.95.
    glm::vec2 mn(0.0f), mx(1.0f);
    if (_left) mn.x = r.x / w;
    if (_right) mx.x = (r.x + r.width) / w;
    if (_bottom) mn.y = r.y / h;
    if (_top) mx.y = (r.y + r.height) / h;
    _panel->anchorMin = mn;
    _panel->anchorMax = mx;
}

}  // namespace game
