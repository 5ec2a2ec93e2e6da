#pragma once
// The per-user folders Linux desktops agree on: $XDG_CONFIG_HOME, $XDG_CACHE_HOME, ...

#include <filesystem>
#include <optional>

namespace velkor {

// `inside` in the folder the variable names, or in `underHome` in $HOME when it is unset; only
// absolute paths count, as the desktop rules ask. None when neither is set.
std::optional<std::filesystem::path> userFolder(const char* variable, const char* underHome,
                                                const std::filesystem::path& inside);

}  // namespace velkor
