#pragma once
// Texts by lower-case token in the current language, with "##" placeholders.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/Event.h"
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

// The translation rows; one asset for the run.
class LocalizationsContainer {
public:
    static LocalizationsContainer& Instance();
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
    static std::string ToDescriptionToken(std::string_view token) { return std::string(token) + std::string(DESC); }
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
