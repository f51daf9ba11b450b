/*
 * Builds sound effects by adding decaying tones and smoothed noise into a float buffer, then
 * turning the sum into 16-bit samples. A clip name can be mapped to a recipe, the recipe rendered
 * to samples, and the samples wrapped in a WAV header; each step takes the previous one's result.
 * Nothing is kept between calls, so the same clip gives the same samples again.
 */
#include "engine/desktop/SynthClips.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include <glm/gtc/constants.hpp>

namespace engine::desktop {
namespace {

constexpr float TAU = glm::two_pi<float>();

// The mix under construction. Tones and noise add to what is already there, so overlapping parts
// may pass the -1 to 1 range until Pcm clamps them.
struct Buffer {
    std::vector<float> s;
    explicit Buffer(float seconds) : s(static_cast<std::size_t>(seconds * SynthClips::RATE), 0.0f) {}
    // A tone gliding from f0 to f1 with a fast attack and an exponential decay.
    void Tone(float start, float length, float f0, float f1, float gain, float decay, bool square = false) {
        // Start and length become sample positions and must not be negative, since the cast is to
        // an unsigned type. The loop also stops at the end of the buffer, so a part that runs over
        // is cut short.
        const auto first = static_cast<std::size_t>(start * SynthClips::RATE);
        const auto count = static_cast<std::size_t>(length * SynthClips::RATE);
        float phase = 0.0f;
        for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / SynthClips::RATE;
            const float f = f0 + (f1 - f0) * (t / length);
            // The phase is summed step by step because the frequency moves. Taking sin(TAU * f *
            // t) instead would bend the glide too far: from 1400 to 900 Hz it would end sounding
            // like 400 Hz.
            phase += TAU * f / SynthClips::RATE;
            float v = std::sin(phase);
            // A square wave carries more energy than a sine of the same peak, so it is held to
            // 0.6.
            if (square) v = v > 0.0f ? 0.6f : -0.6f;
            // The attack reaches full level after 1/400 s, about 110 samples. Starting from zero
            // avoids an audible tick at the onset.
            const float env = std::min(1.0f, t * 400.0f) * std::exp(-t * decay);
            s[first + i] += v * env * gain;
        }
    }
    // Noise from a fixed sequence, so every run sounds alike and no random source is drawn from.
    void Noise(float start, float length, float gain, float decay) {
        const auto first = static_cast<std::size_t>(start * SynthClips::RATE);
        const auto count = static_cast<std::size_t>(length * SynthClips::RATE);
        // The xorshift state must start non-zero, because zero would only ever produce zero.
        std::uint32_t x = 2463534242u;
        float low = 0.0f;
        for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
            x ^= x << 13;
            x ^= x >> 17;
            x ^= x << 5;
            // The low 16 bits, 0 to 65535, map to -1 up to just under 1.
            const float n = static_cast<float>(x & 0xffff) / 32768.0f - 1.0f;
            // A simple low-pass filter: each sample moves a quarter of the way to the new random
            // value, which dulls the hiss.
            low += (n - low) * 0.25f;
            const float t = static_cast<float>(i) / SynthClips::RATE;
            s[first + i] += low * std::exp(-t * decay) * gain;
        }
    }
    std::vector<std::int16_t> Pcm() const {
        std::vector<std::int16_t> out(s.size());
        // Clamping comes before the cast because converting an out-of-range float to an integer is
        // undefined. Full level becomes 30000, a little under the 16-bit limit of 32767.
        for (std::size_t i = 0; i < s.size(); ++i)
            out[i] = static_cast<std::int16_t>(std::clamp(s[i], -1.0f, 1.0f) * 30000.0f);
        return out;
    }
};

// Equal temperament: each semitone multiplies the frequency by the twelfth root of two. Note(0) is
// 440 Hz, Note(12) is 880 Hz and Note(-21) is about 131 Hz.
float Note(int semitonesFromA4) { return 440.0f * std::pow(2.0f, static_cast<float>(semitonesFromA4) / 12.0f); }

}  // namespace

