#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/Json.h"

namespace {

std::string Nested(std::size_t depth, const std::string& inside = "") {
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

// Every outside text goes through ParseJson: nesting past the limit is refused with its place, before any
// reader, copy or check recurses into it.
TEST(JsonTest, NestingPastTheLimitIsRefusedWithItsPlace) {
    struct Case {
        const char* what;
        std::string text;
        const char* error;  // empty: the text parses
    };
    const Case cases[] = {
        {"at the limit", Nested(engine::MAX_JSON_DEPTH), ""},
        {"one past the limit", Nested(engine::MAX_JSON_DEPTH + 1), "nested deeper than 100 levels at byte 101"},
        {"objects count as arrays do", "{\"x\":" + Nested(99, "{}") + "}", "nested deeper than 100 levels at byte 105"},
        {"ten thousand deep inside a member", "{\"x\":" + Nested(10000) + "}", "nested deeper than 100 levels at byte 105"},
        {"brackets in strings do not count", "[\"" + std::string(500, '[') + "\"]", ""},
        {"an escaped quote does not end the string", "[\"\\\"" + std::string(500, '{') + "\"]", ""},
        {"siblings do not add up", "[" + Nested(99) + "," + Nested(99) + "]", ""},
        {"unclosed deep text", std::string(5000, '['), "nested deeper than 100 levels at byte 101"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        auto parsed = engine::ParseJson(c.text, error);
        if (*c.error == '\0') {
            EXPECT_TRUE(parsed) << error;
        } else {
            EXPECT_FALSE(parsed);
            EXPECT_EQ(error, c.error);
        }
    }
}

// Kinds count: 1 as an unsigned number and as a signed one compare equal as values.
bool SameDocument(const engine::Json& a, const engine::Json& b) {
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !SameDocument(*i, *j)) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!SameDocument(a[i], b[i])) return false;
        return true;
    }
    // Floats by their bits, so that -0.0 and 0.0 differ.
    if (a.is_number_float()) return std::signbit(a.get<double>()) == std::signbit(b.get<double>()) && a == b;
    return a == b;
}

// ParseJson reads every text as the JSON library's own parser does: the same document with the same kinds of
// numbers, or a failure with the library's own message.
TEST(JsonTest, TextsReadAsTheLibraryReadsThem) {
    const std::string texts[] = {
        R"({"b": 1, "a": [true, false, null], "c": {"d": "e"}, "": ""})",
        R"({"k": 1, "k": 2, "j": 3})",  // a repeated key keeps its first place and its last value
        "[0, -0, 7, -7, 0.0, -0.0, 1.5, 1e3, 1E-3, 2.5e+2, 0.1, 123456789.123456789]",
        "[18446744073709551615, 18446744073709551616, 9223372036854775807, -9223372036854775808, -9223372036854775809]",
        "[1e308, 1e309, -1e400]",
        "[4.9406564584124654e-324, 2.2250738585072011e-308, 1e-400]",
        R"(["\" \\ \/ \b \f \n \r \t", "\u00e9\u4e2d", "\ud83d\ude00", "Привет", "\u0041"])",
        R"(["\ud83d"])",           // a high surrogate alone
        R"(["\ude00"])",           // a low surrogate alone
        R"(["\ud83d\u0041"])",
        "[\"\xC3\"]",             // a cut sequence
        "[\"\xC0\xAF\"]",         // an overlong form
        "[\"\xED\xA0\x80\"]",     // a surrogate written out
        "[\"\xF4\x90\x80\x80\"]", // past U+10FFFF
        "{\"\xFF\": 1}",
        "[\"tab\tinside\"]",
        "\xEF\xBB\xBF{\"bom\": true}",
        "  \t\r\n [ ] \n",
        "", "   ", "[", "]", "{\"a\"}", "{\"a\":}", "[1,]", "{\"a\":1,}", "[01]", "[1.]", "[.5]", "[-]", "[+1]",
        "[1e]", "[NaN]", "[Infinity]", "[nul]", "[True]", "{'a': 1}", "[1] [2]", "[1] x", "// c\n[1]",
        std::string("[1]\0", 4), std::string("[1]\0x", 5), std::string("[\"a\0b\"]", 7), "\"just a string\"", "42", "-1.25", "true", "null",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        std::optional<engine::Json> expected;
        std::string expectedError;
        try {
            expected = engine::Json::parse(text);
        } catch (const engine::Json::exception& e) {
            expectedError = e.what();
        }
        std::string error;
        const auto parsed = engine::ParseJson(text, error);
        ASSERT_EQ(parsed.has_value(), expected.has_value()) << error;
        if (expected)
            EXPECT_TRUE(SameDocument(*parsed, *expected)) << parsed->dump() << " against " << expected->dump();
        else
            EXPECT_EQ(error, expectedError);
    }
}

}  // namespace
