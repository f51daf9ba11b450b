#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {
// Ordered: stored records keep their declaration order.
using Json = nlohmann::ordered_json;

// Deeper nesting than any of our files or saves uses: the readers, copies and checks of a document recurse
// once per level, so an outside text nested without bound would overflow the stack.
inline constexpr std::size_t MAX_JSON_DEPTH = 100;

namespace detail {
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
}  // namespace detail

// The byte at which text opens its (MAX_JSON_DEPTH + 1)-th nested array or object, or none. Strings are
// skipped, so brackets inside them do not count.
inline std::optional<std::size_t> FindTooDeep(std::string_view text) {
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

// The document, or none with error set to where and why the text is not JSON (or nested too deep to read).
inline std::optional<Json> ParseJson(std::string_view text, std::string& error) {
    if (auto at = FindTooDeep(text)) {
        error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels at byte " + std::to_string(*at + 1);
        return std::nullopt;
    }
    Json root;
    detail::JsonErrorCapture sax(root);
    if (!Json::sax_parse(text, &sax) || !sax.message.empty()) {
        error = sax.message.empty() ? "not valid JSON" : sax.message;
        return std::nullopt;
    }
    return root;
}

// The same, writing into out only on success.
inline bool ParseJson(std::string_view text, Json& out, std::string& error) {
    auto parsed = ParseJson(text, error);
    if (!parsed) return false;
    out = std::move(*parsed);
    return true;
}

// One line of JSON that never throws: a text that is not valid UTF-8 is written with U+FFFD in place of
// its bad bytes (dumps show stored texts, and a bad byte must not stop them).
inline std::string DumpJson(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace engine
