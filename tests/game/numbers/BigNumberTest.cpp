/*
 * Pins down the arithmetic, events and stored form of a number that carries a source value, a
 * boost factor and a boosted value, then the text forms of large amounts. The number tests change
 * a value and read both sides back, counting update events where they matter. The formatting tests
 * first load a suffix table and then compare exact strings. That table lives in a process-wide
 * container, so the formatting fixture empties it again when a test ends.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/Json.h"
#include "framework/localization/Localization.h"
#include "game/numbers/BigNumber.h"
#include "game/numbers/PrettyPrint.h"
#include "support/TestSupport.h"

namespace {

using game::BigNumber;
using game::PrettyPrint;

class BigNumberTest : public testing_support::FreshState {};

// Minimal boost: UpdateBoostedValue takes a container of this local type, so a boost needs nothing
// beyond GetBoostedValue. Factors multiply, as 2.0 and 3.0 give 6.0 below.
struct Factor {
    double k;
    double GetBoostedValue(double v) const { return k * v; }
};

TEST_F(BigNumberTest, ChangeAddsTheSameDeltaToBothValuesAndBoostsMultiply) {
    BigNumber n(10.0);
    int events = 0;
    n.UpdatedEvent.Subscribe([&] { ++events; });
    const std::vector<Factor> boosts{{2.0}, {3.0}};
    n.UpdateBoostedValue(boosts);
    EXPECT_DOUBLE_EQ(n.BoostK(), 6.0);
    EXPECT_DOUBLE_EQ(n.Value(), 60.0);
    n.Change(-75.0);  // no floor: callers check first
    // The delta is not scaled by the factor: 10 - 75 = -65 and 60 - 75 = -15. From here the
    // boosted value is no longer the source times 6, which would be -390.
    EXPECT_DOUBLE_EQ(n.SourceValue(), -65.0);
    EXPECT_DOUBLE_EQ(n.Value(), -15.0);
    // Setting the value applies the factor anew, 5 * 6 = 30, and so drops the drift that Change
    // left between the two values.
    n.SetValue(5.0);
    EXPECT_DOUBLE_EQ(n.Value(), 30.0);
    // An empty list brings the factor back to 1 instead of keeping the last one, so both values
    // meet again at 5.
    n.UpdateBoostedValue(std::vector<Factor>{});
    EXPECT_DOUBLE_EQ(n.BoostK(), 1.0);
    EXPECT_DOUBLE_EQ(n.Value(), 5.0);
    // Two boost updates, one Change and one SetValue raise one event apiece; construction came
    // before the subscription.
    EXPECT_EQ(events, 4);
}

TEST_F(BigNumberTest, ChangeRepeatedEqualsTheSingleChangesForBothValues) {
    struct Case {
        double value, boost, delta;
        long long times;
    };
    // Equal values share one sum; a boost keeps them apart, and so does 0 against -0 (a factor of -1 on 0)
    // with a delta of -0.
    const std::vector<Case> cases{{0.0, 1.0, 0.02, 1000}, {3.5, 2.0, 0.02, 777}, {-0.0, 1.0, -0.0, 5},
                                  {0.0, -1.0, -0.0, 5},    {1e16, 1.0, 1.0, 40},   {2.0, 0.5, 1e-3, 3001}};
    for (const Case& c : cases) {
        BigNumber once(c.value), single(c.value);
        const std::vector<Factor> boosts{{c.boost}};
        once.UpdateBoostedValue(boosts);
        single.UpdateBoostedValue(boosts);
        // The repeated change may not be shortened to value + delta * times. At 1e16 doubles lie 2
        // apart, so adding 1.0 is a tie that rounds back to 1e16 all 40 times, while adding 40 at
        // once would give 1e16 + 40.
        once.ChangeRepeated(c.delta, c.times);
        for (long long i = 0; i < c.times; ++i) single.Change(c.delta);
        // Comparing bits tells 0.0 from -0.0, which == treats as equal, and allows no rounding
        // difference at all.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(once.Value()), std::bit_cast<std::uint64_t>(single.Value()))
            << c.value << " + " << c.delta << " x " << c.times;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(once.SourceValue()), std::bit_cast<std::uint64_t>(single.SourceValue()))
            << c.value << " + " << c.delta << " x " << c.times;
    }
}

TEST_F(BigNumberTest, CopyFromTakesOnlyADifferentBaseValue) {
    BigNumber boosted(1.0);
    boosted.UpdateBoostedValue(std::vector<Factor>{{2.0}});
    int events = 0;
    boosted.UpdatedEvent.Subscribe([&] { ++events; });
    // A base value only 0.00005 away counts as the same: nothing is taken over and no event is
    // raised.
    boosted.CopyFrom(BigNumber(1.00005));
    EXPECT_EQ(events, 0);
    EXPECT_DOUBLE_EQ(boosted.SourceValue(), 1.0);
    BigNumber source(7.0);
    source.UpdateBoostedValue(std::vector<Factor>{{10.0}});
    // Only the base 7 is taken from the source, not its boosted 70 or its factor 10; the receiver
    // then computes 7 * 2 = 14.
    boosted.CopyFrom(source);
    EXPECT_EQ(events, 1);
    EXPECT_DOUBLE_EQ(boosted.Value(), 14.0);  // the receiver's own factor
}

// Out-of-range input has fixed answers too: 1e12 stops at the largest int and NaN gives 0. A bare
// cast to int would be undefined for both.
TEST_F(BigNumberTest, IntValueRoundsHalvesToEven) {
    const std::pair<double, int> cases[] = {{2.5, 2},    {3.5, 4},   {-2.5, -2}, {-3.5, -4}, {2.4999, 2},
                                            {2.5001, 3}, {0.5, 0},   {1.5, 2},   {-0.5, 0},  {7.0, 7},
                                            {1e12, std::numeric_limits<int>::max()}, {std::nan(""), 0}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(BigNumber(value).IntValue(), expected) << value;
}

TEST_F(BigNumberTest, StoredMembersKeepTheirOrderAndUnknownOnesAreIgnored) {
    BigNumber n(4.0);
    n.UpdateBoostedValue(std::vector<Factor>{{1.5}});
    engine::Json j = n;
    // Comparing the whole text pins the member order as well as the numbers; sorted by name,
    // _boostK would come first.
    EXPECT_EQ(j.dump(), R"({"_sourceValue":4.0,"_value":6.0,"_boostK":1.5})");
    j["later"] = 1;
    j["_value"] = "not a number";
    BigNumber back;
    // A member of the wrong type reads as 0 without failing the load. The boosted value is taken
    // as stored and not worked out again, or it would be 4 * 1.5 = 6 here.
    j.get_to(back);
    EXPECT_DOUBLE_EQ(back.SourceValue(), 4.0);
    EXPECT_DOUBLE_EQ(back.Value(), 0.0);
    EXPECT_DOUBLE_EQ(back.BoostK(), 1.5);
}

class PrettyPrintTest : public testing_support::FreshState {
protected:
    // Fills the table with one row per power of 1000, keyed exp3, exp6 and so on, with the same
    // suffix in both language columns. Init comes before ApplyLanguage, since the suffixes arrive
    // with the language; after Init alone there are none.
    void UseSuffixes(std::vector<std::string> suffixes) {
        auto& rows = framework::LocalizationsContainer::Instance().Localization;
        rows.clear();
        for (std::size_t i = 0; i < suffixes.size(); ++i)
            rows.push_back({"exp" + std::to_string(3 * (i + 1)), {suffixes[i], suffixes[i]}});
        PrettyPrint::Init();
        framework::Localization::ApplyLanguage(framework::Language::En);
    }
    ~PrettyPrintTest() override { framework::LocalizationsContainer::Instance().Localization.clear(); }
};

TEST_F(PrettyPrintTest, FormatsWithTheSuffixesTheTableHolds) {
    UseSuffixes({"K", "M"});
    EXPECT_EQ(PrettyPrint::LocalizedPrefixes(), (std::vector<std::string>{"K", "M"}));
    const std::pair<double, const char*> cases[] = {
        {999, "999"},          {1000, "1.00K"},         {1500, "1.50K"},       {12500, "12.5K"},
        {123456, "123.46K"},   {999999, "1000K"},       {2500000, "2.50M"},    {3e9, "3.00e9"},
        {0, "0"},              {0.5, "0.5"},            {-5000, "-5000"},      {12000, "12.0K"},
        {123000, "123K"},      {1250, "1.25K"},         {1.005, "1.01"},       {1e18, "1.00e18"},
        {999.999, "1000"},     {0.004, "0"},            {-0.004, "0"},
    };
    // The group is chosen before rounding, so 999999 prints as 1000K and not 1.00M. Grouped
    // mantissas are padded to three digits (1.00, 12.0, 123), and a group past the table falls
    // back to an exponent, as 3e9 does with two suffixes. The double nearest 1.005 lies just below
    // it, yet 1.01 is expected.
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(PrettyPrint::ToFormattedString(value, "0.##"), expected) << value;
}

TEST_F(PrettyPrintTest, WithoutSuffixesEveryGroupUsesTheExponent) {
    PrettyPrint::Init();  // before any language: no suffix at all
    const std::pair<double, const char*> cases[] = {
        {1500, "1.50e3"}, {999, "999"}, {2500000, "2.50e6"}, {45e12, "45.0e12"}};
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(PrettyPrint::ToFormattedString(value, "0.##"), expected) << value;
    EXPECT_EQ(PrettyPrint::ToFormattedString(std::nan(""), "0.##"), "NaN");
    // Exact powers of ten open their own group, however far up.
    for (int k = 3; k <= 306; k += 3) {
        // Parsing the text gives the double nearest to the power of ten, without the error that
        // repeated multiplication could gather. 306 is the last multiple of 3 whose power fits a
        // double.
        const double value = std::strtod(("1e" + std::to_string(k)).c_str(), nullptr);
        EXPECT_EQ(PrettyPrint::ToFormattedString(value, "0.##"), "1.00e" + std::to_string(k)) << value;
        // Just under a power the number belongs to the group before: 1e6 * 0.9995 prints as
        // 999.5e3. Below 1e3 there is no group, hence no exponent.
        const std::string below = k == 3 ? "999.5" : "999.5e" + std::to_string(k - 3);
        EXPECT_EQ(PrettyPrint::ToFormattedString(value * 0.9995, "0.##"), below) << value;
    }
    EXPECT_EQ(PrettyPrint::ToFormattedString(std::numeric_limits<double>::infinity(), "0.##"), "Infinity");
}

TEST_F(PrettyPrintTest, RoundedStringTruncatesTheMantissa) {
    UseSuffixes({"K"});
    // The fraction is cut off, not rounded: 1.999 thousand becomes 1K, and 999.9 stays 999.
    EXPECT_EQ(PrettyPrint::ToFormattedRoundedString(1999, "0.##"), "1K");
    EXPECT_EQ(PrettyPrint::ToFormattedRoundedString(999.9, "0.##"), "999");
    EXPECT_EQ(PrettyPrint::ToFormattedRoundedString(5e6, "0.##"), "5e6");
}

TEST_F(PrettyPrintTest, MantissaSplit) {
    struct Row {
        double value, mantissa;
        int exp;
    };
    const Row rows[] = {{999.999, 999.999, 0}, {1000, 1, 1},         {999999, 999.999, 1},
                        {1e6, 1, 2},           {-5000, -5000, 0},    {0, 0, 0}, {2.5e15, 2.5, 5}};
    for (const auto& r : rows) {
        const auto [m, e] = PrettyPrint::SplitThousands(r.value);
        // The tolerance grows with the mantissa but does not drop below 1e-9, so the row with
        // mantissa 0 still has some room.
        EXPECT_NEAR(m, r.mantissa, 1e-9 * std::max(1.0, std::abs(r.mantissa))) << r.value;
        EXPECT_EQ(e, r.exp) << r.value;
    }
    // Dividing infinity by 1000 leaves infinity, so the split has to give up at group 0 instead of
    // dividing until the value is small enough.
    const auto [m, e] = PrettyPrint::SplitThousands(std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isinf(m));
    EXPECT_EQ(e, 0);
}

}  // namespace
