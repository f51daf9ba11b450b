#pragma once
// Sound through SDL's own audio device and the software mixer, for builds without SDL2_mixer (the
// browser). One voice per playing source, one-shots on voices of their own, clips synthesised on
// first use from their names, as the desktop's mixer player does.
#include <cstdint>
#include <map>
#include <memory>

#include "engine/Audio.h"
#include "engine/desktop/SynthClips.h"
#include "engine/web/SoftMixer.h"

namespace engine::web {

class SdlAudioPlayer : public AudioPlayer {
public:
    // None (after one warning) when no sound device opens: the caller keeps the silent player.
    static std::unique_ptr<SdlAudioPlayer> Open();
    ~SdlAudioPlayer() override;

    void Play(const AudioSource& source, const AudioClip& clip, bool loop) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip) override;
    void Stop(const AudioSource& source) override;
    void SetMute(const AudioSource& source, bool mute) override;
    void Forget(const AudioSource& source) override;

    // Voices that sound now, for checks.
    int Playing();

private:
    SdlAudioPlayer() = default;
    SoftMixer::Samples Samples(const std::string& name);
    static void Callback(void* self, std::uint8_t* stream, int bytes);

    std::uint32_t _device = 0;
    SoftMixer _mixer;
    std::map<desktop::SynthClip, SoftMixer::Samples> _samples;
    std::map<const AudioSource*, int> _voices;
};

}  // namespace engine::web
