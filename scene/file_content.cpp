#include "scene/file_content.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace velkor {

std::optional<FileContentKey> fileContentKey(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return std::nullopt;
    }
    return FileContentKey{std::hash<std::string>{}(bytes), bytes.size()};
}

}  // namespace velkor
