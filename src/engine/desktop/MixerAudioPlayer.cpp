#include "engine/desktop/MixerAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"

namespace engine::desktop {

std::unique_ptr<MixerAudioPlayer> MixerAudioPlayer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(SynthClips::RATE, AUDIO_S16SYS, 1, 1024) != 0) {
        Log::Warning(std::string("no sound device opens, the game plays silently: ") + Mix_GetError());
        return nullptr;
    }
    Mix_AllocateChannels(CHANNELS);
    return std::unique_ptr<MixerAudioPlayer>(new MixerAudioPlayer());
}

MixerAudioPlayer::~MixerAudioPlayer() {
    Mix_HaltChannel(-1);
    for (auto& [clip, sample] : _samples) Mix_FreeChunk(sample.chunk);
    Mix_CloseAudio();
}

Mix_Chunk* MixerAudioPlayer::Chunk(const std::string& name) {
    const SynthClip kind = SynthClips::ForName(name);
    auto& sample = _samples[kind];
    if (!sample.chunk) {
        sample.pcm = SynthClips::Make(kind);
        sample.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(sample.pcm.data()),
                                         static_cast<Uint32>(sample.pcm.size() * sizeof(std::int16_t)));
    }
    return sample.chunk;
}

void MixerAudioPlayer::Play(const AudioSource& source, const AudioClip& clip, bool loop) {
    Stop(source);
    Mix_Chunk* chunk = Chunk(clip.name);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) return;
    Mix_Volume(channel, source.mute() ? 0 : MIX_MAX_VOLUME);
    _channels[&source] = channel;
}

void MixerAudioPlayer::PlayOneShot(const AudioSource& source, const AudioClip& clip) {
    if (source.mute()) return;
    Mix_Chunk* chunk = Chunk(clip.name);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MIX_MAX_VOLUME);
}

void MixerAudioPlayer::Stop(const AudioSource& source) {
    auto it = _channels.find(&source);
    if (it == _channels.end()) return;
    Mix_HaltChannel(it->second);
    _channels.erase(it);
}

void MixerAudioPlayer::SetMute(const AudioSource& source, bool mute) {
    if (auto it = _channels.find(&source); it != _channels.end()) Mix_Volume(it->second, mute ? 0 : MIX_MAX_VOLUME);
}

void MixerAudioPlayer::Forget(const AudioSource& source) { Stop(source); }

}  // namespace engine::desktop
