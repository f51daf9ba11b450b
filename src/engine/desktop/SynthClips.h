#pragma once
// Sounds made in code: short mono 16-bit clips at 44.1 kHz.
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine::desktop {

enum class SynthClip { Click = 0, WindowOpen, WindowClose, Pickup, Crush, Siren, Music, Fanfare };

class SynthClips {
public:
    static constexpr int RATE = 44100;
    static std::vector<std::int16_t> Make(SynthClip clip);
    // The samples as a WAV file in memory, so the mixer converts them to whatever the device plays.
    static std::vector<std::uint8_t> Wav(const std::vector<std::int16_t>& pcm);
    // The recipe a clip name asks for, by the words in it; a click when nothing matches.
    static SynthClip ForName(std::string_view name);
};

}  // namespace engine::desktop
