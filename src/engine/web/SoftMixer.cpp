/*
 * Keeps a list of playing voices, each with its own position in shared samples, and sums them into
 * one block per Mix call. There is no locking here, so a caller whose Mix runs on another thread
 * must keep it apart from the other calls.
 */
#include "engine/web/SoftMixer.h"

#include <algorithm>
#include <cmath>

namespace engine::web {

int SoftMixer::Start(Samples samples, bool loop, float gain) {
    // Empty clips are refused because a looping one would wrap to 0 and read past its end in Mix.
    if (!samples || samples->empty() || static_cast<int>(_voices.size()) >= VOICES) return 0;
    const int id = _nextId++;
    _voices.push_back(Voice{id, std::move(samples), 0, loop, gain});
    return id;
}

void SoftMixer::Stop(int voice) {
    std::erase_if(_voices, [voice](const Voice& v) { return v.id == voice; });
}

void SoftMixer::SetGain(int voice, float gain) {
    for (auto& v : _voices)
        if (v.id == voice) v.gain = gain;
}

bool SoftMixer::IsPlaying(int voice) const {
    return std::any_of(_voices.begin(), _voices.end(), [voice](const Voice& v) { return v.id == voice; });
}

void SoftMixer::Mix(std::int16_t* out, int frames) {
    if (frames <= 0) return;
    const auto count = static_cast<std::size_t>(frames);
    _sum.assign(count, 0.0f);
    for (auto& v : _voices) {
        const auto& s = *v.samples;
        for (std::size_t i = 0; i < count; ++i) {
            if (v.position >= s.size()) {
                if (!v.loop) break;
                v.position = 0;
            }
            // A muted voice still walks its clip, so unmuting picks it up where it would be.
            _sum[i] += static_cast<float>(s[v.position++]) * v.gain;
        }
    }
    std::erase_if(_voices, [](const Voice& v) { return !v.loop && v.position >= v.samples->size(); });
    // Clipping waits for the full sum: 30000 + 10000 - 15000 gives 25000, while 40000 alone
    // becomes 32767.
    for (std::size_t i = 0; i < count; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::lround(_sum[i]), -32768L, 32767L));
}

}  // namespace engine::web
