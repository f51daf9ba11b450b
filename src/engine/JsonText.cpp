/*
 * Writes compact JSON by appending to the caller's string. Values, keys and opening brackets first
 * call Separate, which adds a comma if one is due, so one flag does the work of a stack of levels.
 * Nesting and key order are not checked: calls must come in document order.
 */
#include "engine/JsonText.h"

#include <array>
#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/Json.h"

namespace engine {

void AppendJsonString(std::string& out, std::string_view text) {
    // Characters that need an escape, looked up rather than tested: the member texts are tens of kilobytes.
    static constexpr auto ESCAPED = [] {
        std::array<bool, 256> table{};
        for (int c = 0; c < 0x20; ++c) table[c] = true;
        table['"'] = table['\\'] = true;
        return table;
    }();
    out += '"';
    std::size_t plain = 0;  // start of the run of characters copied as they are
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Plain char may be signed, and a UTF-8 byte from 0x80 up would then give a wrong index.
        const auto c = static_cast<unsigned char>(text[i]);
        if (!ESCAPED[c]) continue;
        // For a"b, the quote at i = 1 flushes a, plain becomes 2, and the append after the loop
        // adds b.
        out.append(text.data() + plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += fmt::format("\\u{:04x}", c);
        }
    }
    out.append(text.data() + plain, text.size() - plain);
    out += '"';
}

JsonText& JsonText::Open(char bracket) {
    Separate();
    _out += bracket;
    _comma = false;
    return *this;
}

JsonText& JsonText::Close(char bracket) {
    _out += bracket;
    // The closed container is itself a value, so a sibling needs a comma, even after an empty one.
    _comma = true;
    return *this;
}

JsonText& JsonText::Key(std::string_view name) {
    Separate();
    AppendJsonString(_out, name);
    _out += ':';
    // Separate raised the flag; left so, a comma would follow the colon.
    _comma = false;
    return *this;
}

JsonText& JsonText::Value(double number) {
    Separate();
    if (!std::isfinite(number)) {
        _nonFinite = true;
        _out += "null";
        return *this;
    }
    // The library's own shortest form, so the digits are the ones dump() prints.
    std::array<char, 64> buffer;
    // No terminating NUL is written, so the returned end sets the length.
    char* end = nlohmann::detail::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    _out.append(buffer.data(), end);
    return *this;
}

JsonText& JsonText::Value(int number) {
    Separate();
    // The longest 32-bit int, -2147483648, takes 11 characters, so the conversion always fits.
    std::array<char, 16> buffer;
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), number);
    _out.append(buffer.data(), result.ptr);
    return *this;
}

JsonText& JsonText::Value(bool flag) {
    Separate();
    _out += flag ? "true" : "false";
    return *this;
}

JsonText& JsonText::Value(std::string_view text) {
    Separate();
    AppendJsonString(_out, text);
    return *this;
}

}  // namespace engine
