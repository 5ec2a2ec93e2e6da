#pragma once
// How the game's volume and playback speed become OpenAL gain and pitch.

namespace velkor::audio {

// The pitch range every OpenAL implementation accepts without complaint is wider than what
// the game asks for; outside it a sound would be inaudible or absurd.
inline constexpr float minPitch = 0.1f;
inline constexpr float maxPitch = 4.0f;

// Playback speed 1 is normal; the result lies in [minPitch, maxPitch]. Not-a-number gives 1.
float pitchForSpeed(float speed);

// Volume 0 is silent, 1 full; the result lies in [0, 1]. Not-a-number gives silence.
float gainForVolume(float volume);

}  // namespace velkor::audio
