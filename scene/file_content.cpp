#include "scene/file_content.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace velkor {

std::uint64_t fileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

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
