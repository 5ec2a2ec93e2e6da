/*
 * Each call locks the weak pointer first, which keeps the voice alive for the call and turns it
 * into nothing once the engine has let go.
 */
#include "audio/tracked_sound.h"

#include "audio/sound_levels.h"

namespace velkor::audio {

void OpenAlSound::setVolume(float volume) {
    if (const auto voice = voice_.lock()) {
        alSourcef(voice->source.get(), AL_GAIN, gainForVolume(volume));
    }
}

void OpenAlSound::setPlaybackSpeed(float speed) {
    if (const auto voice = voice_.lock()) {
        alSourcef(voice->source.get(), AL_PITCH, pitchForSpeed(speed));
    }
}

void OpenAlSound::setIsPaused(bool paused) {
    const auto voice = voice_.lock();
    // A sound that has ended stays ended.
    if (!voice || isStopped(voice->source)) {
        return;
    }
    if (paused) {
        alSourcePause(voice->source.get());
    } else if (!isPlaying(voice->source)) {
        // Reached only when not playing, since playing a source again would restart it from the
        // beginning.
        alSourcePlay(voice->source.get());
    }
}

void OpenAlSound::drop() {
    if (const auto voice = voice_.lock()) {
        // Stopping lets the engine's next reclaim free the source.
        if (voice->looped || !isPlaying(voice->source)) {
            alSourceStop(voice->source.get());
        }
    }
    delete this;
}

}  // namespace velkor::audio
