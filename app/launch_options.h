#pragma once
// Options with two dashes (and -h). They are taken out of the argument list before the
// argument table (command_line.h) reads what is left, so that table reads as it always has.

#include "game/difficulty.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace velkor {

// `Auto` picks a level for the renderer once the window is open (see app/quality_presets.h).
enum class QualityLevel { Low, Medium, High, Ultra, Auto };

struct LaunchOptions {
    bool help = false;
    bool version = false;
    bool fullscreen = false;
    bool mute = false;
    int volume = 100;  // percent
    std::optional<std::string> gamepadMappings;
    int bots = 0;
    Difficulty difficulty = Difficulty::Normal;
    QualityLevel quality = QualityLevel::Auto;
    std::optional<float> renderScale;
    std::optional<int> targetFps;
    std::optional<std::string> recordFile;
    std::optional<double> recordSeconds;
    bool saveSettings = false;
};

struct ParsedLaunchOptions {
    LaunchOptions options;
    // The arguments left for the argument table, the program path first.
    std::vector<std::string> remaining;
    // One line naming the bad option or value; the caller prints it and the usage.
    std::optional<std::string> error;
};

// Takes the options out of `args` (program path included) and sets them over `start` (the
// settings file's). "--name value" and "--name=value" are both accepted; an argument that
// starts with "--" and names no option is an error.
ParsedLaunchOptions parseLaunchOptions(const std::vector<std::string>& args, const LaunchOptions& start = {});

// Sets one option the settings file keeps, named as its option without the dashes, a switch
// with true or false. Why it is not set when it is not ("unknown key 'foo'",
// "volume = 101: expected a whole number from 0 to 100").
std::optional<std::string> applySetting(LaunchOptions& options, const std::string& key, const std::string& value);

// "key = value" lines, one for each option the settings file keeps that has a value.
std::string settingsLines(const LaunchOptions& options);

// Makes every file the options name (FILE in the usage) absolute, read from `startFolder`: the
// game works in its data folder, not where the player started it.
void resolveFileOptions(LaunchOptions& options, const std::filesystem::path& startFolder);

// The word the option takes for a difficulty ("normal").
const char* difficultyName(Difficulty difficulty);

// The full usage: the argument table and every option, one per line.
std::string launchUsage();

extern const char* const gameVersion;

// The options the game was started with (set once, before the window opens).
extern LaunchOptions launchOptions;

}  // namespace velkor
