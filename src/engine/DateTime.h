#pragma once
// Local date-time in 100 ns ticks since 0001-01-01, the way the game stores and compares "now". Times stay in
// the range a stored text can hold (years 1 to 9999): arithmetic past either end stops at it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class DateTime {
public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr std::int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;
    // 0001-01-01 00:00:00 and 9999-12-31 23:59:59.9999999.
    static constexpr std::int64_t MIN_TICKS = 0;
    static constexpr std::int64_t MAX_TICKS = 3'155'378'975'999'999'999;

    constexpr DateTime() = default;
    static constexpr DateTime FromTicks(std::int64_t ticks) { DateTime d; d._ticks = ticks; return d; }
    static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);

    std::int64_t Ticks() const { return _ticks; }
    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>((_ticks / (TICKS_PER_SECOND * 3600)) % 24); }
    int Minute() const { return static_cast<int>((_ticks / (TICKS_PER_SECOND * 60)) % 60); }
    int Second() const { return static_cast<int>((_ticks / TICKS_PER_SECOND) % 60); }
    // Days since 0001-01-01.
    std::int64_t DayNumber() const { return _ticks / TICKS_PER_DAY; }
    DateTime Date() const { return FromTicks(_ticks - _ticks % TICKS_PER_DAY); }

    static constexpr DateTime MinValue() { return FromTicks(MIN_TICKS); }
    static constexpr DateTime MaxValue() { return FromTicks(MAX_TICKS); }
    bool InRange() const { return _ticks >= MIN_TICKS && _ticks <= MAX_TICKS; }
    // The nearest time in range.
    DateTime Clamped() const { return FromTicks(_ticks < MIN_TICKS ? MIN_TICKS : _ticks > MAX_TICKS ? MAX_TICKS : _ticks); }

    // Stops at MinValue and MaxValue; a count that is not finite changes nothing.
    DateTime AddSeconds(double seconds) const;
    DateTime AddDays(double days) const { return AddSeconds(days * 86'400.0); }
    // Seconds from other to this.
    double SecondsSince(DateTime other) const {
        return static_cast<double>(_ticks - other._ticks) / static_cast<double>(TICKS_PER_SECOND);
    }

    // Invariant general pattern: "MM/dd/yyyy HH:mm:ss".
    std::string ToString() const;
    // Reads the invariant general pattern (and "yyyy-MM-dd HH:mm:ss"); none for anything else.
    static std::optional<DateTime> Parse(std::string_view text);

    auto operator<=>(const DateTime&) const = default;

private:
    std::int64_t _ticks = 0;
};

}  // namespace engine
