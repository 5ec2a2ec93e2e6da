#pragma once
// OpenAL Soft's loopback device: a device without an output that mixes only when asked, into a
// buffer of ours. The recorder uses it to take exactly one frame's worth of sound per frame.

#include "audio/al_handle.h"

#include <cstdint>
#include <span>

namespace velkor::audio {

// 16-bit signed stereo, interleaved.
constexpr int loopbackSampleRate = 48000;
constexpr int loopbackChannels = 2;

// Empty when the library has no loopback support or refuses the format.
AlDevice openLoopbackDevice();

// A context on a loopback device, made current, with the format above; empty on failure.
AlContext createLoopbackContext(ALCdevice* device);

// Mixes the next samples.size() / loopbackChannels sample frames of every playing source.
void renderLoopbackSamples(ALCdevice* device, std::span<std::int16_t> samples);

}  // namespace velkor::audio
