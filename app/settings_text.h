#pragma once
// The settings file's text: "key = value" lines, '#' lines are comments. Each key is a
// command-line option without its dashes, read by that option's own rule, so a file takes
// exactly the values the command line takes; a switch is written true or false. The text
// never stops the game: a line it cannot take is left out and told in one warning line.

#include "app/launch_options.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velkor {

// A settings file is a few hundred bytes; these limits only catch a wrong file.
constexpr std::size_t maxSettingsFileBytes = std::size_t{64} << 10;
constexpr std::size_t maxSettingsLineBytes = 1024;
constexpr std::size_t maxPlayerNameBytes = 32;

struct Settings {
    LaunchOptions options;
    // The name shown to other players online; kept in the file, nothing uses it yet.
    std::optional<std::string> playerName;
};

struct SettingsRead {
    Settings settings;
    // "WARNING: <path>: ..." naming the first line left out and how many more there are, or
    // why the whole text is not used; nothing when every line reads.
    std::optional<std::string> warning;
    // Whether there was a file (read or not).
    bool found = false;
};

SettingsRead readSettingsText(std::string_view text, const std::string& path);

// The whole file for these settings, every key that has a value.
std::string settingsText(const Settings& settings);

}  // namespace velkor
