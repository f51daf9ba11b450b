#include "engine/Json.h"

namespace engine {
namespace {
// Builds the document and keeps the parser's message (with line and column) instead of throwing.
struct JsonErrorCapture : nlohmann::detail::json_sax_dom_parser<Json> {
    explicit JsonErrorCapture(Json& root) : nlohmann::detail::json_sax_dom_parser<Json>(root, false) {}
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        message = ex.what();
        return false;
    }
    std::string message;
};
}  // namespace

std::optional<std::size_t> FindTooDeep(std::string_view text) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') {
            if (++depth > MAX_JSON_DEPTH) return i;
        } else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return std::nullopt;
}

std::optional<Json> ParseJson(std::string_view text, std::string& error) {
    if (auto at = FindTooDeep(text)) {
        error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels at byte " + std::to_string(*at + 1);
        return std::nullopt;
    }
    Json root;
    JsonErrorCapture sax(root);
    if (!Json::sax_parse(text, &sax) || !sax.message.empty()) {
        error = sax.message.empty() ? "not valid JSON" : sax.message;
        return std::nullopt;
    }
    return root;
}

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    auto parsed = ParseJson(text, error);
    if (!parsed) return false;
    out = std::move(*parsed);
    return true;
}

std::string DumpJson(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace engine
