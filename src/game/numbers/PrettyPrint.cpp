/*
 * Shortens numbers for display: the value is split into a mantissa and a thousands group, the
 * mantissa is written by a placeholder format, and the group's suffix is appended. The suffix list
 * is shared static state, filled by Init and rebuilt on a language change. While it is empty,
 * groups print as plain exponents such as "e3".
 */
#include "game/numbers/PrettyPrint.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include <fmt/format.h>

#include "framework/localization/Localization.h"

namespace game {

namespace {

// Repeated multiplication by 1000 drifts away from the exact power of ten (1e33 falls below it), so
// every group boundary is the correctly rounded decimal literal 1e{3k}.
const std::vector<double>& PowersOfThousand() {
    static const std::vector<double> powers = [] {
        std::vector<double> p;
        // The index equals the group exponent, so powers[2] is 1e6. The list ends at 1e306, the
        // last such power a double can hold.
        for (int k = 0; k <= 306; k += 3) p.push_back(std::strtod(fmt::format("1e{}", k).c_str(), nullptr));
        return p;
    }();
    return powers;
}

}  // namespace

MantissaAndExp PrettyPrint::SplitThousands(double value) {
    // NaN fails the comparison and stays unscaled; infinity has no group.
    if (!(value >= 1000.0) || std::isinf(value)) return {value, 0};
    const auto& powers = PowersOfThousand();
    // Climbs to the highest boundary not above the value: 1500000 stops at 2 and gives a mantissa
    // of 1.5.
    int e = 1;
    while (e + 1 < static_cast<int>(powers.size()) && powers[static_cast<std::size_t>(e + 1)] <= value) ++e;
    return {value / powers[static_cast<std::size_t>(e)], e};
}

void PrettyPrint::Init() {
    framework::Localization::LanguageChangedEvent().Subscribe([] { UpdateLocalization(); });
    UpdateLocalization();
}

void PrettyPrint::UpdateLocalization() {
    std::vector<std::string> prefixes;
    for (int k = 3;; k += 3) {
        const std::string token = fmt::format("exp{}", k);
        std::string text = framework::Localization::Localized(token);
        // Getting the token back counts as no translation. Stopping at the first gap keeps each
        // suffix at index exponent - 1.
        if (text == token) break;
        prefixes.push_back(std::move(text));
    }
    _localizedPrefixes = std::move(prefixes);
}

std::string PrettyPrint::Suffix(int exponent) {
    // With ten suffixes loaded, exponent 11 prints as "e33". The exponent must be at least 1,
    // which both callers ensure by returning early on 0.
    if (exponent > static_cast<int>(_localizedPrefixes.size())) return fmt::format("e{}", exponent * 3);
    return _localizedPrefixes[static_cast<std::size_t>(exponent - 1)];
}

std::string PrettyPrint::ToFormattedString(double value, std::string_view format) {
    const auto [mantissa, exponent] = SplitThousands(value);
    std::string text = FormatNumber(mantissa, format);
    if (exponent == 0) return text;
    // Scaled numbers are filled up to a steady width: with "0.##", 1500 gives "1.50", 12000 gives
    // "12.0" and 123000 stays "123", each before its suffix.
    if (text.find('.') != std::string::npos) {
        while (text.size() < 4) text += '0';
    } else if (text.size() < 3) {
        text += '.';
        while (text.size() < 4) text += '0';
    }
    return text + Suffix(exponent);
}

std::string PrettyPrint::ToFormattedRoundedString(double value, std::string_view /*format*/) {
    const auto [mantissa, exponent] = SplitThousands(value);
    // Cuts the fraction off instead of rounding, so 1999 shows as 1 with its suffix. NaN and
    // infinity have no integer form and go to FormatNumber.
    std::string text = std::isfinite(mantissa) ? fmt::format("{}", static_cast<long long>(std::trunc(mantissa)))
                                               : FormatNumber(mantissa, "0");
    if (exponent == 0) return text;
    return text + Suffix(exponent);
}

std::string PrettyPrint::FormatNumber(double value, std::string_view format) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";

    int minInt = 0, minDec = 0, maxDec = 0;
    bool afterPoint = false;
    // "0.##" gives minInt 1, minDec 0 and maxDec 2. A '#' before the point has no effect.
    for (char c : format) {
        if (c == '.') afterPoint = true;
        else if (c == '0') (afterPoint ? (++minDec, ++maxDec) : ++minInt);
        else if (c == '#' && afterPoint) ++maxDec;
    }

    // Fifteen significant digits first, then decimal rounding of halves away from zero.
    const bool negative = std::signbit(value);
    // 12.345 becomes "1.23450000000000e+01"; its digits without the point and an intDigits of 2
    // describe the number fully.
    const std::string sci = fmt::format("{:.14e}", std::abs(value));
    std::string digits;
    for (char c : sci.substr(0, sci.find('e')))
        if (c != '.') digits += c;
    const int intDigits = std::atoi(sci.c_str() + sci.find('e') + 1) + 1;

    std::string intPart, fracPart;
    if (intDigits > 0) {
        const std::size_t n = static_cast<std::size_t>(intDigits);
        intPart = digits.substr(0, std::min(n, digits.size()));
        while (intPart.size() < n) intPart += '0';
        if (n < digits.size()) fracPart = digits.substr(n);
    } else {
        intPart = "0";
        // Restores the zeros the exponent stood for: 0.05 has intDigits -1, so one zero goes
        // before its digits.
        fracPart = std::string(static_cast<std::size_t>(-intDigits), '0') + digits;
    }
    if (fracPart.size() > static_cast<std::size_t>(maxDec)) {
        // The first dropped digit alone decides: 12.345 at two decimals drops a 5 and becomes
        // 12.35.
        const bool up = fracPart[static_cast<std::size_t>(maxDec)] >= '5';
        fracPart.resize(static_cast<std::size_t>(maxDec));
        if (up) {
            // Joining both parts lets a carry cross the point: 9.996 at two decimals turns "999"
            // into "1000", split again as 10 and "00". The split counts from the end because the
            // integer part may have grown.
            std::string all = intPart + fracPart;
            int i = static_cast<int>(all.size()) - 1;
            for (; i >= 0; --i) {
                if (all[static_cast<std::size_t>(i)] == '9') {
                    all[static_cast<std::size_t>(i)] = '0';
                } else {
                    ++all[static_cast<std::size_t>(i)];
                    break;
                }
            }
            if (i < 0) all.insert(all.begin(), '1');
            intPart = all.substr(0, all.size() - fracPart.size());
            fracPart = all.substr(all.size() - fracPart.size());
        }
    }
    while (fracPart.size() > static_cast<std::size_t>(minDec) && fracPart.back() == '0') fracPart.pop_back();
    while (fracPart.size() < static_cast<std::size_t>(minDec)) fracPart += '0';
    // Strips leading zeros, then restores as many as the format demands: 0.5 prints "0.5" with
    // "0.##" but ".5" with "#.##".
    std::size_t lead = 0;
    while (lead < intPart.size() && intPart[lead] == '0') ++lead;
    intPart.erase(0, lead);
    while (intPart.size() < static_cast<std::size_t>(minInt)) intPart.insert(intPart.begin(), '0');

    std::string out = intPart;
    if (!fracPart.empty()) out += "." + fracPart;
    // Tested after rounding, so -0.001 at two decimals prints "0" without a minus sign.
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    if (out.empty()) out = "0";
    return negative && !zero ? "-" + out : out;
}

}  // namespace game
