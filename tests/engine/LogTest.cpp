/*
 * Checks how text with broken UTF-8 is made fit for the log and for JSON output. EscapeInvalidUtf8
 * spells each bad byte as a visible \xNN, and a logged line shows the same form to both the test's
 * capture and Log::Recent. DumpJson takes another way and puts a replacement character in the
 * byte's place.
 */
#include <gtest/gtest.h>

#include "engine/Json.h"
#include "engine/Log.h"
#include "support/TestSupport.h"

namespace {

using engine::EscapeInvalidUtf8;

TEST(LogText, InvalidUtf8IsEscapedAndValidTextKept) {
    struct Case {
        const char* name;
        std::string in, out;
    };
    // In "cut before ascii", E2 82 opens a three-byte character that z cannot finish, so both
    // bytes are escaped and z is kept. The split literals stop b from being read as another hex
    // digit.
    const Case cases[] = {
        {"ascii", "plain [1] \"q\"", "plain [1] \"q\""},
        {"cyrillic", "\xD0\x9F\xD1\x80\xD0\xB8", "\xD0\x9F\xD1\x80\xD0\xB8"},
        {"four bytes", "\xF0\x9F\x8F\xA0", "\xF0\x9F\x8F\xA0"},
        {"highest code point", "\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},
        {"lone 0xFF", "a\xFF" "b", "a\\xffb"},
        {"stray continuation", "\x80", "\\x80"},
        {"cut at the end", "ok\xD0", "ok\\xd0"},
        {"cut before ascii", "\xE2\x82z", "\\xe2\\x82z"},
        {"overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
        {"overlong three bytes", "\xE0\x80\xAF", "\\xe0\\x80\\xaf"},
        {"surrogate", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
        {"nul kept", std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string escaped = EscapeInvalidUtf8(c.in);
        EXPECT_EQ(escaped, c.out);
        // The library's strict dump throws on invalid UTF-8, so it checks the result independently
        // of the table.
        EXPECT_NO_THROW((void)engine::Json(escaped).dump());
    }
}

class LogTest : public testing_support::FreshState {};

TEST_F(LogTest, LinesAreValidUtf8WhereverTheyAreRead) {
    engine::Log::Error("Cannot read \"{}\": {}", "settings", "bad byte \xFF at 1");
    const std::string expected = "Cannot read \"settings\": bad byte \\xff at 1";
    EXPECT_TRUE(log.Contains(expected, engine::LogLevel::Error));
    ASSERT_FALSE(engine::Log::Recent(1).empty());
    EXPECT_EQ(engine::Log::Recent(1).back().text, expected);
}

TEST(JsonText, DumpOfInvalidUtf8DoesNotThrow) {
    engine::Json j;
    j["text"] = "a\xFF" "b";
    EXPECT_THROW((void)j.dump(), engine::Json::type_error);
    // EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(engine::DumpJson(j), "{\"text\":\"a\xEF\xBF\xBD" "b\"}");
}

}  // namespace
