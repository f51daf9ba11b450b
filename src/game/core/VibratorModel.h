#pragma once
// A short device vibration on a city tap; nothing happens where the device has no vibrator.
#include <cstdint>

#include "engine/Vibrator.h"

namespace game {

class VibratorModel {
public:
    static void Vibrate(std::int64_t milliseconds) {
        if (auto* vibrator = Service()) vibrator->Vibrate(milliseconds);
    }
    static bool IsAndroid() { return true; }
    static void Reset() { _obtained = false, _vibrator = nullptr; }

private:
    // The device's vibrator, asked for once, at first use.
    static engine::Vibrator* Service() {
        if (!_obtained) {
            _vibrator = engine::Vibrator::Device();
            _obtained = true;
        }
        return _vibrator;
    }

    static inline bool _obtained = false;
    static inline engine::Vibrator* _vibrator = nullptr;
};

}  // namespace game
