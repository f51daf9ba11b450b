#pragma once
// The texts screens build around numbers: inline currency icons, prices and plain numbers.
#include <string>

namespace game {

namespace sprite {
inline constexpr const char* SOFT = "<sprite name=Soft> ";
inline constexpr const char* HARD = "<sprite name=Hard> ";
inline constexpr const char* TOKENS = "<sprite name=Tokens> ";
inline constexpr const char* AD = "<sprite name=Ad> ";
inline constexpr const char* BOX = "<sprite name=Box>";
inline constexpr const char* ARROW = "<sprite name=Arrow> ";
}  // namespace sprite

namespace screen_text {

// PrettyPrint with "0.##": the suffixed form every amount is shown in.
std::string Amount(double value);
// "<sprite name=Soft> " and the amount.
std::string SoftPrice(double value);
// The number as it stands, without suffixes: 3, 2.5, 12.
std::string Plain(double value);

}  // namespace screen_text
}  // namespace game
