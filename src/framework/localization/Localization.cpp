#include "framework/localization/Localization.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "engine/Log.h"

namespace framework {
namespace {
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
constexpr int LANGUAGE_COUNT = 2;
}  // namespace

LocalizationsContainer& LocalizationsContainer::Instance() {
    static LocalizationsContainer instance;
    return instance;
}

std::unordered_map<std::string, std::string> LocalizationsContainer::GetDictionary(Language language) const {
    std::unordered_map<std::string, std::string> map;
    const int index = static_cast<int>(language);
    for (const auto& row : Localization) {
        if (map.count(row.Token)) {
            engine::Log::Warning("\"{}\" token already exists in localization", row.Token);
            continue;
        }
        if (index < 0 || index >= static_cast<int>(row.Translations.size())) continue;
        map.emplace(row.Token, row.Translations[static_cast<std::size_t>(index)]);
    }
    return map;
}

std::string LocalizationsContainer::Get(std::string_view token, Language language) const {
    const int index = static_cast<int>(language);
    for (const auto& row : Localization) {
        if (row.Token != token) continue;
        if (index >= 0 && index < static_cast<int>(row.Translations.size()))
            return row.Translations[static_cast<std::size_t>(index)];
        break;
    }
    return std::string(token);
}

void LocalizationsContainer::OnParsed() {
    std::vector<LocalizationData> rows;
    std::unordered_set<std::string> seen;
    for (auto& row : Localization) {
        row.Token = Lower(row.Token);
        if (seen.count(row.Token)) {
            engine::Log::Warning("\"{}\" token already exists in localization", row.Token);
            continue;
        }
        seen.insert(row.Token);
        while (static_cast<int>(row.Translations.size()) < LANGUAGE_COUNT) row.Translations.emplace_back();
        if (row.Token != "empty")
            for (auto& t : row.Translations)
                if (t.empty()) t = row.Token;
        rows.push_back(std::move(row));
    }
    Localization = std::move(rows);
}

void Localization::ApplyLanguage(Language language) {
    _currentLanguage = language;
    _dictionary = LocalizationsContainer::Instance().GetDictionary(language);
    LanguageChangedEvent().Raise();
}

std::string Localization::Localized(std::string_view token, const std::vector<std::string>& values) {
    std::string result;
    auto it = _dictionary.find(Lower(token));
    if (it != _dictionary.end() && !it->second.empty())
        result = it->second;
    else
        result = std::string(token);
    if (!values.empty()) result = ReplaceValues(std::move(result), values);
    return result;
}

std::string Localization::ReplaceValues(std::string localized, const std::vector<std::string>& values) {
    std::size_t from = 0;
    for (const auto& v : values) {
        const std::size_t at = localized.find(VALUE_CHAR, from);
        if (at == std::string::npos) break;
        localized.replace(at, VALUE_CHAR.size(), v);
        from = at + v.size();
    }
    return localized;
}

void Localization::Reset() {
    _currentLanguage = Language::Ru;
    _dictionary.clear();
    LanguageChangedEvent().Clear();
}

}  // namespace framework
