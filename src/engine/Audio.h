#pragma once
// Audio clips and sources, played through the backend's player. Headless (and wherever no sound device
// opens) the player is silent and records what it was asked to play.
#include <memory>
#include <string>

#include "engine/Scene.h"

namespace engine {

// A clip by name; the desktop backend maps names to sample data.
struct AudioClip {
    std::string name;
    float length = 0.0f;
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

class AudioSource;

// What a backend implements.
class AudioPlayer {
public:
    virtual ~AudioPlayer() = default;
    // Starts the source's own clip from its time; loops when asked.
    virtual void Play(const AudioSource& source, const AudioClip& clip, bool loop) = 0;
    // One more copy of clip on the source, overlapping whatever it plays.
    virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    // A muted source keeps playing, unheard.
    virtual void SetMute(const AudioSource& source, bool mute) = 0;
    // The source is going away.
    virtual void Forget(const AudioSource& /*source*/) {}
};

class Audio {
public:
    static AudioPlayer& Player();
    static void SetPlayer(std::unique_ptr<AudioPlayer> player);
    // Back to a fresh silent player.
    static void Reset();
};

class AudioSource : public Cloneable<AudioSource> {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    AudioClipPtr clip;
    bool loop = false;
    float time = 0.0f;

    bool mute() const { return _mute; }
    void SetMute(bool mute);
    bool isPlaying() const { return _playing; }
    void Play();
    void Stop();
    void PlayOneShot(const AudioClipPtr& oneShot);

private:
    bool _mute = false;
    bool _playing = false;
};

}  // namespace engine
