/*
 * Stands in for a sound device by writing each play request to a list and counting stops.
 */
#include "engine/headless/SilentAudioPlayer.h"

namespace engine {

void SilentAudioPlayer::Play(const AudioSource& source, const AudioClip& clip, bool loop) {
    _played.push_back(PlayRecord{source.gameObject().name(), clip.name, loop, false, source.mute()});
}

void SilentAudioPlayer::PlayOneShot(const AudioSource& source, const AudioClip& clip) {
    _played.push_back(PlayRecord{source.gameObject().name(), clip.name, false, true, source.mute()});
}

void SilentAudioPlayer::Stop(const AudioSource&) { ++_stops; }

// Leaves no trace: the muted flag in a record is read from the source when playback is requested.
void SilentAudioPlayer::SetMute(const AudioSource&, bool) {}

}  // namespace engine
