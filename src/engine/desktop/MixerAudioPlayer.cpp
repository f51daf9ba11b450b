/*
 * Plays sounds on SDL_mixer channels from chunks that are synthesised once and cached. Play
 * records which channel and chunk a source got, and Stop and SetMute act on that record only while
 * Owns confirms the channel still plays it. One-shots leave no record, so stopping or muting their
 * source later does not reach them.
 */
#include "engine/desktop/MixerAudioPlayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/Log.h"

namespace engine::desktop {

std::unique_ptr<MixerAudioPlayer> MixerAudioPlayer::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(std::string("no sound device opens, the game plays silently: ") + SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(SynthClips::RATE, AUDIO_S16SYS, 2, 1024) != 0) {
        Log::Warning(std::string("no sound device opens, the game plays silently: ") + Mix_GetError());
        // Balances the init above, as no object exists whose destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(CHANNELS);
    return std::unique_ptr<MixerAudioPlayer>(new MixerAudioPlayer());
}

MixerAudioPlayer::~MixerAudioPlayer() {
    // Playback stops first, then the chunks go while the mixer is still open, then the device and
    // its subsystem.
    Mix_HaltChannel(-1);
    for (auto& [clip, chunk] : _samples)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioPlayer::Chunk(const std::string& name) {
    const SynthClip kind = SynthClips::ForName(name);
    auto it = _samples.find(kind);
    if (it != _samples.end()) return it->second;
    const auto wav = SynthClips::Wav(SynthClips::Make(kind));
    // The chunk gets its own decoded samples, so the local wav may go out of scope; the final 1
    // closes the stream.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) Log::Warning("the sound " + name + " cannot be made: " + Mix_GetError());
    // A failure is cached as null too, so it is warned about once.
    _samples[kind] = chunk;
    return chunk;
}

void MixerAudioPlayer::Play(const AudioSource& source, const AudioClip& clip, bool loop) {
    Stop(source);
    Mix_Chunk* chunk = Chunk(clip.name);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // With every channel busy the sound is dropped.
    if (channel < 0) return;
    Mix_Volume(channel, source.mute() ? 0 : MIX_MAX_VOLUME);
    _channels[&source] = {channel, chunk};
}

void MixerAudioPlayer::PlayOneShot(const AudioSource& source, const AudioClip& clip) {
    if (source.mute()) return;
    Mix_Chunk* chunk = Chunk(clip.name);
    if (!chunk) return;
    const int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel >= 0) Mix_Volume(channel, MIX_MAX_VOLUME);
}

bool MixerAudioPlayer::Owns(const Playing& playing) const {
    // A finished channel may be playing someone else's one-shot by now.
    return Mix_Playing(playing.channel) && Mix_GetChunk(playing.channel) == playing.chunk;
}

void MixerAudioPlayer::Stop(const AudioSource& source) {
    auto it = _channels.find(&source);
    if (it == _channels.end()) return;
    if (Owns(it->second)) Mix_HaltChannel(it->second.channel);
    _channels.erase(it);
}

void MixerAudioPlayer::SetMute(const AudioSource& source, bool mute) {
    if (auto it = _channels.find(&source); it != _channels.end() && Owns(it->second))
        Mix_Volume(it->second.channel, mute ? 0 : MIX_MAX_VOLUME);
}

void MixerAudioPlayer::Forget(const AudioSource& source) { Stop(source); }

}  // namespace engine::desktop
