/*
 * Turns numbers into display text, either in PrettyPrint's short form or written out in full.
 */
#include "game/ui/ScreenTexts.h"

#include <cmath>

#include <fmt/format.h>

#include "game/numbers/PrettyPrint.h"

namespace game::screen_text {

std::string Amount(double value) { return PrettyPrint::ToFormattedString(value, "0.##"); }

std::string SoftPrice(double value) { return std::string(sprite::SOFT) + Amount(value); }

std::string Plain(double value) {
    // Infinity and NaN leave early, since they cannot be converted to long long.
    if (!std::isfinite(value)) return Amount(value);
    // Whole numbers print without a decimal point or exponent. The 1e15 bound keeps the cast well
    // inside the range of long long.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return fmt::format("{}", static_cast<long long>(value));
    // Values from single-precision curves read as they were written (0.6, not 0.6000000238418579).
    if (const float single = static_cast<float>(value); static_cast<double>(single) == value) return fmt::format("{}", single);
    return fmt::format("{}", value);
}

}  // namespace game::screen_text
