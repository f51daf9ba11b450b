#pragma once
// The one wall clock: everything reads local "now" here. The headless backend moves it by the frame step,
// tests and the runner move it by hand.
#include "engine/DateTime.h"

namespace engine {

class Clock {
public:
    static DateTime Now();
    // The system's local time, read only to start the clock.
    static DateTime SystemNow();
    static void Set(DateTime now);
    static void Advance(double seconds);
    // Start from the system time plus offset seconds.
    static void StartAtSystemTime(double offsetSeconds = 0.0);
};

}  // namespace engine
