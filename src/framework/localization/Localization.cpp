/*
 * Turns the JSON asset into translation rows and serves texts from them in the current language.
 * ApplyLanguage drives it: the container is loaded on first use, parsed, completed, then flattened
 * into a token-to-text dictionary. Localized reads only that dictionary, so before the first
 * ApplyLanguage, and again after a Reset, it answers with the token itself. The container,
 * dictionary and language are static and shared by the whole process.
 */
#include "framework/localization/Localization.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_set>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"

namespace framework {
namespace {
// Works byte by byte. The unsigned char parameter matters, since std::tolower is undefined for the
// negative values a plain char can hold in UTF-8 text.
std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}
std::unique_ptr<LocalizationsContainer>& Loaded() {
    static std::unique_ptr<LocalizationsContainer> instance;
    return instance;
}
}  // namespace

// A failed load is kept too, as a container without rows, so the file is not tried again until
// Reset. References handed out earlier dangle after Reset.
LocalizationsContainer& LocalizationsContainer::Instance() {
    auto& instance = Loaded();
    if (!instance) instance = std::make_unique<LocalizationsContainer>(LoadAsset());
    return *instance;
}

void LocalizationsContainer::Reset() { Loaded().reset(); }

// Appends to out without clearing it and leaves tokens in their original case; lower-casing and
// duplicates are left to OnParsed.
bool LocalizationsContainer::Parse(const engine::Json& rows, std::string_view source,
                                   std::vector<LocalizationData>& out) {
    if (!rows.is_array()) {
        engine::Log::Error("{}: expected an array of rows, found {}", source, rows.type_name());
        return false;
    }
    bool good = true;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        auto bad = [&](const std::string& path, const std::string& reason) {
            engine::Log::Error("{}: [{}]{}: {}; the row is left out", source, i, path, reason);
            good = false;
        };
        if (!row.is_object()) {
            bad("", fmt::format("expected an object, found {}", row.type_name()));
            continue;
        }
        const auto token = row.find("Token");
        // The end test comes first because the later ones dereference the iterator.
        if (token == row.end() || !token->is_string() || token->get<std::string>().empty()) {
            bad(".Token", token == row.end() ? "missing" : "expected a text that is not empty");
            continue;
        }
        LocalizationData data;
        data.Token = token->get<std::string>();
        const auto translations = row.find("Translations");
        // Missing translations are allowed: the row is kept with no texts, and OnParsed fills them
        // in.
        if (translations != row.end() && !translations->is_array()) {
            bad(".Translations", fmt::format("expected an array of texts, found {}", translations->type_name()));
            continue;
        }
        bool rowGood = true;
        if (translations != row.end()) {
            // Stops at the first bad text, so a row is reported once and never kept half filled.
            for (std::size_t k = 0; k < translations->size() && rowGood; ++k) {
                const auto& text = (*translations)[k];
                if (!text.is_string()) {
                    bad(fmt::format(".Translations[{}]", k), fmt::format("expected a text, found {}", text.type_name()));
                    rowGood = false;
                } else {
                    data.Translations.push_back(text.get<std::string>());
                }
            }
        }
        if (rowGood) out.push_back(std::move(data));
    }
    return good;
}

LocalizationsContainer LocalizationsContainer::LoadAsset() {
    LocalizationsContainer container;
    const auto text = engine::Resources::LoadText(ASSET_FILE);
    if (!text) return container;
    // Named inside the assets folder, never by its full path.
    const std::string source(ASSET_FILE);
    std::string error;
    const auto json = engine::ParseJson(*text, error);
    if (!json) {
        engine::Log::Error("{}: {}; no texts are loaded", source, error);
        return container;
    }
    // The result is ignored on purpose: rows that parsed well are used even when others were
    // dropped.
    Parse(*json, source, container.Localization);
    container.OnParsed();
    return container;
}

std::unordered_map<std::string, std::string> LocalizationsContainer::GetDictionary(Language language) const {
    std::unordered_map<std::string, std::string> map;
    const int index = static_cast<int>(language);
    for (const auto& row : Localization) {
        if (map.count(row.Token)) {
            engine::Log::Warning("\"{}\" token already exists in localization", row.Token);
            continue;
        }
        // Language::None is -1, so it skips each row and gives an empty dictionary.
        if (index < 0 || index >= static_cast<int>(row.Translations.size())) continue;
        map.emplace(row.Token, row.Translations[static_cast<std::size_t>(index)]);
    }
    return map;
}

// Matches the case exactly, while completed rows hold lower-case tokens: "Play" misses the row
// "play" and comes back as "Play".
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

// The first row of a token wins. For example, "Play" with one text "Los" becomes "play" with "Los"
// and "play".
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
        // The token "empty" is exempt, so its blank texts stay blank.
        if (row.Token != "empty")
            for (auto& t : row.Translations)
                if (t.empty()) t = row.Token;
        rows.push_back(std::move(row));
    }
    Localization = std::move(rows);
}

void Localization::ApplyLanguage(Language language) {
    _currentLanguage = language;
    // The dictionary is replaced before the event is raised, so listeners that call Localized get
    // the new language.
    _dictionary = LocalizationsContainer::Instance().GetDictionary(language);
    LanguageChangedEvent().Raise();
}

// Lookup ignores case, but the fallback returns the token as it was passed. Placeholders are
// filled in either case.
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

// Fills placeholders left to right: "##/##" with "3" and "10" gives "3/10". Surplus values are
// ignored and surplus placeholders stay.
std::string Localization::ReplaceValues(std::string localized, const std::vector<std::string>& values) {
    std::size_t from = 0;
    for (const auto& v : values) {
        const std::size_t at = localized.find(VALUE_CHAR, from);
        if (at == std::string::npos) break;
        localized.replace(at, VALUE_CHAR.size(), v);
        // Continues after the inserted value, so a "##" inside it is not taken for a placeholder.
        from = at + v.size();
    }
    return localized;
}

void Localization::Reset() {
    LocalizationsContainer::Reset();
    _currentLanguage = Language::Ru;
    _dictionary.clear();
    LanguageChangedEvent().Clear();
}

}  // namespace framework
