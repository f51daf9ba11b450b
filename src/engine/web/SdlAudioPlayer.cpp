/*
 * Plays clips by handing voices to a software mixer that SDL's device callback drains. Play, Stop
 * and SetMute find a source's voice id in a map the callback never touches, then change the mixer
 * under the device lock, since the callback reads and erases the same voices. One-shots leave no
 * id behind, so they run to their end.
 */
#include "engine/web/SdlAudioPlayer.h"

#include <SDL.h>

#include "engine/Log.h"

namespace engine::web {
namespace {

// Holds the device's callback off while the mixer changes.
struct Locked {
    SDL_AudioDeviceID device;
    explicit Locked(SDL_AudioDeviceID d) : device(d) { SDL_LockAudioDevice(device); }
    ~Locked() { SDL_UnlockAudioDevice(device); }
};

}  // namespace

std::unique_ptr<SdlAudioPlayer> SdlAudioPlayer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no sound device opens, the game plays silently: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlAudioPlayer> player(new SdlAudioPlayer());
    SDL_AudioSpec want{};
    want.freq = desktop::SynthClips::RATE;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 2048;
    want.callback = &SdlAudioPlayer::Callback;
    // The callback gets this raw address, so the object must stay in place while the device is
    // open; moving the unique_ptr does not move it.
    want.userdata = player.get();
    // No changes allowed: SDL converts the mixer's mono 44.1 kHz to whatever the device plays.
    SDL_AudioSpec have{};
    player->_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (player->_device == 0) {
        Log::Warning(std::string("no sound device opens, the game plays silently: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // SDL opens a device paused; the callback starts pulling samples only from here.
    SDL_PauseAudioDevice(player->_device, 0);
    return player;
}

SdlAudioPlayer::~SdlAudioPlayer() {
    // Closing the device ends the callbacks before the mixer they read is destroyed with the other
    // members.
    SDL_CloseAudioDevice(_device);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioPlayer::Callback(void* self, std::uint8_t* stream, int bytes) {
    // SDL counts bytes and the mixer counts mono 16-bit samples: 4096 bytes are 2048 samples.
    static_cast<SdlAudioPlayer*>(self)->_mixer.Mix(reinterpret_cast<std::int16_t*>(stream),
                                                   bytes / static_cast<int>(sizeof(std::int16_t)));
}

SoftMixer::Samples SdlAudioPlayer::Samples(const std::string& name) {
    const desktop::SynthClip kind = desktop::SynthClips::ForName(name);
    auto& samples = _samples[kind];
    if (!samples) samples = std::make_shared<const std::vector<std::int16_t>>(desktop::SynthClips::Make(kind));
    return samples;
}

void SdlAudioPlayer::Play(const AudioSource& source, const AudioClip& clip, bool loop) {
    // Fetched before locking, so synthesising a clip on first use does not hold up the callback.
    auto samples = Samples(clip.name);
    Locked lock(_device);
    if (auto it = _voices.find(&source); it != _voices.end()) _mixer.Stop(it->second);
    _voices.erase(&source);
    // A muted source still gets a voice, at gain 0, so SetMute can bring it in midway. Start
    // returns 0 when it refuses, and then no entry is kept.
    if (const int voice = _mixer.Start(std::move(samples), loop, source.mute() ? 0.0f : 1.0f)) _voices[&source] = voice;
}

void SdlAudioPlayer::PlayOneShot(const AudioSource& source, const AudioClip& clip) {
    if (source.mute()) return;
    auto samples = Samples(clip.name);
    Locked lock(_device);
    _mixer.Start(std::move(samples), false, 1.0f);
}

void SdlAudioPlayer::Stop(const AudioSource& source) {
    // The entry can outlive a clip that ran out; its id then matches no voice and stopping it
    // changes nothing.
    auto it = _voices.find(&source);
    if (it == _voices.end()) return;
    Locked lock(_device);
    _mixer.Stop(it->second);
    _voices.erase(it);
}

void SdlAudioPlayer::SetMute(const AudioSource& source, bool mute) {
    auto it = _voices.find(&source);
    if (it == _voices.end()) return;
    Locked lock(_device);
    _mixer.SetGain(it->second, mute ? 0.0f : 1.0f);
}

void SdlAudioPlayer::Forget(const AudioSource& source) { Stop(source); }

int SdlAudioPlayer::Playing() {
    Locked lock(_device);
    return _mixer.Playing();
}

}  // namespace engine::web
