#pragma once

#include "audio_dsp.h"

#include <string>

namespace velkor::content {

struct Voice {
    std::string name = "en-us+m3";  // espeak-ng voice and variant
    int wordsPerMinute = 150;
    int pitch = 40;  // 0..99
};

// The text spoken by espeak-ng (Debian package espeak-ng), resampled to sampleRate. The
// program runs with a fixed argument vector, never through a shell. Throws when it cannot
// be run or fails.
Signal speak(const std::string& text, const Voice& voice);

}  // namespace velkor::content
