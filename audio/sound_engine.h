#pragma once
// The game's sound engine: two-dimensional playback of OGG Vorbis files.
// Called from the main thread only; mixing happens on the audio library's own thread.

#include <string>

namespace velkor::audio {

// A handle to one playing (or paused) sound, returned by tracked plays.
class Sound {
public:
    virtual ~Sound() = default;
    // 0 silent to 1 full.
    virtual void setVolume(float volume) = 0;
    // 1 is normal speed; higher plays faster and higher.
    virtual void setPlaybackSpeed(float speed) = 0;
    virtual void setIsPaused(bool paused) = 0;
    // Releases the handle; a sound still playing finishes on its own and is then freed.
    virtual void drop() = 0;
};

class SoundEngine {
public:
    virtual ~SoundEngine() = default;
    // Plays a file. Returns a handle only when `track` is true (never null then: a file
    // that cannot be played gives a silent handle); one-shot plays return nullptr.
    virtual Sound* play2D(const std::string& file, bool looped = false, bool startPaused = false,
                          bool track = false, bool enableSoundEffects = false) = 0;
    // Releases the engine and every sound it owns.
    virtual void drop() = 0;
    // The player's master volume over everything the engine plays: 0 silent to 1 full.
    virtual void setMasterVolume(float /*gain*/) {}
    // Holds every playing sound where it is (true), or lets the held ones go on (false);
    // sounds started while held play as usual.
    virtual void setAllPaused(bool /*paused*/) {}
};

// Opens the default output device. Returns nullptr when no device can be opened.
SoundEngine* createSoundEngine();

}  // namespace velkor::audio
