#pragma once
// The player's master volume: set from --volume and --mute at start-up, changed with the
// - / = / + and M keys, applied to the sound engine and printed on the console.

namespace velkor {

// Applies the start-up volume to the sound engine (silently).
void applyStartVolume(int percent, bool muted);

// `steps` tens of percent up (positive) or down, then the line with the new volume.
void changeVolume(int steps);
void toggleMute();

}  // namespace velkor
