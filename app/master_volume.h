#pragma once
// The master volume the player sets with --volume, --mute and the - / = / + / M keys.

#include <string>

namespace velkor {

struct MasterVolume {
    int percent = 100;  // 0 to 100
    bool muted = false;
};

constexpr int volumeStep = 10;

// Moves by `steps` tens of percent (negative: down), onto the next multiple of ten in that
// direction, kept within 0-100. Changing the volume also ends a mute.
MasterVolume steppedVolume(MasterVolume volume, int steps);
MasterVolume toggledMute(MasterVolume volume);

// The listener gain the sound engine plays at: 0 when muted, else the percentage as 0-1.
float gainOf(MasterVolume volume);

// "Volume: 70%" or "Volume: muted".
std::string volumeLine(MasterVolume volume);

}  // namespace velkor
