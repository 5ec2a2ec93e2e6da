#include "core/user_folders.h"

#include <cstdlib>

namespace velkor {

std::optional<std::filesystem::path> userFolder(const char* variable, const char* underHome,
                                                const std::filesystem::path& inside) {
    const char* folder = std::getenv(variable);
    if (folder != nullptr && folder[0] == '/') {
        return std::filesystem::path(folder) / inside;
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::filesystem::path(home) / underHome / inside;
    }
    return std::nullopt;
}

}  // namespace velkor
