#pragma once
// Numbers for the player: a mantissa below 1000 and a localized suffix of its thousands group.
#include <string>
#include <string_view>
#include <vector>

namespace game {

// value = Mantissa x 1000^Exponent; values below 1000 (and all negative ones) are never scaled.
struct MantissaAndExp {
    double Mantissa = 0.0;
    int Exponent = 0;
};

class PrettyPrint {
public:
    static MantissaAndExp SplitThousands(double value);

    // Subscribes to language changes and builds the suffix list once.
    static void Init();
    // Suffixes from the tokens exp3, exp6, ... up to the first one without a translation.
    static void UpdateLocalization();

    static std::string ToFormattedString(double value, std::string_view format);
    static std::string ToFormattedRoundedString(double value, std::string_view format);

    // A number in a custom numeric format of '0' and '#' placeholders ("0.##"), invariant culture.
    static std::string FormatNumber(double value, std::string_view format);

    static const std::vector<std::string>& LocalizedPrefixes() { return _localizedPrefixes; }
    static void Reset() { _localizedPrefixes.clear(); }

private:
    static std::string Suffix(int exponent);

    static inline std::vector<std::string> _localizedPrefixes;
};

}  // namespace game
