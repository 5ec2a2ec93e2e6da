/*
 * Chooses a base folder from two environment values and appends a relative path, without touching
 * the disk. Reading the environment is kept apart from the choice, which depends on its arguments
 * alone.
 */
#include "core/user_folders.h"

#include <cstdlib>

namespace velkor {

namespace {

bool isAbsolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}

}  // namespace

std::optional<std::string> environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

// An unset, empty or relative variable falls through to home: "cfg" with home "/home/u", ".config"
// and "game" gives "/home/u/.config/game".
std::optional<std::filesystem::path> userFolderFrom(const std::optional<std::string>& variable,
                                                    const std::optional<std::string>& home,
                                                    const char* underHome, const std::filesystem::path& inside) {
    if (isAbsolute(variable)) {
        // `inside` must be relative, since an absolute right-hand path would replace the base.
        return std::filesystem::path(*variable) / inside;
    }
    if (isAbsolute(home)) {
        return std::filesystem::path(*home) / underHome / inside;
    }
    return std::nullopt;
}

std::optional<std::filesystem::path> userFolder(const char* variable, const char* underHome,
                                                const std::filesystem::path& inside) {
    return userFolderFrom(environmentValue(variable), environmentValue("HOME"), underHome, inside);
}

}  // namespace velkor
