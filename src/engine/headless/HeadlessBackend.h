#pragma once
// The computing backend: a frame is the time step, the wall clock move, input and the script walk, nothing drawn.
namespace engine {

class HeadlessBackend {
public:
    static constexpr float FIXED_STEP = 1.0f / 60.0f;
    // One frame of unscaledDelta seconds.
    static void RunFrame(float unscaledDelta = FIXED_STEP);
};

// Back to a fresh engine: empty scene, time at zero, focus on, log counters cleared, no tweens, no pointer.
void ResetEngine();

}  // namespace engine
