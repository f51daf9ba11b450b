/*
 * Checks the random helpers, the time texts, localization lookups and small collection and math
 * helpers. The fixture fills the shared localization table and selects English before each test,
 * and empties the table afterwards. Time texts take their unit letters from that same table, so
 * they change with the language. Random tests seed the generator first, which makes their draws
 * repeatable.
 */
#include <gtest/gtest.h>

#include "framework/localization/Localization.h"
#include "framework/tools/Random.h"
#include "framework/tools/Utilities.h"
#include "support/TestSupport.h"

namespace {

using framework::Localization;
using framework::LocalizationsContainer;
using framework::Random;
using framework::TimeAndValuesDrawer;

class UtilitiesTest : public testing_support::FreshState {
protected:
    void SetUp() override {
        auto& rows = LocalizationsContainer::Instance().Localization;
        // Column 0 is Russian and column 1 English. The rows include edge cases: an empty Russian
        // text, a repeated token, and a row too short to have an English column.
        rows = {{"dd", {"д", "d"}}, {"hh", {"ч", "h"}}, {"mm", {"м", "m"}}, {"ss", {"с", "s"}},
                {"hard_not_enough", {"Мало", "Not enough ##"}}, {"two", {"", "## of ##"}},
                {"hard_not_enough", {"x", "duplicate"}}, {"short", {"только"}}};
        Localization::ApplyLanguage(framework::Language::En);
    }
    void TearDown() override { LocalizationsContainer::Instance().Localization.clear(); }
};

TEST_F(UtilitiesTest, IntegerRangesExcludeTheirEnd) {
    Random::InitState(7);
    for (int i = 0; i < 200; ++i) {
        // An empty range returns its bound instead of failing.
        EXPECT_EQ(Random::Range(3, 3), 3);
        EXPECT_EQ(Random::Range(0, 1), 0);
        const float v = Random::value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LT(v, 1.0f);
    }
    // The top draws of the 31-bit range round up to 1.0f in single precision.
    for (std::uint32_t n : {0u, 1u << 30, 2147483520u, 2147483583u, 2147483584u, 2147483646u}) {
        // Floats just below 2^31 lie 128 apart. 2147483583 rounds down to 2147483520, but
        // 2147483584 is halfway and rounds to 2^31, so a plain division would give exactly 1.0f.
        const float v = Random::FromDraw(n);
        EXPECT_GE(v, 0.0f) << n;
        EXPECT_LT(v, 1.0f) << n;
    }
    EXPECT_EQ(Random::FromDraw(1u << 30), 0.5f);
}

TEST_F(UtilitiesTest, WeightedDrawsNeverPickAZeroWeight) {
    Random::InitState(11);
    for (int i = 0; i < 500; ++i) EXPECT_EQ(Random::GetRandomItemIndex({0.0f, 5.0f, 0.0f}), 1);
    // With no weight to draw from, the index falls back to 0; an empty list gives -1, so callers
    // must check before indexing.
    EXPECT_EQ(Random::GetRandomItemIndex({0.0f, 0.0f}), 0);
    EXPECT_EQ(Random::GetRandomItemIndex(std::vector<float>{}), -1);
    int counts[2] = {0, 0};
    for (int i = 0; i < 4000; ++i) ++counts[Random::GetRandomItemIndex({1.0f, 3.0f})];
    // Weight 3 of 4 means 0.75. Over 4000 draws the standard deviation is about 0.007, so 0.04
    // leaves wide room.
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.04);
}

TEST_F(UtilitiesTest, TimeTexts) {
    struct Case {
        double seconds;
        int max;
        bool zeros;
        const char* text;
    };
    // max limits the number of units, 0 meaning no limit, and zeros keeps units that are 0. 3725 s
    // is 1h 2m 5s, cut to "1h2m" at two units. Fractions round up: 59.2 becomes 60 and reads "1m".
    const Case cases[] = {
        {3725, 2, false, "1h2m"}, {59.2, 0, false, "1m"},     {0, 0, false, "0s"},        {90000, 2, true, "1d1h"},
        {86400, 2, false, "1d"},  {86400, 2, true, "1d0h"},  {3661, 1, false, "1h"},     {3661, 0, false, "1h1m1s"},
        {86401, 0, true, "1d0h0m1s"}, {61, 5, false, "1m1s"},
    };
    for (const auto& c : cases) EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(c.seconds, c.max, c.zeros), c.text) << c.seconds;
    Localization::ApplyLanguage(framework::Language::Ru);
    EXPECT_EQ(TimeAndValuesDrawer::GetTimeStr(3725, 2), "1ч2м");
}

TEST_F(UtilitiesTest, LocalizedLooksUpLowerCaseAndReplacesMarksInOrder) {
    EXPECT_EQ(Localization::Localized("Hard_Not_Enough"), "Not enough ##");
    EXPECT_EQ(Localization::Localized("Hard_Not_Enough", {"gems"}), "Not enough gems");
    EXPECT_EQ(Localization::Localized("Missing_Token"), "Missing_Token");
    // Marks without a value stay in the text; in the next line the surplus "99" is ignored.
    EXPECT_EQ(Localization::Localized("two", {"3"}), "3 of ##");
    EXPECT_EQ(Localization::Localized("two", {"3", "10", "99"}), "3 of 10");
    EXPECT_EQ(Localization::Localized("short"), "short");  // no English column
    EXPECT_TRUE(log.Contains("\"hard_not_enough\" token already exists in localization", engine::LogLevel::Warning));
    int changes = 0;
    Localization::LanguageChangedEvent().Subscribe([&] { ++changes; });
    Localization::ApplyLanguage(framework::Language::En);
    Localization::ApplyLanguage(framework::Language::En);
    // English was already active, so the event fires on each call, not only on a real change.
    EXPECT_EQ(changes, 2);
}

TEST_F(UtilitiesTest, CollectionHelpers) {
    using framework::CollectionExtensions;
    std::vector<int> empty;
    EXPECT_EQ(CollectionExtensions::LastValue(empty), 0);
    EXPECT_EQ(CollectionExtensions::PopFirst(empty), 0);
    std::vector<int> v{1, 2, 3};
    EXPECT_EQ(CollectionExtensions::Inverted(v), (std::vector<int>{3, 2, 1}));
    // Starts at index 1 and asks for more than is left; the result is cut at the end of the list.
    EXPECT_EQ(CollectionExtensions::Copy(v, 1, 5), (std::vector<int>{2, 3}));
    EXPECT_EQ(framework::LogTools::ToCollectionString(v), "{1, 2, 3}");
    EXPECT_EQ(framework::LogTools::ToCollectionString(v, true, "List", "Int32"), "List of Int32: {1, 2, 3}");
    EXPECT_EQ(framework::LogTools::ToCollectionString(empty, false, "List", "Int32"), "Empty List of Int32");
    EXPECT_EQ(framework::MathExtensionMethods::Clamp(5.0, 0.0, 2.0), 2.0);
    // In doubles 0.1 + 0.2 is 0.30000000000000004, so == would fail here.
    EXPECT_TRUE(framework::MathExtensionMethods::EqualTo(0.1 + 0.2, 0.3));
}

}  // namespace
