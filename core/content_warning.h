#pragma once
// Content that cannot be read: why, and the one warning line that names it. The game then
// plays on with a fallback in its place.

#include <optional>
#include <string>

namespace velkor {

// Why the path cannot be read as a file ("no such file", "not a regular file", or the
// system's reason); nothing when it is a regular file that opens for reading.
std::optional<std::string> fileProblem(const std::string& path);

// "WARNING: <path>: <reason>", the line a content file that failed gets: bytes that cannot be
// shown written as "\xNN", and a reason longer than 160 characters cut, ending in "...".
std::string contentWarning(const std::string& path, const std::string& reason);

// Writes the warning line on the error stream, once per path and run.
void warnAboutContent(const std::string& path, const std::string& reason);

// The file's own problem when it has one, else `readReason` (what went wrong reading it).
std::string failureReason(const std::string& path, const std::string& readReason);

}  // namespace velkor
