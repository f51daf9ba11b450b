// The backend's tests need no display and make no sound: unless the caller chose other drivers.
#include <cstdlib>

namespace {
[[maybe_unused]] const bool DRIVERS = [] {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
