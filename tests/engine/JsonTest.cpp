#include <gtest/gtest.h>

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

}  // namespace
