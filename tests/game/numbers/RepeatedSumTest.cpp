/*
 * Compares fast repeated addition with the plain loop it replaces, down to the last bit, in double
 * and in float. Looped and LoopedBelow are the references: one adds n times, the other counts the
 * additions that stay under a target. Hand-picked corner cases run first, then random ones from
 * fixed seeds. The last test sends a series of questions to one kept sum, so that each meets what
 * the earlier ones left behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "game/numbers/RepeatedSum.h"

namespace {

namespace repeated = game::repeated;

// Reference sum with one rounding per addition in F itself. The result therefore differs in
// general from x + n * d, and n of 0 returns x unchanged.
template <class F>
F Looped(F x, F d, long long n) {
    for (long long i = 0; i < n; ++i) x += d;
    return x;
}

// Reference count, capped by limit. The start itself is not compared, only each sum: from 0 by
// 0.25 towards 10 the 39th sum is 9.75 and the 40th is 10, so the answer is 39.
template <class F>
long long LoopedBelow(F x, F d, F target, long long limit) {
    long long count = 0;
    while (count < limit) {
        x += d;
        // Written as a negated comparison so that a NaN sum ends the count as well.
        if (!(x < target)) break;
        ++count;
    }
    return count;
}

// Bit for bit, so a zero's sign and NaN count too.
template <class F>
bool Same(F a, F b) {
    // NaN can have many bit patterns, so two NaNs count as the same whatever their bits.
    return std::memcmp(&a, &b, sizeof(F)) == 0 || (std::isnan(a) && std::isnan(b));
}

struct Case {
    const char* what;
    double x, d;
    long long n;
};

// The catch-up's own numbers and the corners of the grid: a tie at every step, a d below half a unit,
// starts on a power of two, falling values, a crossing of zero, values that meet infinity.
const Case CASES[] = {
    {"a timer of 0.02 s steps for a day", 0.0, 0.02, 4'320'000},
    {"a timer with a card factor", 17.25, 0.02 * 1.37, 1'000'000},
    {"a falling countdown", 0.5, -0.02, 30},
    {"a countdown past zero", 3.0, -0.02, 400},
    {"a tie at every addition", 1.0, std::ldexp(1.0, -53) * 3, 1000},
    {"d below half a unit", 1e6, 1e-12, 1'000'000},
    {"d of exactly half a unit", 1.0, std::ldexp(1.0, -53), 100},
    {"from just below a power of two", std::nextafter(1024.0, 0.0), 0.1, 100'000},
    {"from a power of two downwards", 1024.0, -0.3, 10'000},
    {"negative values growing in size", -5.0, -0.07, 500'000},
    {"d larger than x", 1e-3, 5.0, 1000},
    {"near the largest numbers", 1e308, 1e307, 30},
    {"a tiny start", 1e-310, 1e-311, 100},
    {"infinity", std::numeric_limits<double>::infinity(), 1.0, 10},
    {"NaN", 1.0, std::nan(""), 10},
    {"zero d from minus zero", -0.0, 0.0, 5},
};

TEST(RepeatedSumTest, ManyAdditionsRoundAsTheSingleOnesInDoubleAndFloat) {
    // The tie case adds 3 * 2^-53 to 1.0, where doubles lie 2^-52 apart: each exact sum falls
    // halfway between two doubles, and the choice depends on which one is even.
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(Same(repeated::Sum(c.x, c.d, c.n), Looped(c.x, c.d, c.n)));
        const auto fx = static_cast<float>(c.x), fd = static_cast<float>(c.d);
        // Caps the reference loop for float; it shortens only the run of 4,320,000 additions.
        const long long fn = std::min<long long>(c.n, 2'000'000);
        EXPECT_TRUE(Same(repeated::Sum(fx, fd, fn), Looped(fx, fd, fn)))
            << repeated::Sum(fx, fd, fn) << " " << Looped(fx, fd, fn);
    }
}

TEST(RepeatedSumTest, RandomRunsMatchTheLoop) {
    // A fixed seed gives the same sequence on every run, so a failure can be repeated.
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mantissa(-1.0, 1.0);
    std::uniform_int_distribution<int> scale(-8, 12);
    std::uniform_int_distribution<long long> count(0, 20'000);
    for (int i = 0; i < 3000; ++i) {
        const double x = std::ldexp(mantissa(rng), scale(rng));
        // The step's scale is drawn 6 powers of two lower, so most runs make many small additions,
        // while some steps still exceed the start. Both signs occur.
        const double d = std::ldexp(mantissa(rng), scale(rng) - 6);
        const long long n = count(rng);
        SCOPED_TRACE(::testing::Message() << "x " << x << " d " << d << " n " << n);
        ASSERT_TRUE(Same(repeated::Sum(x, d, n), Looped(x, d, n)));
        const auto fx = static_cast<float>(x), fd = static_cast<float>(d);
        ASSERT_TRUE(Same(repeated::Sum(fx, fd, n), Looped(fx, fd, n)));
    }
}

TEST(RepeatedSumTest, CountsTheAdditionsThatStayBelowATarget) {
    struct Below {
        const char* what;
        double x, d, target;
        long long limit;
    };
    const Below cases[] = {
        {"a cycle of 3.7 s in 0.02 s steps", 0.0, 0.02, 3.7, 1'000'000},
        {"the limit comes first", 0.0, 0.02, 3.7, 50},
        {"already at the target", 5.0, 0.02, 5.0, 100},
        {"the first addition reaches it", 4.99, 0.02, 5.0, 100},
        {"a target on a sum of the steps", 0.0, 0.25, 10.0, 1000},
        {"a long run across powers of two", 0.1, 0.02 * 0.73, 20000.0, 10'000'000},
        {"additions that change nothing", 1e6, 1e-12, 2e6, 5000},
        {"ties at every addition", 1.0, std::ldexp(1.0, -53) * 3, 1.0 + std::ldexp(1.0, -45), 100'000},
        {"falling values never reach it", 2.0, -0.02, 3.0, 300},
        {"negative start", -3.0, 0.02, 1.5, 1'000'000},
    };
    for (const Below& c : cases) {
        SCOPED_TRACE(c.what);
        // The same table serves both types, but rounding to float moves starts, steps and targets.
        // The expected count is therefore taken from the loop for each type and not written in the
        // table.
        EXPECT_EQ(repeated::CountBelow(c.x, c.d, c.target, c.limit), LoopedBelow(c.x, c.d, c.target, c.limit));
        const auto fx = static_cast<float>(c.x), fd = static_cast<float>(c.d), ft = static_cast<float>(c.target);
        EXPECT_EQ(repeated::CountBelow(fx, fd, ft, c.limit), LoopedBelow(fx, fd, ft, c.limit));
    }
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 3000; ++i) {
        // Starts lie between -20 and 80, steps are below 0.05 and targets lie up to 200 above the
        // start. Either the target or the limit, which is below 20,000, can end the count.
        const double x = unit(rng) * 100 - 20, d = unit(rng) * 0.05, target = x + unit(rng) * 200;
        const long long limit = static_cast<long long>(unit(rng) * 20'000);
        SCOPED_TRACE(::testing::Message() << "x " << x << " d " << d << " target " << target);
        ASSERT_EQ(repeated::CountBelow(x, d, target, limit), LoopedBelow(x, d, target, limit));
        ASSERT_EQ(repeated::CountBelow(static_cast<float>(x), static_cast<float>(d), static_cast<float>(target), limit),
                  LoopedBelow(static_cast<float>(x), static_cast<float>(d), static_cast<float>(target), limit));
    }
}

// A kept sum answers again only for the same bits: the same start (0 and -0 apart), step and count.
TEST(RepeatedSumTest, AKeptSumEqualsAFreshSumWhateverWasAskedBefore) {
    struct Ask {
        double x, d;
        long long n;
    };
    const Ask asks[] = {
        {0.0, 0.02, 180}, {0.0, 0.02, 180}, {0.0, 0.02, 179}, {-0.0, 0.02, 179},       {0.0, 0.02 * 1.5, 179},
        {0.0, 0.02, 179}, {3.5, 0.02, 179}, {0.0, -0.02, 2},  {-0.0, -0.0, 2},         {0.0, 0.0, 2},
        {0.0, 0.02, 0},   {1e308, 1e308, 3}, {std::nan(""), 0.02, 4}, {0.0, 0.02, 4'320'000}, {0.0, 0.02, 4'320'000},
    };
    // One object for all questions, since the order is the test: 180 additions asked twice, then
    // 179, then the same from -0.0, then with another step. Any of these answered from the wrong
    // kept sum would show. Overflow and NaN follow, to be compared like the rest.
    repeated::KeptSum<double> kept;
    for (const Ask& a : asks) {
        SCOPED_TRACE(::testing::Message() << "x " << a.x << " d " << a.d << " n " << a.n);
        EXPECT_TRUE(Same(kept(a.x, a.d, a.n), Looped(a.x, a.d, a.n)));
    }
}

}  // namespace
