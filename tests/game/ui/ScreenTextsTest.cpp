/*
 * Checks that Plain writes a double in its shortest everyday form, without trailing zeros and
 * without the stray digits that widening a single-precision value brings.
 */
#include <gtest/gtest.h>

#include "game/ui/ScreenTexts.h"

namespace {

TEST(ScreenTextsTest, PlainNumbersReadAsWritten) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {3.0, "3"},
        {-12.0, "-12"},
        {2.5, "2.5"},
        {static_cast<double>(0.6f), "0.6"},  // a single-precision curve value, widened
        {static_cast<double>(0.05f), "0.05"},
        {0.1, "0.1"},
    };
    for (const Case& c : cases) EXPECT_EQ(game::screen_text::Plain(c.value), c.text) << c.value;
}

}  // namespace