std::vector<std::int16_t> SynthClips::Make(SynthClip clip) {
    switch (clip) {
    case SynthClip::Click: {
        Buffer b(0.08f);
        b.Tone(0.0f, 0.08f, 1400.0f, 900.0f, 0.5f, 60.0f);
        return b.Pcm();
    }
    case SynthClip::WindowOpen: {
        Buffer b(0.25f);
        b.Tone(0.0f, 0.25f, 420.0f, 900.0f, 0.35f, 12.0f);
        return b.Pcm();
    }
    case SynthClip::WindowClose: {
        Buffer b(0.22f);
        b.Tone(0.0f, 0.22f, 800.0f, 380.0f, 0.35f, 14.0f);
        return b.Pcm();
    }
    case SynthClip::Pickup: {
        Buffer b(0.3f);
        // The second, higher note enters at 0.08 s while the first still sounds until 0.12 s, so
        // the two overlap briefly.
        b.Tone(0.0f, 0.12f, Note(12), Note(12), 0.35f, 18.0f);
        b.Tone(0.08f, 0.2f, Note(19), Note(19), 0.35f, 14.0f);
        return b.Pcm();
    }
    case SynthClip::Crush: {
        Buffer b(0.5f);
        b.Noise(0.0f, 0.5f, 0.9f, 9.0f);
        b.Tone(0.0f, 0.3f, 140.0f, 50.0f, 0.6f, 10.0f);
        return b.Pcm();
    }
    case SynthClip::Siren: {
        Buffer b(1.6f);
        // Two wails up and down.
        for (int i = 0; i < 2; ++i) {
            // Four glides of 0.4 s laid end to end fill the 1.6 s buffer. With a decay of 0.5 each
            // one still has about 82% of its level at its end.
            b.Tone(i * 0.8f, 0.4f, 650.0f, 950.0f, 0.3f, 0.5f, true);
            b.Tone(i * 0.8f + 0.4f, 0.4f, 950.0f, 650.0f, 0.3f, 0.5f, true);
        }
        return b.Pcm();
    }
    case SynthClip::Fanfare: {
        // A quick rising arpeggio ending on a held high note, with a sparkle of noise: something was won.
        Buffer b(0.8f);
        const int notes[] = {3, 7, 10, 15};
        // Notes start 0.08 s apart. The last begins at 0.24 s and lasts 0.5 s, ending at 0.74 s,
        // inside the 0.8 s buffer.
        for (int i = 0; i < 4; ++i)
            b.Tone(i * 0.08f, i == 3 ? 0.5f : 0.12f, Note(notes[i]), Note(notes[i]), 0.3f, i == 3 ? 5.0f : 14.0f, true);
        b.Noise(0.24f, 0.4f, 0.12f, 10.0f);
        return b.Pcm();
    }
    case SynthClip::Music: {
        // Four bars of a bouncy tune over a walking bass, 120 beats a minute; it loops seamlessly.
        constexpr float BEAT = 0.5f;
        const int melody[] = {3, 7, 10, 7, 5, 8, 12, 8, 3, 7, 10, 15, 12, 10, 7, 5};
        const int bass[] = {-21, -14, -16, -9, -21, -14, -11, -16};
        // Sixteen beats of half a second make 8 s. Melody notes take one beat and bass notes two,
        // so 16 and 8 of them cover the same span.
        Buffer b(BEAT * 16);
        for (int i = 0; i < 16; ++i) b.Tone(i * BEAT, BEAT * 0.9f, Note(melody[i]), Note(melody[i]), 0.16f, 5.0f);
        for (int i = 0; i < 8; ++i) b.Tone(i * BEAT * 2, BEAT * 1.8f, Note(bass[i]), Note(bass[i]), 0.22f, 2.0f);
        // Short ticks on the off-beats: 0.25 s, 0.75 s and so on.
        for (int i = 0; i < 16; ++i) b.Noise(i * BEAT + BEAT * 0.5f, 0.05f, 0.08f, 80.0f);
        return b.Pcm();
    }
    }
    // Reached when the value matches no enumerator; the caller gets an empty clip.
    return {};
}

// The 44 header bytes are 12 for the RIFF part, 24 for the format chunk and 8 for the data chunk's
// own header. The writers below advance one shared position, so the order of the calls is the file
// layout.
std::vector<std::uint8_t> SynthClips::Wav(const std::vector<std::int16_t>& pcm) {
    const auto bytes = static_cast<std::uint32_t>(pcm.size() * sizeof(std::int16_t));
    std::vector<std::uint8_t> out(44 + static_cast<std::size_t>(bytes));
    std::size_t at = 0;
    auto text = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(s[i]);
    };
    // WAV numbers are little-endian; shifting out the low byte first gives that order on any host.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    auto u16 = [&](std::uint16_t v) {
        out[at++] = static_cast<std::uint8_t>(v);
        out[at++] = static_cast<std::uint8_t>(v >> 8);
    };
    text("RIFF");
    // The RIFF size leaves out its own tag and size field: 44 - 8 = 36, plus the samples.
    u32(36 + bytes);
    text("WAVE");
    text("fmt ");
    u32(16);
    u16(1);  // plain PCM
    u16(1);  // mono
    u32(RATE);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // one channel of 16 bits and must change together with it.
    u32(RATE * 2);
    u16(2);
    u16(16);
    text("data");
    u32(bytes);
    for (std::int16_t v : pcm) u16(static_cast<std::uint16_t>(v));
    return out;
}

// The first matching group wins, so the order of the tests matters: "window_close" must meet
// "close" before "window", or it would get the opening sound.
SynthClip SynthClips::ForName(std::string_view name) {
    std::string n(name);
    // The lambda takes unsigned char because std::tolower is undefined for negative values.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    auto has = [&n](const char* word) { return n.find(word) != std::string::npos; };
    if (has("music") || has("theme") || has("background")) return SynthClip::Music;
    if (has("siren") || has("police")) return SynthClip::Siren;
    if (has("celebrat") || has("fanfare") || has("cheer")) return SynthClip::Fanfare;
    if (has("crush") || has("break") || has("destroy") || has("smash")) return SynthClip::Crush;
    if (has("pickup") || has("coin") || has("collect") || has("reward")) return SynthClip::Pickup;
    if (has("close")) return SynthClip::WindowClose;
    if (has("open") || has("window")) return SynthClip::WindowOpen;
    return SynthClip::Click;
}

}  // namespace engine::desktop
