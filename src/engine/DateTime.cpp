/*
 * Converts between calendar fields, text and a tick count. The two day-count functions are
 * inverses and carry the calendar rules: FromParts builds ticks through one, and Year, Month and
 * Day read them back through the other. FromParts itself checks nothing, so Parse tests the ranges
 * first and the day afterwards.
 */
#include "engine/DateTime.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

// Days from 0001-01-01 for a proleptic Gregorian date (H. Hinnant's civil algorithm shifted).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // January and February count to the year before, so the leap day falls at the end of a year
    // that starts in March.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March: 1 April gives (153 * 1 + 2) / 5 + 0 = 31, and 29 February gives 337 + 28
    // = 365.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t daysFromEpoch1970 = era * 146097 + static_cast<std::int64_t>(doe) - 719468;
    return daysFromEpoch1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(std::int64_t days, int& year, int& month, int& day) {
    // Moves day zero to 0000-03-01, the start of a 400-year era.
    std::int64_t z = days - 719162 + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day));
    const std::int64_t secs = days * 86'400 + hour * 3600 + minute * 60 + second;
    return FromTicks(secs * TICKS_PER_SECOND + static_cast<std::int64_t>(millisecond) * 10'000);
}

int DateTime::Year() const { int y, m, d; CivilFromDays(DayNumber(), y, m, d); return y; }
int DateTime::Month() const { int y, m, d; CivilFromDays(DayNumber(), y, m, d); return m; }
int DateTime::Day() const { int y, m, d; CivilFromDays(DayNumber(), y, m, d); return d; }

DateTime DateTime::AddSeconds(double seconds) const {
    if (!std::isfinite(seconds)) return *this;
    const DateTime from = Clamped();
    // Decided in doubles first: the tick count of 9e11 seconds does not fit in 64 bits.
    const double target = static_cast<double>(from._ticks) + seconds * static_cast<double>(TICKS_PER_SECOND);
    if (!(target > static_cast<double>(MIN_TICKS))) return MinValue();
    if (!(target < static_cast<double>(MAX_TICKS))) return MaxValue();
    // The delta is added in whole ticks because doubles near the year 2000's tick count are 128
    // apart; the range tests above keep the rounded value within 64 bits.
    const std::int64_t delta = std::llround(seconds * static_cast<double>(TICKS_PER_SECOND));
    return FromTicks(from._ticks + delta).Clamped();
}

std::string DateTime::ToString() const {
    char buf[32];
    // The fraction of a second is dropped, so a time read back through Parse can be up to a second
    // earlier.
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", Month(), Day(), Year(), Hour(), Minute(), Second());
    return buf;
}

std::optional<DateTime> DateTime::Parse(std::string_view text) {
    const std::string s(text);
    int a = 0, b = 0, c = 0, hh = 0, mm = 0, ss = 0;
    char tail = 0;
    int year, month, day;
    // The trailing %c must find nothing: a seventh match means text after the seconds, and fewer
    // than six means a missing field.
    if (std::sscanf(s.c_str(), "%d/%d/%d %d:%d:%d%c", &a, &b, &c, &hh, &mm, &ss, &tail) == 6) {
        month = a; day = b; year = c;
    } else if (std::sscanf(s.c_str(), "%d-%d-%d %d:%d:%d%c", &a, &b, &c, &hh, &mm, &ss, &tail) == 6) {
        year = a; month = b; day = c;
    } else {
        return std::nullopt;
    }
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 1 || year > 9999 || hh < 0 || hh > 23 || mm < 0 ||
        mm > 59 || ss < 0 || ss > 59)
        return std::nullopt;
    DateTime d = FromParts(year, month, day, hh, mm, ss);
    // FromParts carries an extra day into the next month, so 31 April comes back as 1 May and the
    // days differ.
    if (d.Day() != day) return std::nullopt;  // 31 April and the like
    return d;
}

}  // namespace engine
