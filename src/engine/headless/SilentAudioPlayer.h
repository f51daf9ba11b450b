#pragma once
// The player without a sound device: plays nothing and keeps a record of every request, for tests.
#include <string>
#include <vector>

#include "engine/Audio.h"

namespace engine {

struct PlayRecord {
    std::string source;  // the source's object name
    std::string clip;
    bool loop = false;
    bool oneShot = false;
    bool muted = false;  // whether the source was muted when asked
};

class SilentAudioPlayer : public AudioPlayer {
public:
    void Play(const AudioSource& source, const AudioClip& clip, bool loop) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip) override;
    void Stop(const AudioSource& source) override;
    void SetMute(const AudioSource& source, bool mute) override;

    const std::vector<PlayRecord>& Played() const { return _played; }
    int StopCount() const { return _stops; }
    void Clear() {
        _played.clear();
        _stops = 0;
    }

private:
    std::vector<PlayRecord> _played;
    int _stops = 0;
};

}  // namespace engine
