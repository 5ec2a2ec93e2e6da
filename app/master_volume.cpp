/*
 * Steps, mutes and words the master volume as plain values: each function takes a MasterVolume by
 * value and hands back a result, so the caller has to store it.
 */
#include "app/master_volume.h"

#include <algorithm>

namespace velkor {

MasterVolume steppedVolume(MasterVolume volume, int steps) {
    if (steps == 0) {
        return volume;
    }
    // Onto the grid first (35 goes down to 30 or up to 40), then the remaining steps.
    const int below = volume.percent / volumeStep * volumeStep;
    int percent = 0;
    if (steps < 0) {
        // The step onto the grid counts as the first one: 35 with -2 goes to 30, then 20, while 40
        // with -1 goes straight to 30.
        percent = (below == volume.percent ? below - volumeStep : below) + (steps + 1) * volumeStep;
    } else {
        percent = below + steps * volumeStep;
    }
    return {std::clamp(percent, 0, 100), false};
}

MasterVolume toggledMute(MasterVolume volume) {
    volume.muted = !volume.muted;
    return volume;
}

float gainOf(MasterVolume volume) {
    return volume.muted ? 0.0f : static_cast<float>(std::clamp(volume.percent, 0, 100)) / 100.0f;
}

std::string volumeLine(MasterVolume volume) {
    return volume.muted ? "Volume: muted" : "Volume: " + std::to_string(volume.percent) + "%";
}

}  // namespace velkor
