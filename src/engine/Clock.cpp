/*
 * Holds one game time that stays put until Set or Advance moves it; the first read starts it from
 * the system's local time if nothing has set it.
 */
#include "engine/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
bool g_started = false;
DateTime g_now;
}  // namespace

DateTime Clock::SystemNow() {
    using namespace std::chrono;
    const auto tp = system_clock::now();
    const std::time_t t = system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&t, &local);
    // std::tm has no fraction of a second, so the milliseconds come from the time point.
    const auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000;
    return DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                               local.tm_sec, static_cast<int>(ms));
}

DateTime Clock::Now() {
    // StartAtSystemTime reads SystemNow, not Now, so this does not recurse.
    if (!g_started) StartAtSystemTime();
    return g_now;
}

void Clock::Set(DateTime now) {
    g_started = true;
    // A time outside the stored range would be written and then refused at the next launch.
    g_now = now.Clamped();
}

void Clock::Advance(double seconds) { Set(Now().AddSeconds(seconds)); }

void Clock::StartAtSystemTime(double offsetSeconds) { Set(SystemNow().AddSeconds(offsetSeconds)); }

}  // namespace engine
