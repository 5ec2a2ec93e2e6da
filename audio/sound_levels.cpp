/*
 * std::clamp passes not-a-number through, so it is replaced first; otherwise speed 9 gives pitch 4
 * and volume -1 gives gain 0.
 */
#include "audio/sound_levels.h"

#include <algorithm>
#include <cmath>

namespace velkor::audio {

float pitchForSpeed(float speed) {
    if (std::isnan(speed)) {
        return 1.0f;
    }
    return std::clamp(speed, minPitch, maxPitch);
}

float gainForVolume(float volume) {
    if (std::isnan(volume)) {
        return 0.0f;
    }
    return std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace velkor::audio
