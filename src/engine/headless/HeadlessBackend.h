#pragma once
#include <functional>

// The computing backend: a frame is the time step, the wall clock move, input and the script walk, nothing drawn.
namespace engine {

class HeadlessBackend {
public:
    static constexpr float FIXED_STEP = 1.0f / 60.0f;
    // One frame of unscaledDelta seconds.
    static void RunFrame(float unscaledDelta = FIXED_STEP);
    // The same frame; deliverPointer runs once the frame has begun and the input is in, before the
    // interface and the scene update, so a press belongs to the frame that sees it.
    static void RunFrame(float unscaledDelta, const std::function<void()>& deliverPointer);
};

// Back to a fresh engine: empty scene, time at zero, focus on, log counters cleared, no tweens, no pointer.
void ResetEngine();

}  // namespace engine
