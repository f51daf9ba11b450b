/*
 * Keeps one settings record in memory, loaded from the store on first access. FromText checks the
 * stored JSON and either returns a full record or refuses it with a reason, in which case Load
 * sets the text aside and starts from defaults. Each setter changes the record, saves it and then
 * raises the matching event, so subscribers can read the new value through the getters.
 */
#include "game/core/GameSettings.h"

#include <cstdint>
#include <limits>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Storage.h"

namespace game {

using Lang = framework::Language;

namespace {
// The loaded record.
std::optional<GameSettings> _instance;
}  // namespace

GameSettings& GameSettings::Instance() {
    if (!_instance) Load();
    return *_instance;
}

// A missing field keeps its default and unknown fields are ignored, but one field of the wrong
// kind refuses the whole record. So {} is a valid record, while {"_muteMusic": 1} is not, because
// 1 is no boolean.
std::optional<GameSettings> GameSettings::FromText(std::string_view text, std::string& reason) {
    const auto json = engine::ParseJson(text, reason);
    if (!json) return std::nullopt;
    if (!json->is_object()) {
        reason = fmt::format("expected an object, found {}", json->type_name());
        return std::nullopt;
    }
    GameSettings s;
    if (auto it = json->find("_language"); it != json->end()) {
        // Range-checked before any narrowing: 4294967297 cut to int would read as 1.
        using IntLimits = std::numeric_limits<int>;
        // The unsigned test comes first because the JSON library counts unsigned numbers as
        // integers too. A number with a fraction part, even 1.0, takes the last branch and is
        // refused.
        const bool fitsInt =
            it->is_number_unsigned()  ? it->get<std::uint64_t>() <= static_cast<std::uint64_t>(IntLimits::max())
            : it->is_number_integer() ? it->get<std::int64_t>() >= IntLimits::min() && it->get<std::int64_t>() <= IntLimits::max()
                                      : false;
        // The order matters: get<int> runs only once the number is known to fit.
        if (!fitsInt || !framework::EnumTools::IsDefined<Lang>(it->get<int>())) {
            reason = fmt::format("_language: expected 0 or 1, found {}", it->dump());
            return std::nullopt;
        }
        s._language = static_cast<Lang>(it->get<int>());
    }
    for (auto [key, field] : {std::pair{"_muteMusic", &s._muteMusic}, std::pair{"_muteSound", &s._muteSound}}) {
        auto it = json->find(key);
        if (it == json->end()) continue;
        if (!it->is_boolean()) {
            reason = fmt::format("{}: expected true or false, found {}", key, it->dump());
            return std::nullopt;
        }
        *field = it->get<bool>();
    }
    return s;
}

void GameSettings::Load() {
    std::optional<GameSettings> record;
    if (auto text = engine::Storage::Get(KEY)) {
        std::string reason;
        record = FromText(*text, reason);
        if (!record) {
            // Kept aside so the next save does not destroy what the player had.
            engine::Storage::SetString(UNREADABLE_KEY, *text);
            engine::Log::Warning("Stored settings \"{}\" cannot be read ({}); kept under \"{}\", using new settings",
                                 KEY, reason, UNREADABLE_KEY);
        }
    }
    // A first start runs in English whatever the device's language; a stored record keeps the player's choice.
    if (!record) record.emplace();
    // Nothing is written under KEY here; fresh defaults reach the store only with the next Save.
    _instance = *record;
}

void GameSettings::Save() {
    // Going through Instance loads the record first if needed, so a Save before any other access
    // writes back the stored choices and not bare defaults.
    const auto text = Instance().ToJson().dump();
    engine::Storage::SetString(KEY, text);
    engine::Storage::Flush();
}

engine::Json GameSettings::ToJson() const {
    engine::Json j;
    j["_language"] = static_cast<int>(_language);
    j["_muteMusic"] = _muteMusic;
    j["_muteSound"] = _muteSound;
    return j;
}

Lang GameSettings::Language() { return Instance()._language; }
bool GameSettings::IsMuteMusic() { return Instance()._muteMusic; }
bool GameSettings::IsMuteSound() { return Instance()._muteSound; }

void GameSettings::SetLanguage(framework::Language language) {
    Instance()._language = language;
    // Saved before the event is raised, so the choice is already stored when the handlers run.
    Save();
    LanguageChangedEvent().Raise();
}

void GameSettings::SetMuteMusic(bool mute) {
    Instance()._muteMusic = mute;
    Save();
    SoundChangedEvent().Raise();
}

void GameSettings::SetMuteSound(bool mute) {
    Instance()._muteSound = mute;
    Save();
    SoundChangedEvent().Raise();
}

engine::Event<>& GameSettings::SoundChangedEvent() {
    // A function-local static is built at the first call, so subscribing works even during the
    // start-up of other static objects.
    static engine::Event<> e;
    return e;
}

engine::Event<>& GameSettings::LanguageChangedEvent() {
    static engine::Event<> e;
    return e;
}

// The stored text is not touched: the next access loads it again.
void GameSettings::Reset() {
    _instance.reset();
    SoundChangedEvent().Clear();
    LanguageChangedEvent().Clear();
}

// The JSON library finds this free function by argument type, which lets a GameSettings be
// assigned to a JSON value directly.
void to_json(engine::Json& j, const GameSettings& settings) { j = settings.ToJson(); }

}  // namespace game
