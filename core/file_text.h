#pragma once
// A small text file read whole, with a limit on its size, so a wrong path (a device, a huge
// file, /proc) is told in one line instead of filling the memory.

#include <cstddef>
#include <optional>
#include <string>

namespace velkor {

struct FileText {
    std::string text;
    // Why it cannot be read: a folder, missing, unreadable, a read error, or larger than the
    // limit ("larger than the 16 MiB the game reads").
    std::optional<std::string> problem;
};

FileText readFileText(const std::string& path, std::size_t maxBytes);

}  // namespace velkor
