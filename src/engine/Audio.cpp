/*
 * Keeps one current player, a silent one from the first use, and passes each source's play, stop
 * and mute calls to it. A source holds its own mute and playing flags, so they can be read without
 * asking the player.
 */
#include "engine/Audio.h"

#include "engine/headless/SilentAudioPlayer.h"

namespace engine {
namespace {
std::unique_ptr<AudioPlayer>& Current() {
    static std::unique_ptr<AudioPlayer> player = std::make_unique<SilentAudioPlayer>();
    return player;
}
}  // namespace

AudioPlayer& Audio::Player() { return *Current(); }

void Audio::SetPlayer(std::unique_ptr<AudioPlayer> player) {
    // A null player installs a silent one, so Player() still has something to return.
    Current() = player ? std::move(player) : std::make_unique<SilentAudioPlayer>();
}

void Audio::Reset() { Current() = std::make_unique<SilentAudioPlayer>(); }

// A copy starts stopped: the player was never asked to play it.
AudioSource::AudioSource(const AudioSource& other)
    : Cloneable(other), clip(other.clip), loop(other.loop), time(other.time), _mute(other._mute), _playing(false) {}

AudioSource::~AudioSource() { Audio::Player().Forget(*this); }

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    Audio::Player().SetMute(*this, mute);
}

void AudioSource::Play() {
    if (!clip) return;
    _playing = true;
    Audio::Player().Play(*this, *clip, loop);
}

void AudioSource::Stop() {
    _playing = false;
    Audio::Player().Stop(*this);
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot) {
    if (oneShot) Audio::Player().PlayOneShot(*this, *oneShot);
}

}  // namespace engine
