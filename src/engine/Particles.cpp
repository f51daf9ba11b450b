/*
 * Advances a particle effect that is a list of ages plus a clock. Play restarts the clock and
 * emits a burst; Update passes the frame time to Advance, which ages, removes and adds particles.
 */
#include "engine/Particles.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"

namespace engine {

// Only the settings are copied; clock, play count and living particles start fresh.
ParticleSystem::ParticleSystem(const ParticleSystem& other)
    : Cloneable(other),
      duration(other.duration),
      loop(other.loop),
      burstCount(other.burstCount),
      emissionRate(other.emissionRate),
      startLifetime(other.startLifetime),
      colors(other.colors),
      startSpeed(other.startSpeed),
      gravity(other.gravity) {}

void ParticleSystem::Play() {
    _playing = true;
    _time = 0.0f;
    _emitCarry = 0.0f;
    ++_playCount;
    Emit(burstCount);
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    if (clear) Clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) _particles.push_back(0.0f);
}

void ParticleSystem::Advance(float deltaTime) {
    // Ageing comes before emission, so particles added in this step start at age 0.
    for (float& age : _particles) age += deltaTime;
    std::erase_if(_particles, [this](float age) { return age >= startLifetime; });
    if (!_playing) return;
    _time += deltaTime;
    if (emissionRate > 0.0f) {
        // The carry keeps fractions: at rate 10 and steps of 0.25 s the first adds 2 and keeps
        // 0.5, the next adds 3.
        _emitCarry += emissionRate * deltaTime;
        const int whole = static_cast<int>(std::floor(_emitCarry));
        _emitCarry -= static_cast<float>(whole);
        Emit(whole);
    }
    if (_time >= duration) {
        if (loop) {
            // A long step still gives one burst: with duration 1, time 2.5 becomes 0.5. A zero
            // duration skips fmod, which would return NaN.
            _time = duration > 0.0f ? std::fmod(_time, duration) : 0.0f;
            Emit(burstCount);
        } else {
            _playing = false;
        }
    }
}

void ParticleSystem::Update() { Advance(Time::DeltaTime()); }

}  // namespace engine
