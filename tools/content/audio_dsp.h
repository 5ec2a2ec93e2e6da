#pragma once

#include <cstdint>
#include <vector>

namespace velkor::content {

inline constexpr int sampleRate = 44100;

// Mono samples in -1..1 at sampleRate.
using Signal = std::vector<float>;

Signal silence(float seconds);
int sampleAt(float seconds);

// Deterministic white noise in -1..1.
Signal whiteNoise(float seconds, uint32_t seed);

// A sine whose frequency glides exponentially from `from` to `to` Hz over the signal.
Signal sineSweep(float seconds, float from, float to);

// Multiplies by exp(-t / timeConstant) after `attack` seconds of linear rise.
void decay(Signal& signal, float timeConstant, float attack = 0.0f);

// Adds `source` times gain into `target` starting at `at` seconds (growing it if needed).
void mixInto(Signal& target, const Signal& source, float at, float gain);

// Two-pole (biquad) filters with cutoff or centre in Hz and quality q.
void lowPass(Signal& signal, float cutoff, float q = 0.707f);
void highPass(Signal& signal, float cutoff, float q = 0.707f);
void bandPass(Signal& signal, float centre, float q);
// Low-pass whose cutoff glides exponentially from `from` to `to` Hz over the signal.
void sweepingLowPass(Signal& signal, float from, float to);

// Filters as if the signal repeated forever, so that a loop stays seamless.
void circularLowPass(Signal& signal, float cutoff);

// Schroeder reverberation: four combs and two all-passes, mixed in at `wet`.
void reverb(Signal& signal, float roomSeconds, float wet);

void softClip(Signal& signal, float drive);
void normalise(Signal& signal, float peak);
void fadeOut(Signal& signal, float seconds);
// Cuts leading and trailing samples quieter than threshold.
void trimSilence(Signal& signal, float threshold);

// Linear-phase resampling by windowed-sinc interpolation.
Signal resample(const Signal& signal, int fromRate, int toRate);

}  // namespace velkor::content
