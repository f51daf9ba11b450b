/*
 * Cuts a page query into parts at "&" and each part at its first "=", and only then decodes both
 * sides. That order lets an escaped "%26" or "%3D" stand inside a name or value without splitting
 * it.
 */
#include "engine/web/PageQuery.h"

#include <cctype>

namespace engine::web {
namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

std::string Decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            // Both digits must lie inside the text, so a trailing "%4" is copied as it stands,
            // while "%41" gives 4 * 16 + 1 = 65, "A".
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && Hex(s[i + 1]) >= 0 && Hex(s[i + 2]) >= 0) {
            out += static_cast<char>(Hex(s[i + 1]) * 16 + Hex(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

std::map<std::string, std::string> ParsePageQuery(std::string_view query) {
    std::map<std::string, std::string> out;
    if (!query.empty() && query.front() == '?') query.remove_prefix(1);
    while (!query.empty()) {
        const auto amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;
        const auto eq = part.find('=');
        const std::string name = Decode(part.substr(0, eq));
        if (name.empty()) continue;
        // A repeated name keeps its last value, and "a=b=c" gives "b=c".
        out[name] = eq == std::string_view::npos ? std::string() : Decode(part.substr(eq + 1));
    }
    return out;
}

}  // namespace engine::web
