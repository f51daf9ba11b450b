/*
 * Keeps one process-wide clock in static members: BeginFrame writes the deltas, totals and frame
 * count, and the getters hand them out unchanged until it runs again.
 */
#pragma once
// Frame time, scaled and unscaled, as the backends advance it.
#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime() { return _deltaTime; }
    static float UnscaledDeltaTime() { return _unscaledDeltaTime; }
    static double Time_() { return _time; }
    static double UnscaledTime() { return _unscaledTime; }
    static float TimeScale() { return _timeScale; }
    // A negative scale is stored as 0, which stops scaled time while unscaled time goes on.
    static void SetTimeScale(float scale) { _timeScale = scale < 0.0f ? 0.0f : scale; }
    static std::int64_t FrameCount() { return _frameCount; }
    static int TargetFrameRate() { return _targetFrameRate; }
    static void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    static int VSyncCount() { return _vSyncCount; }
    static void SetVSyncCount(int count) { _vSyncCount = count; }

    // Called by a backend at the start of each frame.
    static void BeginFrame(float unscaledDelta);
    static void Reset();

private:
    static inline float _deltaTime = 0.0f;
    static inline float _unscaledDeltaTime = 0.0f;
    // The totals are double because a float would start rounding away small frame deltas after a
    // few hours.
    static inline double _time = 0.0;
    static inline double _unscaledTime = 0.0;
    static inline float _timeScale = 1.0f;
    static inline std::int64_t _frameCount = 0;
    static inline int _targetFrameRate = -1;
    static inline int _vSyncCount = 1;
};

}  // namespace engine
