#include "engine/Json.h"

namespace engine {
namespace {
// Builds the document and keeps the parser's message (with line and column) instead of throwing. It stops
// at the first array or object past MAX_JSON_DEPTH, so no document it builds is deeper.
struct JsonErrorCapture : nlohmann::detail::json_sax_dom_parser<Json> {
    using Base = nlohmann::detail::json_sax_dom_parser<Json>;
    explicit JsonErrorCapture(Json& root) : Base(root, false) {}
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& ex) {
        message = ex.what();
        return false;
    }
    bool start_object(std::size_t elements) { return Deeper() && Base::start_object(elements); }
    bool start_array(std::size_t elements) { return Deeper() && Base::start_array(elements); }
    bool end_object() { return --depth, Base::end_object(); }
    bool end_array() { return --depth, Base::end_array(); }
    bool Deeper() { return ++depth <= MAX_JSON_DEPTH; }

    std::string message;
    std::size_t depth = 0;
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
    Json root;
    JsonErrorCapture sax(root);
    if (Json::sax_parse(text, &sax) && sax.message.empty()) return root;
    // Too deep anywhere is the answer, even where the text also breaks the grammar earlier.
    if (auto at = FindTooDeep(text))
        error = "nested deeper than " + std::to_string(MAX_JSON_DEPTH) + " levels at byte " + std::to_string(*at + 1);
    else
        error = sax.message.empty() ? "not valid JSON" : sax.message;
    return std::nullopt;
}

bool ParseJson(std::string_view text, Json& out, std::string& error) {
    auto parsed = ParseJson(text, error);
    if (!parsed) return false;
    out = std::move(*parsed);
    return true;
}

std::string DumpJson(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }
}  // namespace engine
