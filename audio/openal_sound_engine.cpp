/*
 * Plays cached buffers either on the one-shot pool or on a tracked source that a handle can steer.
 * Each play first releases ended sounds, then fetches the buffer, then picks one of the two
 * routes. The engine holds the only lasting owner of a tracked voice, and handles merely watch it.
 * Pausing everything remembers which sources it stopped, so resuming touches just those.
 */
#include "audio/openal_sound_engine.h"

#include "audio/loopback_device.h"

#include <algorithm>

namespace velkor::audio {

namespace {

ALint stateOf(ALuint source) {
    // Starts as stopped, so a query that fails and writes nothing reads as a sound that has ended.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

}  // namespace

std::unique_ptr<OpenAlSoundEngine> OpenAlSoundEngine::create() {
    AlDevice device = openDefaultDevice();
    AlContext context = createCurrentContext(device.get());
    return adopt(std::move(device), std::move(context));
}

std::unique_ptr<OpenAlSoundEngine> OpenAlSoundEngine::createLoopback() {
    AlDevice device = openLoopbackDevice();
    AlContext context = createLoopbackContext(device.get());
    return adopt(std::move(device), std::move(context));
}

std::unique_ptr<OpenAlSoundEngine> OpenAlSoundEngine::adopt(AlDevice device, AlContext context) {
    // Only the context is checked. On this path the device, if one was opened, closes as the
    // parameter goes out of scope.
    if (!context) {
        return nullptr;
    }
    return std::unique_ptr<OpenAlSoundEngine>(new OpenAlSoundEngine(std::move(device), std::move(context)));
}

OpenAlSoundEngine::OpenAlSoundEngine(AlDevice device, AlContext context)
    : device_(std::move(device)), context_(std::move(context)) {}

Sound* OpenAlSoundEngine::play2D(const std::string& file, bool looped, bool startPaused, bool track,
                                 bool /*enableSoundEffects*/) {
    // Done before a source is taken, so ended voices no longer count against trackedCapacity.
    reclaimFinished();
    const ALuint buffer = buffers_.bufferFor(file);
    if (!track) {
        playOneShot(buffer, looped, startPaused);
        return nullptr;
    }
    return new OpenAlSound(startTracked(buffer, looped, startPaused));
}

void OpenAlSoundEngine::reclaimFinished() {
    oneShots_.reclaimFinished();
    // Erasing the voice expires its handle. Paused sources and ones not yet started are not
    // stopped, so they stay.
    std::erase_if(tracked_, [](const auto& voice) { return isStopped(voice->source); });
}

void OpenAlSoundEngine::playOneShot(ALuint buffer, bool looped, bool startPaused) {
    // Without a handle nobody could ever start a paused sound.
    if (buffer == 0 || startPaused) {
        return;
    }
    // A loop without a handle plays for the engine's lifetime, outside the one-shot pool
    // where a newer sound would cut it off.
    if (looped) {
        // The returned weak pointer can be dropped because tracked_ keeps the voice; the loop does
        // take one of the 64 tracked places.
        startTracked(buffer, looped, startPaused);
        return;
    }
    oneShots_.play(buffer);
}

std::weak_ptr<TrackedVoice> OpenAlSoundEngine::startTracked(ALuint buffer, bool looped, bool startPaused) {
    // The empty result becomes a silent handle in play2D, so a tracked play still returns an
    // object.
    if (buffer == 0 || tracked_.size() >= trackedCapacity) {
        return {};
    }
    AlSource source = genAlSource();
    if (!source) {
        return {};
    }
    alSourcei(source.get(), AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(source.get(), AL_LOOPING, looped ? AL_TRUE : AL_FALSE);
    // A source that starts paused stays "initial" (not stopped) until its handle unpauses it.
    if (!startPaused) {
        alSourcePlay(source.get());
    }
    auto voice = std::make_shared<TrackedVoice>(TrackedVoice{std::move(source), looped});
    tracked_.push_back(voice);
    return voice;
}

void OpenAlSoundEngine::setMasterVolume(float gain) {
    // The listener's gain scales the whole context, so it also covers sounds started later.
    alListenerf(AL_GAIN, std::clamp(gain, 0.0f, 1.0f));
}

void OpenAlSoundEngine::setAllPaused(bool paused) {
    if (!paused) {
        for (const ALuint source : held_) {
            // A held source may have been released meanwhile (a dropped handle): skip it.
            if (alIsSource(source) == AL_TRUE && stateOf(source) == AL_PAUSED) {
                alSourcePlay(source);
            }
        }
        held_.clear();
        return;
    }
    std::vector<ALuint> playing = oneShots_.sourceNames();
    for (const auto& voice : tracked_) {
        playing.push_back(voice->source.get());
    }
    for (const ALuint source : playing) {
        // Sounds the game paused itself are not recorded, so resuming leaves them paused. A second
        // hold adds only sources started since the first, as those already held are no longer
        // playing.
        if (stateOf(source) == AL_PLAYING) {
            alSourcePause(source);
            held_.push_back(source);
        }
    }
}

SoundEngine* createSoundEngine() {
    // Ownership passes to the caller, who ends it with drop().
    return OpenAlSoundEngine::create().release();
}

}  // namespace velkor::audio
