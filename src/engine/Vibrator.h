#pragma once
// The device's vibrator, where a backend has one; none on desktop and headless.
#include <cstdint>
#include <memory>

namespace engine {

class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual void Vibrate(std::int64_t milliseconds) = 0;

    // The device's vibrator, or none.
    static Vibrator* Device() { return Slot().get(); }
    static void SetDevice(std::unique_ptr<Vibrator> vibrator) { Slot() = std::move(vibrator); }
    static void Reset() { Slot().reset(); }

private:
    static std::unique_ptr<Vibrator>& Slot() {
        static std::unique_ptr<Vibrator> device;
        return device;
    }
};

}  // namespace engine
