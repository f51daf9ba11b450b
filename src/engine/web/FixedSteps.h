#pragma once
// The browser calls back once per animation frame, at whatever rate the display runs (60, 90, 120 Hz,
// or not at all while the page is hidden). The game steps at its fixed step: elapsed time gathers and
// whole steps run out of it. A long gap (a hidden page, a stall) runs at most MAX_STEPS, a tenth of a
// second as the desktop's frame time is capped; the time a hidden page was away is paid by the game's
// focus and catch-up rules, not by a burst of frames.
#include <algorithm>

namespace engine::web {

class FixedSteps {
public:
    static constexpr int MAX_STEPS = 6;

    explicit FixedSteps(double step) : _step(step) {}
    // Steps due after seconds more have passed.
    int Advance(double seconds) {
        _pending += std::max(0.0, seconds);
        int steps = static_cast<int>(_pending / _step);
        if (steps > MAX_STEPS) {
            steps = MAX_STEPS;
            _pending = 0.0;
        } else {
            _pending -= steps * _step;
        }
        return steps;
    }
    // Forgets what gathered, as when the page shows again.
    void Reset() { _pending = 0.0; }

private:
    double _step;
    double _pending = 0.0;
};

}  // namespace engine::web
