#include "game/numbers/PrettyPrint.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "framework/localization/Localization.h"

namespace game {

MantissaAndExp PrettyPrint::SplitThousands(double value) {
    // NaN fails the comparison and stays unscaled; infinity would never leave the loop.
    if (!(value >= 1000.0) || std::isinf(value)) return {value, 0};
    double a = 1000.0;
    int e = 0;
    do {
        a *= 1000.0;
        ++e;
    } while (a <= value);
    return {value / (a / 1000.0), e};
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
        if (text == token) break;
        prefixes.push_back(std::move(text));
    }
    _localizedPrefixes = std::move(prefixes);
}

std::string PrettyPrint::Suffix(int exponent) {
    if (exponent > static_cast<int>(_localizedPrefixes.size())) return fmt::format("e{}", exponent * 3);
    return _localizedPrefixes[static_cast<std::size_t>(exponent - 1)];
}

std::string PrettyPrint::ToFormattedString(double value, std::string_view format) {
    const auto [mantissa, exponent] = SplitThousands(value);
    std::string text = FormatNumber(mantissa, format);
    if (exponent == 0) return text;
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
    for (char c : format) {
        if (c == '.') afterPoint = true;
        else if (c == '0') (afterPoint ? (++minDec, ++maxDec) : ++minInt);
        else if (c == '#' && afterPoint) ++maxDec;
    }

    // Fifteen significant digits first, then decimal rounding of halves away from zero.
    const bool negative = std::signbit(value);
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
        fracPart = std::string(static_cast<std::size_t>(-intDigits), '0') + digits;
    }
    if (fracPart.size() > static_cast<std::size_t>(maxDec)) {
        const bool up = fracPart[static_cast<std::size_t>(maxDec)] >= '5';
        fracPart.resize(static_cast<std::size_t>(maxDec));
        if (up) {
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
    std::size_t lead = 0;
    while (lead < intPart.size() && intPart[lead] == '0') ++lead;
    intPart.erase(0, lead);
    while (intPart.size() < static_cast<std::size_t>(minInt)) intPart.insert(intPart.begin(), '0');

    std::string out = intPart;
    if (!fracPart.empty()) out += "." + fracPart;
    const bool zero = out.find_first_not_of("0.") == std::string::npos;
    if (out.empty()) out = "0";
    return negative && !zero ? "-" + out : out;
}

}  // namespace game
