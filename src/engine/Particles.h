#pragma once
// A particle effect stand-in: it plays, stops and counts. Play emits a burst; a looping effect keeps
// emitting at its rate; a one-shot effect stops by itself after its duration; particles live their lifetime.
#include <vector>

#include <glm/glm.hpp>

#include "engine/Scene.h"

namespace engine {

class ParticleSystem : public Cloneable<ParticleSystem, Behaviour> {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& other);

    float duration = 1.0f;
    bool loop = false;
    int burstCount = 10;
    float emissionRate = 0.0f;  // particles per second while playing
    float startLifetime = 1.0f;
    // The look: without colours, grey puffs rising slowly (smoke, dust); with them, small chips of these
    // colours in turn, thrown up and out at startSpeed and falling back with gravity (confetti, coins).
    std::vector<glm::vec4> colors;
    float startSpeed = 0.0f;
    float gravity = 0.0f;

    void Play();
    // Stops emitting; with clear the living particles vanish at once.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); _emitCarry = 0.0f; }
    void Emit(int count);
    bool isPlaying() const { return _playing; }
    bool IsAlive() const { return _playing || !_particles.empty(); }
    int particleCount() const { return static_cast<int>(_particles.size()); }
    // How often Play was called; views are checked against it.
    int PlayCount() const { return _playCount; }
    float Time() const { return _time; }
    // Seconds each living particle has lived, oldest first.
    const std::vector<float>& Ages() const { return _particles; }

    void Advance(float deltaTime);

protected:
    void Awake() override { ReceiveFrameCallbacks(true); }
    void Update() override;

private:
    std::vector<float> _particles;  // age of each particle
    bool _playing = false;
    float _time = 0.0f;
    float _emitCarry = 0.0f;
    int _playCount = 0;
};

}  // namespace engine
