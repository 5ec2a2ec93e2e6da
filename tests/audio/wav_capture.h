#pragma once
// Reads the WAV file that OpenAL Soft's wave backend writes, for tests that listen to the
// engine's output.

#include <optional>
#include <string>
#include <vector>

namespace velkor::test {

struct WavCapture {
    int channels = 0;
    int sampleRate = 0;
    // First channel only, scaled to -1..1.
    std::vector<float> samples;
};

// Understands 8/16/32-bit integer and 32-bit float PCM, plain or extensible. A data chunk
// whose size was never filled in is read to the end of the file.
std::optional<WavCapture> readWav(const std::string& path);

// Root mean square of each consecutive window of `seconds` length.
std::vector<float> rmsPerWindow(const WavCapture& wav, double seconds);

// The louder part's frequency estimated from zero crossings between `from` and `to` seconds.
double zeroCrossingFrequency(const WavCapture& wav, double from, double to);

// Writes ALSOFT_DRIVERS=wave and an ALSOFT_CONF file that sends the output to `wavPath`.
// Call before the first OpenAL device is opened in the process.
void captureSoundTo(const std::string& wavPath, const std::string& configPath);

}  // namespace velkor::test
