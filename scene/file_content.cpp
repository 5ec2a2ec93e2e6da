#include "scene/file_content.h"

#include <fstream>
#include <iterator>

namespace velkor {

namespace {

// 64-bit FNV-1a.
std::uint64_t hashBytes(const std::string& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const char c : bytes) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

std::optional<FileContentKey> fileContentKey(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad()) {
        return std::nullopt;
    }
    return FileContentKey{hashBytes(bytes), bytes.size()};
}

}  // namespace velkor
