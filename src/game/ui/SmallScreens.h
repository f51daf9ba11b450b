#pragma once
// Small screens: settings (music, sound, language), the loading window, the tap marker, the safe-area fitter.
#include <string>

#include "engine/NotCopied.h"
#include "engine/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Widgets.h"
#include "framework/localization/Localization.h"
#include "framework/ui/BaseWindow.h"

namespace game {

// What the settings window reads and changes; the stored player settings implement it.
class IUISettings {
public:
    virtual ~IUISettings() = default;
    virtual bool IsMusicMuted() const = 0;
    virtual void SetMusicMuted(bool muted) = 0;
    virtual bool IsSoundMuted() const = 0;
    virtual void SetSoundMuted(bool muted) = 0;
    virtual framework::Language GetLanguage() const = 0;
    // Stores the language and switches the interface to it.
    virtual void SetLanguage(framework::Language language) = 0;
};

class SettingsWindow : public engine::Cloneable<SettingsWindow, framework::BaseWindow> {
public:
    static constexpr const char* SPRITE_ON = "On";
    static constexpr const char* SPRITE_OFF = "Off";

    engine::Text* _musicText = nullptr;
    engine::Text* _soundText = nullptr;
    engine::Text* _languageText = nullptr;
    framework::BaseButton* _musicButton = nullptr;
    framework::BaseButton* _soundButton = nullptr;
    framework::BaseButton* _englishButton = nullptr;
    framework::BaseButton* _russianButton = nullptr;
    engine::GameObject* _englishMark = nullptr;
    engine::GameObject* _russianMark = nullptr;

    // The game binds its stored settings once; none leaves the toggles inert.
    static void BindSettings(IUISettings* settings) { _settings = settings; }
    static IUISettings* BoundSettings() { return _settings; }

    void Init() override;
    framework::BaseUI* Open() override;
    void UpdateLocalization() override;
    void RedrawLanguageButtons();

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void RedrawSoundButtons();
    void ToggleMusic();
    void ToggleSound();
    void ChooseLanguage(framework::Language language);
    static inline IUISettings* _settings = nullptr;
};

class LoadingWindow : public engine::Cloneable<LoadingWindow, framework::BaseWindow> {
public:
    engine::Slider* _slider = nullptr;
    engine::Text* _loadingText = nullptr;

    using BaseWindow::Open;
    // Initialises first when needed (quietly), opens, shows the progress.
    void Open(float progress);
    void UpdateProgress(float progress);
    void SetLoadingText(const std::string& text);
    float Progress() const { return _slider ? _slider->value() : 0.0f; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;
};

class TapUI : public engine::Cloneable<TapUI, framework::BaseWindow> {
public:
    static constexpr float TAP_EFFECT_TIME = 0.3f;
    engine::GameObject* _tap = nullptr;

    // Places the marker at the screen position and plays the effect from its start.
    void ShowTap(glm::vec2 position);
    int TapsShown() const { return *_taps; }

protected:
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::NotCopied<int> _taps;
    engine::NotCopied<engine::TweenHandle> _effect;
};

// Keeps a panel inside the screen's safe area on the chosen sides.
class SafeArea : public engine::Cloneable<SafeArea, framework::BaseUIBehaviour> {
public:
    bool _x = true, _y = true;
    bool _left = false, _right = false, _bottom = false, _top = false;

    void ApplySafeArea(engine::Rect area);

protected:
    void Awake() override;
    void Update() override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    engine::RectTransform* _panel = nullptr;
    engine::Rect _lastSafeArea{};
};

}  // namespace game
