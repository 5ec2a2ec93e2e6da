/*
 * Measures files and hashes their whole contents in memory; a file system error gives 0 or no key.
 */
#include "scene/file_content.h"

#include <xxhash.h>

#include <filesystem>
#include <fstream>

namespace velkor {

std::uint64_t fileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

std::optional<FileContentKey> fileContentKey(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (!file || error) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    // A file that shrank after it was measured fails here and gets no key; an empty one reads zero
    // bytes and still gets one.
    if (!file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        return std::nullopt;
    }
    return FileContentKey{XXH3_64bits(bytes.data(), bytes.size()), bytes.size()};
}

}  // namespace velkor
