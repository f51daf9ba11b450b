#pragma once
// Texts by lower-case token in the current language, with "##" placeholders.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
#include "engine/JsonFwd.h"
#include "framework/localization/Token.h"
#include "framework/tools/EnumTools.h"

namespace framework {

enum class Language { None = -1, Ru = 0, En = 1 };

template <>
struct EnumMembers<Language> {
    static constexpr std::array<EnumMember<Language>, 3> list{
        {{Language::None, "None"}, {Language::Ru, "Ru"}, {Language::En, "En"}}};
};

struct LocalizationData {
    std::string Token;
    std::vector<std::string> Translations;
};

// The translation rows; one asset for the run, read from ASSET_FILE on first use.
class LocalizationsContainer {
public:
    static constexpr std::string_view ASSET_FILE = "localization.json";
    static constexpr int LANGUAGE_COUNT = 2;

    static LocalizationsContainer& Instance();
    // Forgets the loaded asset; the next Instance() reads it again.
    static void Reset();
    // The rows of a JSON array of {"Token", "Translations"}; a bad row is reported with source and JSON path
    // and left out, the others are kept. False when anything was wrong.
    static bool Parse(const engine::Json& rows, std::string_view source, std::vector<LocalizationData>& out);
    // Reads the asset file and completes its rows (OnParsed); an unreadable file gives no rows.
    static LocalizationsContainer LoadAsset();

    std::vector<LocalizationData> Localization;

    std::unordered_map<std::string, std::string> GetDictionary(Language language) const;
    std::string Get(std::string_view token, Language language) const;
    // Sheet-import completion: lower-cased tokens, duplicates dropped, rows padded, empty texts set to the token.
    void OnParsed();
};

class Localization {
public:
    static constexpr std::string_view VALUE_CHAR = "##";
    static constexpr std::string_view DESC = "_desc";

    static Language CurrentLanguage() { return _currentLanguage; }
    static void ApplyLanguage(Language language);

    static std::string Localized(std::string_view token, const std::vector<std::string>& values = {});
    template <class E>
        requires std::is_enum_v<E>
    static std::string Localized(E token, const std::vector<std::string>& values = {}) {
        return Localized(EnumTools::Name(token), values);
    }
    static std::string LocalizedDescription(std::string_view token, const std::vector<std::string>& values = {}) {
        return Localized(std::string(token) + std::string(DESC), values);
    }
    template <class E>
        requires std::is_enum_v<E>
    static std::string LocalizedDescription(E token, const std::vector<std::string>& values = {}) {
        return LocalizedDescription(EnumTools::Name(token), values);
    }
    static std::string ToDescriptionToken(std::string_view token) { return std::string(token) + std::string(DESC); }
    template <class E>
        requires std::is_enum_v<E>
    static std::string ToDescriptionToken(E token) {
        return ToDescriptionToken(EnumTools::Name(token));
    }
    static std::string ReplaceValues(std::string localized, const std::vector<std::string>& values);

    static engine::Event<>& LanguageChangedEvent() {
        static engine::Event<> e;
        return e;
    }
    static void Reset();

private:
    static inline Language _currentLanguage = Language::Ru;
    static inline std::unordered_map<std::string, std::string> _dictionary;
};

}  // namespace framework
