#include "engine/Json.h"

#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>

#include "engine/Log.h"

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

// The quick reader of well-formed texts: RapidJSON's tokenizer feeds the same document builder the JSON
// library's own parser does, and numbers are converted by that parser's rules. Whatever it is not sure of it
// leaves to the library's parser, which also words the errors: any failure, a locale whose decimal point is
// not '.', a text that is not UTF-8 once unescaped (bad bytes, or a lone low surrogate written as an escape,
// which the library refuses). Both end the text at a NUL byte outside a string.
struct QuickHandler : rapidjson::BaseReaderHandler<rapidjson::UTF8<>, QuickHandler> {
    explicit QuickHandler(Json& root) : dom(root) {}

    bool Null() { return dom.null(); }
    bool Bool(bool b) { return dom.boolean(b); }
    bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
        number.assign(text, length);
        const bool integer = number.find_first_of(".eE") == std::string::npos;
        char* end = nullptr;
        errno = 0;
        if (integer && number[0] == '-') {
            const long long x = std::strtoll(number.c_str(), &end, 10);
            if (errno == 0) return dom.number_integer(x);
        } else if (integer) {
            const unsigned long long x = std::strtoull(number.c_str(), &end, 10);
            if (errno == 0) return dom.number_unsigned(x);
        }
        // A float, or an integer past 64 bits.
        const double x = std::strtod(number.c_str(), &end);
        return std::isfinite(x) && dom.number_float(x, number);
    }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (!IsValidUtf8({text, length})) return false;
        value.assign(text, length);
        return dom.string(value);
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        if (!IsValidUtf8({text, length})) return false;
        value.assign(text, length);
        return dom.key(value);
    }
    bool StartObject() { return dom.start_object(static_cast<std::size_t>(-1)); }
    bool EndObject(rapidjson::SizeType) { return dom.end_object(); }
    bool StartArray() { return dom.start_array(static_cast<std::size_t>(-1)); }
    bool EndArray(rapidjson::SizeType) { return dom.end_array(); }

    JsonErrorCapture dom;
    std::string number, value;
};

bool QuickParse(std::string_view text, Json& root) {
    if (*std::localeconv()->decimal_point != '.') return false;
    QuickHandler handler(root);
    rapidjson::MemoryStream stream(text.data(), text.size());
    rapidjson::Reader reader;
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    return !reader.Parse<flags>(stream, handler).IsError();
}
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
    if (Json quick; QuickParse(text, quick)) return quick;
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
