#pragma once

#include "audio_dsp.h"

#include <filesystem>
#include <string>
#include <vector>

namespace velkor::content {

// The engine loop: exactly two seconds whose end runs on into its start.
Signal engineLoop();
Signal cannonShot();
Signal explosion();
Signal metalCrash();
Signal quack();

// File names of the spoken lines (kill streaks and kinds) and what they say.
struct SpokenLine {
    std::string file;
    std::string text;
    bool announcer;  // the deep, echoing voice of the kill streaks
};
const std::vector<SpokenLine>& spokenLines();

// The spoken line as it is written (the duck's line ends with two quacks).
Signal spokenLine(const SpokenLine& line);

// Writes engine, shoot, explosion and crash.
void writeEffectSounds(const std::filesystem::path& folder);
void writeSpokenLine(const std::filesystem::path& folder, const SpokenLine& line);

}  // namespace velkor::content
