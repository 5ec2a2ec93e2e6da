#pragma once
// The player's settings file, $XDG_CONFIG_HOME/velkor/settings.ini (~/.config/velkor/ when
// the variable is unset): read before the command line, written by --save-settings.

#include "app/settings_text.h"

#include <filesystem>
#include <optional>
#include <string>

namespace velkor {

// None when neither $XDG_CONFIG_HOME nor $HOME is set.
std::optional<std::filesystem::path> settingsPath();

// The file's settings. A missing file gives the defaults silently; a file that cannot be read
// gives the defaults and one warning naming it.
SettingsRead loadSettings(const std::filesystem::path& path);

// Writes the file whole: into a file beside it, then renamed over it, so a crash or a full
// disk leaves the old file. Why it failed, or nothing.
std::optional<std::string> saveSettings(const std::filesystem::path& path, const Settings& settings);

}  // namespace velkor
