/*
 * Advances the shared frame clocks: the raw delta is scaled once, then both deltas join their
 * running totals and the frame is counted.
 */
#include "engine/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta) {
    _unscaledDeltaTime = unscaledDelta;
    _deltaTime = unscaledDelta * _timeScale;
    _unscaledTime += unscaledDelta;
    _time += _deltaTime;
    ++_frameCount;
}

void Time::Reset() {
    _deltaTime = 0.0f;
    _unscaledDeltaTime = 0.0f;
    _time = 0.0;
    _unscaledTime = 0.0;
    _timeScale = 1.0f;
    _frameCount = 0;
    _targetFrameRate = -1;
    _vSyncCount = 1;
}

}  // namespace engine
