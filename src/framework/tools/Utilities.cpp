/*
 * Splits a duration into days, hours, minutes and seconds and prints the parts with localized unit
 * labels. The labels are shared static state, fetched again when the current language differs from
 * the cached one, and Reset restores the defaults.
 */
#include "framework/tools/Utilities.h"

namespace framework {

TimeInfo TimeAndValuesDrawer::GetTimeInfo(double seconds) {
    // Rounded up, so 0.2 s left still counts as 1. For 90061: 1 day, 25 - 24 = 1 hour, 1501 - 1500
    // = 1 minute, 1 second.
    const long long n = static_cast<long long>(std::ceil(seconds));
    TimeInfo t;
    t.Days = static_cast<int>(n / 86400);
    t.Hours = static_cast<int>(n / 3600 - static_cast<long long>(t.Days) * 24);
    t.Minutes = static_cast<int>(n / 60 - (n / 3600) * 60);
    t.Seconds = static_cast<int>(n % 60);
    return t;
}

std::string TimeAndValuesDrawer::GetTimeStr(double seconds, int maxValuesCount, bool printZeros) {
    return GetTimeStr(GetTimeInfo(seconds), maxValuesCount, printZeros);
}

std::string TimeAndValuesDrawer::GetTimeStr(const TimeInfo& t, int maxValuesCount, bool printZeros) {
    if (_lastLang != Localization::CurrentLanguage()) {
        _localizedDD = Localization::Localized("dd");
        _localizedHH = Localization::Localized("hh");
        _localizedMM = Localization::Localized("mm");
        _localizedSS = Localization::Localized("ss");
        _lastLang = Localization::CurrentLanguage();
    }
    std::string out;
    int parts = 0;
    // Any other count means no limit. The limit applies to printed parts, so with 2, one day and
    // five minutes gives both, the zero hours not counting unless printZeros is set.
    const bool stops = maxValuesCount > 0 && maxValuesCount <= 4;
    if (t.Days != 0) {
        out += std::to_string(t.Days) + _localizedDD;
        ++parts;
    }
    if (stops && parts == maxValuesCount) return out;
    if (t.Hours != 0 || (t.Days > 0 && printZeros)) {
        out += std::to_string(t.Hours) + _localizedHH;
        ++parts;
    }
    if (stops && parts == maxValuesCount) return out;
    if (t.Minutes != 0 || (t.Days + t.Hours > 0 && printZeros)) {
        out += std::to_string(t.Minutes) + _localizedMM;
        ++parts;
    }
    if (stops && parts == maxValuesCount) return out;
    // The parts test makes a zero duration print as zero seconds rather than an empty text.
    if (t.Seconds != 0 || (printZeros && t.Days + t.Hours + t.Minutes > 0) || parts == 0)
        out += std::to_string(t.Seconds) + _localizedSS;
    return out;
}

void TimeAndValuesDrawer::Reset() {
    _localizedDD = "d";
    _localizedHH = "h";
    _localizedMM = "m";
    _localizedSS = "s";
    _lastLang = Language::None;
}

}  // namespace framework
