#pragma once
// Writes small OGG Vorbis files with a sine tone, for tests of the sound engine.

#include <string>

namespace velkor::test {

struct Tone {
    double seconds = 0.3;
    double frequency = 440.0;
    double amplitude = 0.5;
    int channels = 1;
    int sampleRate = 44100;
};

// Returns false when the file cannot be written.
bool writeToneOgg(const std::string& path, const Tone& tone);

}  // namespace velkor::test
