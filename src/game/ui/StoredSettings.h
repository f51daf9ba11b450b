#pragma once
// The settings window's view of the stored player settings.
#include "game/core/GameSettings.h"
#include "game/ui/SmallScreens.h"

namespace game {

class StoredSettings : public IUISettings {
public:
    static StoredSettings& Instance() {
        static StoredSettings instance;
        return instance;
    }
    bool IsMusicMuted() const override { return GameSettings::IsMuteMusic(); }
    void SetMusicMuted(bool muted) override { GameSettings::SetMuteMusic(muted); }
    bool IsSoundMuted() const override { return GameSettings::IsMuteSound(); }
    void SetSoundMuted(bool muted) override { GameSettings::SetMuteSound(muted); }
    framework::Language GetLanguage() const override { return GameSettings::Language(); }
    // The loader's language handler applies the new language to the interface.
    void SetLanguage(framework::Language language) override { GameSettings::SetLanguage(language); }
};

}  // namespace game
