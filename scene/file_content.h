#pragma once
// A fingerprint of a file's bytes, so that files with the same contents under different names
// (the tank kinds share their relief and normal pictures) are read and uploaded once.

#include <cstdint>
#include <optional>
#include <string>

namespace velkor {

struct FileContentKey {
    std::uint64_t hash = 0;
    std::uint64_t size = 0;
    auto operator<=>(const FileContentKey&) const = default;
};

// The size of a file in bytes; 0 when it cannot be told. Files of different sizes never hold
// the same bytes, so only files that share a size need their keys.
std::uint64_t fileSize(const std::string& path);

// The key of the file's bytes: their XXH3 hash, the same with every compiler and library
// version, so that it can name files kept between runs; none when it cannot be read.
std::optional<FileContentKey> fileContentKey(const std::string& path);

}  // namespace velkor
