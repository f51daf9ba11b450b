#pragma once
// The game's own double helpers: comparison of saved numbers and the two rounding modes the economy uses.
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

struct ExtensionMethods {
    static bool EqualTo(double a, double b, double precision) { return std::abs(a - b) < precision; }

    // Nearest whole number, exact halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
    static double RoundHalfToEven(double value) {
        if (!std::isfinite(value)) return value;
        const double floor = std::floor(value);
        const double diff = value - floor;
        if (diff < 0.5) return floor;
        if (diff > 0.5) return floor + 1.0;
        return std::fmod(floor, 2.0) == 0.0 ? floor : floor + 1.0;
    }

    // One decimal place, exact halves away from zero (12.25 -> 12.3).
    static double RoundOneDecimalAwayFromZero(double value) {
        if (!std::isfinite(value)) return value;
        return std::round(value * 10.0) / 10.0;
    }

    // Halves to even, as a 32-bit integer; out-of-range values stop at the limits and NaN gives 0.
    static std::int32_t ToInt32HalfToEven(double value) {
        if (std::isnan(value)) return 0;
        const double r = RoundHalfToEven(value);
        if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
            return std::numeric_limits<std::int32_t>::max();
        if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
            return std::numeric_limits<std::int32_t>::min();
        return static_cast<std::int32_t>(r);
    }
};

}  // namespace game
