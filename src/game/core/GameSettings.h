#pragma once
// The player's settings: language and the two mute switches, stored as JSON under "settings" apart from
// the city save and written at every change.
#include <optional>
#include <string>
#include <string_view>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "framework/localization/Localization.h"

namespace game {

class GameSettings {
public:
    static constexpr std::string_view KEY = "settings";
    // Where an unreadable stored record is kept before a new one replaces it.
    static constexpr std::string_view UNREADABLE_KEY = "settings_unreadable";

    // The record, loaded first when it is not.
    static GameSettings& Instance();
    // Reads the stored record with the language the player chose, or makes a new one in English.
    static void Load();
    // Writes the record under KEY and flushes the store.
    static void Save();

    static framework::Language Language();
    static bool IsMuteMusic();
    static bool IsMuteSound();
    // Every setter stores, saves and raises its event, also when the value is unchanged.
    static void SetLanguage(framework::Language language);
    static void SetMuteMusic(bool mute);
    static void SetMuteSound(bool mute);

    static engine::Event<>& SoundChangedEvent();
    static engine::Event<>& LanguageChangedEvent();

    // The stored form: _language (0 Russian, 1 English), _muteMusic, _muteSound, in this order.
    engine::Json ToJson() const;
    // The record of a stored text, or none with reason set.
    static std::optional<GameSettings> FromText(std::string_view text, std::string& reason);

    // Back to program start: nothing loaded, no subscribers.
    static void Reset();

private:
    framework::Language _language = framework::Language::En;
    bool _muteMusic = false;
    bool _muteSound = false;
};

void to_json(engine::Json& j, const GameSettings& settings);

}  // namespace game
