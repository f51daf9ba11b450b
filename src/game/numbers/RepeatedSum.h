#pragma once
// Many additions of one number at once, rounded exactly as the single additions round.
//
// Between two powers of two the numbers of a floating type lie on a grid of one spacing, so adding the same
// d to a value on it moves the value by the same whole number of grid steps each time (d rounded to the
// grid), until the value leaves that range. A run of additions is then one multiplication, and a catch-up of
// a day takes a few dozen of them instead of millions of additions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "game/numbers/BitCast.h"

namespace game::repeated {

namespace detail {

template <class F>
struct Layout;
template <>
struct Layout<double> {
    using Bits = std::uint64_t;
    static constexpr int MANTISSA = 52;
};
template <>
struct Layout<float> {
    using Bits = std::uint32_t;
    static constexpr int MANTISSA = 23;
};

// The additions of d from x that stay between the same two powers of two, with the grid step they take:
// steps = 0 when the next addition has to run on its own (it leaves the range, rounds a tie by the last
// bit, x is zero, not finite or not a normal number). The numbers are read from their bits: the significand
// with its leading bit is x in grid units.
template <class F>
struct Run {
    std::uint64_t steps = 0;
    std::uint64_t start = 0;  // |x| in grid units
    std::uint64_t move = 0;   // |d| rounded to grid units
    bool up = true;           // |x| grows
    typename Layout<F>::Bits high = 0;  // sign and exponent bits of x
};

template <class F>
Run<F> RunFrom(F x, F d) {
    using Bits = typename Layout<F>::Bits;
    constexpr int M = Layout<F>::MANTISSA;
    constexpr Bits FRACTION = (Bits(1) << M) - 1;
    constexpr Bits EXPONENT = ~Bits(0) >> 1 & ~FRACTION;
    constexpr std::uint64_t LOW = std::uint64_t(1) << M;
    constexpr std::uint64_t HIGH = std::uint64_t(1) << (M + 1);
    Run<F> r;
    const Bits xb = BitCast<Bits>(x), db = BitCast<Bits>(d);
    const int xe = static_cast<int>((xb & EXPONENT) >> M), de = static_cast<int>((db & EXPONENT) >> M);
    constexpr int ALL_ONES = static_cast<int>(EXPONENT >> M);
    // Zero and tiny x, and anything not finite, go one addition at a time.
    if (xe == 0 || xe == ALL_ONES || de == ALL_ONES || (db & ~(Bits(1) << (sizeof(Bits) * 8 - 1))) == 0) return r;
    // |d| in grid units of x: its significand shifted by the difference of the exponents.
    const std::uint64_t dUnits = de == 0 ? (db & FRACTION) : ((db & FRACTION) | (Bits(1) << M));
    const int shift = (xe - (de == 0 ? 1 : de));
    if (shift <= 0) return r;  // |d| is at least as large as half of x: one at a time
    if (shift > M + 2) {
        r.move = 0;
    } else {
        const std::uint64_t half = std::uint64_t(1) << (shift - 1);
        const std::uint64_t rest = dUnits & ((std::uint64_t(1) << shift) - 1);
        if (rest == half) return r;  // a tie rounds by the last bit of x
        r.move = (dUnits >> shift) + (rest > half ? 1 : 0);
    }
    r.start = (xb & FRACTION) | LOW;
    r.high = xb & ~FRACTION;
    r.up = (x > 0) == (d > 0);
    if (r.move == 0) {
        // Every addition rounds back to x.
        r.steps = std::numeric_limits<std::uint64_t>::max();
        return r;
    }
    // Each value and each exact sum stays more than half a unit inside the range.
    if (r.up)
        r.steps = (HIGH - 1 - r.start) / r.move;
    else
        r.steps = r.start > LOW ? (r.start - LOW - 1) / r.move : 0;
    return r;
}

// The value after j additions of a run (j <= its steps), with the sign of x.
template <class F>
F RunValue(const Run<F>& r, F x, std::uint64_t j) {
    using Bits = typename Layout<F>::Bits;
    constexpr Bits FRACTION = (Bits(1) << Layout<F>::MANTISSA) - 1;
    if (r.move == 0) return x;
    const std::uint64_t units = r.up ? r.start + j * r.move : r.start - j * r.move;
    return BitCast<F>(static_cast<Bits>(r.high | (static_cast<Bits>(units) & FRACTION)));
}

}  // namespace detail

inline constexpr long long SHORT_RUN = 24;

// x after n additions `x += d`.
template <class F>
F Sum(F x, F d, long long n) {
    if (!std::isfinite(x) || !std::isfinite(d) || d == 0) {
        // One or two additions reach the value every further one keeps.
        for (int i = 0; i < 2 && n > 0; ++i, --n) x += d;
        return x;
    }
    // Short runs are cheaper added one by one.
    if (n <= SHORT_RUN) {
        for (; n > 0; --n) x += d;
        return x;
    }
    while (n > 0) {
        const detail::Run<F> run = detail::RunFrom(x, d);
        if (run.steps == 0) {
            x += d;
            --n;
            // Infinity stays what it is.
            if (!std::isfinite(x)) return x;
            continue;
        }
        if (run.move == 0) return x;
        const std::uint64_t take = std::min<std::uint64_t>(run.steps, static_cast<std::uint64_t>(n));
        x = detail::RunValue(run, x, take);
        n -= static_cast<long long>(take);
    }
    return x;
}

// How many of the next additions `x += d` (at most limit) leave x below target, counting up to the first
// one that does not.
template <class F>
long long CountBelow(F x, F d, F target, long long limit) {
    long long count = 0;
    if (!(d > 0) || !std::isfinite(d) || !std::isfinite(x) || !std::isfinite(target)) {
        // Not a rising run: one addition at a time, as before.
        while (count < limit) {
            x += d;
            if (!(x < target)) break;
            ++count;
        }
        return count;
    }
    // Short runs are cheaper added one by one.
    for (; count < limit && count < SHORT_RUN; ++count) {
        x += d;
        if (!(x < target)) return count;
    }
    // With d > 0 every addition leaves x where it was or higher, so the values rise monotonically.
    while (count < limit) {
        const detail::Run<F> run = detail::RunFrom(x, d);
        if (run.steps == 0) {
            x += d;
            if (!(x < target)) break;
            ++count;
            continue;
        }
        if (run.move == 0) return x < target ? limit : count;
        const std::uint64_t room = static_cast<std::uint64_t>(limit - count);
        const std::uint64_t take = std::min(run.steps, room);
        const F last = detail::RunValue(run, x, take);
        if (last < target) {
            x = last;
            count += static_cast<long long>(take);
            continue;
        }
        // The first addition of the run that reaches the target: the additions before it count.
        std::uint64_t lo = 0, hi = take;  // value(lo) < target (lo = 0 is x itself), value(hi) >= target
        if (!(x < target)) return count;
        while (hi - lo > 1) {
            const std::uint64_t mid = lo + (hi - lo) / 2;
            if (detail::RunValue(run, x, mid) < target)
                lo = mid;
            else
                hi = mid;
        }
        return count + static_cast<long long>(lo);
    }
    return count;
}

// Sum with its last answer kept: a cycle that restarts from the same value with the same step runs the same
// sums again and again. The same bits in give the same bits out.
template <class F>
class KeptSum {
public:
    F operator()(F x, F d, long long n) {
        using Bits = typename detail::Layout<F>::Bits;
        if (!_kept || n != _n || BitCast<Bits>(x) != BitCast<Bits>(_x) || BitCast<Bits>(d) != BitCast<Bits>(_d)) {
            _x = x;
            _d = d;
            _n = n;
            _sum = Sum(x, d, n);
            _kept = true;
        }
        return _sum;
    }

private:
    bool _kept = false;
    F _x{}, _d{}, _sum{};
    long long _n = 0;
};

}  // namespace game::repeated
