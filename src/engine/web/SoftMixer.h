#pragma once
// A small software mixer for the synthesised clips: mono 16-bit voices summed with a gain each,
// clipped to the sample range. It stands in for SDL2_mixer where that library does not exist; the
// device callback pulls from it.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine::web {

class SoftMixer {
public:
    static constexpr int VOICES = 24;
    using Samples = std::shared_ptr<const std::vector<std::int16_t>>;

    // A new voice's id; ids are never reused, so a stale id never reaches another sound. 0 when every
    // voice is busy or there is nothing to play.
    int Start(Samples samples, bool loop, float gain);
    void Stop(int voice);
    void SetGain(int voice, float gain);
    bool IsPlaying(int voice) const;
    int Playing() const { return static_cast<int>(_voices.size()); }
    // Adds every voice's next frames into out (overwritten first); finished voices end.
    void Mix(std::int16_t* out, int frames);

private:
    struct Voice {
        int id = 0;
        Samples samples;
        std::size_t position = 0;
        bool loop = false;
        float gain = 1.0f;
    };
    std::vector<Voice> _voices;
    std::vector<float> _sum;
    int _nextId = 1;
};

}  // namespace engine::web
