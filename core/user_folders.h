#pragma once
// The per-user folders Linux desktops agree on: $XDG_CONFIG_HOME, $XDG_CACHE_HOME, ...

#include <filesystem>
#include <optional>
#include <string>

namespace velkor {

// `inside` in the folder the variable names, or in `underHome` in $HOME when it is unset; only
// absolute paths count, as the desktop rules ask. None when neither is set.
std::optional<std::filesystem::path> userFolder(const char* variable, const char* underHome,
                                                const std::filesystem::path& inside);

// The same choice from the two values given: the variable's and $HOME's.
std::optional<std::filesystem::path> userFolderFrom(const std::optional<std::string>& variable,
                                                    const std::optional<std::string>& home,
                                                    const char* underHome, const std::filesystem::path& inside);

// An environment variable's value; none when it is unset.
std::optional<std::string> environmentValue(const char* name);

}  // namespace velkor
