#pragma once
// Sound through SDL2_mixer: one channel per playing source, one-shots on free channels, clips
// synthesised on first use from their names.
#include <map>
#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/desktop/SynthClips.h"

struct Mix_Chunk;

namespace engine::desktop {

class MixerAudioPlayer : public AudioPlayer {
public:
    static constexpr int CHANNELS = 24;

    // None (after one warning) when no sound device opens: the caller keeps the silent player.
    static std::unique_ptr<MixerAudioPlayer> Open();
    ~MixerAudioPlayer() override;

    void Play(const AudioSource& source, const AudioClip& clip, bool loop) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip) override;
    void Stop(const AudioSource& source) override;
    void SetMute(const AudioSource& source, bool mute) override;
    void Forget(const AudioSource& source) override;

private:
    MixerAudioPlayer() = default;
    Mix_Chunk* Chunk(const std::string& name);

    struct Playing {
        int channel = -1;
        Mix_Chunk* chunk = nullptr;
    };
    bool Owns(const Playing& playing) const;

    std::map<SynthClip, Mix_Chunk*> _samples;
    std::map<const AudioSource*, Playing> _channels;
};

}  // namespace engine::desktop
