/*
 * Stands in for the real engine when no device opens, after printing one warning. Tracked plays
 * still get a handle, which the caller must drop, so game code needs no null checks.
 */
#include "audio/silent_sound_engine.h"

#include <ostream>

namespace velkor::audio {

const char* const noSoundDeviceWarning =
    "WARNING: No sound device could be opened, the game plays without sound. "
    "ALSOFT_DRIVERS picks OpenAL Soft's output (e.g. ALSOFT_DRIVERS=pulse, alsa or null).";

Sound* SilentSoundEngine::play2D(const std::string&, bool, bool, bool track, bool) {
    return track ? new SilentSound() : nullptr;
}

SoundEngine* createSoundEngineOrSilent(std::ostream& warnings) {
    if (SoundEngine* engine = createSoundEngine()) {
        return engine;
    }
    warnings << noSoundDeviceWarning << std::endl;
    return new SilentSoundEngine();
}

}  // namespace velkor::audio
