#pragma once
// The sound engine of a machine without a sound device: every play is accepted and nothing is
// heard, so the game runs the same with and without sound.

#include "audio/sound_engine.h"

#include <iosfwd>

namespace velkor::audio {

// A handle that does nothing; the engine hands one out for every tracked play.
class SilentSound : public Sound {
public:
    void setVolume(float) override {}
    void setPlaybackSpeed(float) override {}
    void setIsPaused(bool) override {}
    void drop() override { delete this; }
};

class SilentSoundEngine : public SoundEngine {
public:
    Sound* play2D(const std::string& file, bool looped = false, bool startPaused = false, bool track = false,
                  bool enableSoundEffects = false) override;
    void drop() override { delete this; }
};

// The line printed when no output device opens.
extern const char* const noSoundDeviceWarning;

// The default output device's engine; when no device opens, one warning line on `warnings`
// and a silent engine instead. Never null.
SoundEngine* createSoundEngineOrSilent(std::ostream& warnings);

}  // namespace velkor::audio
