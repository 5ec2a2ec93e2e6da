#pragma once
// Options with two dashes (and -h). They are taken out of the argument list before the
// argument table (command_line.h) reads what is left, so that table reads as it always has.

#include "game/difficulty.h"

#include <optional>
#include <string>
#include <vector>

namespace velkor {

enum class QualityLevel { Low, Medium, High, Ultra };

struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    bool mute = false;
    int volume = 100;  // percent
    std::optional<std::string> gamepadMappings;
    int bots = 0;
    Difficulty difficulty = Difficulty::Normal;
    QualityLevel quality = QualityLevel::Ultra;
    std::optional<float> renderScale;
    std::optional<int> targetFps;
    std::optional<std::string> recordFile;
    std::optional<double> recordSeconds;
};

struct ParsedLaunchOptions {
    LaunchOptions options;
    // The arguments left for the argument table, the program path first.
    std::vector<std::string> remaining;
    // One line naming the bad option or value; the caller prints it and the usage.
    std::optional<std::string> error;
};

// Takes the options out of `args` (program path included). "--name value" and "--name=value"
// are both accepted; an argument that starts with "--" and names no option is an error.
ParsedLaunchOptions parseLaunchOptions(const std::vector<std::string>& args);

// The word the option takes for a difficulty ("normal").
const char* difficultyName(Difficulty difficulty);

// The full usage: the argument table and every option, one per line.
std::string launchUsage();

extern const char* const gameVersion;

// The options the game was started with (set once, before the window opens).
extern LaunchOptions launchOptions;

}  // namespace velkor
