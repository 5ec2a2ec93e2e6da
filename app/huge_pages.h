#pragma once
// Most of the game's memory is allocated by the software GL driver through malloc: images,
// the shadow map, framebuffers. Asking malloc for transparent huge pages makes the system fill
// that memory in 2 MB steps instead of 4 KB ones, which takes about half a second off the
// start-up of a machine without a GPU (and eases the address lookups of texturing). glibc reads
// the request from GLIBC_TUNABLES only when a program starts, so the game starts itself again
// once, at the very beginning of main, with the request added.

#include <optional>
#include <string>

namespace velkor {

// The GLIBC_TUNABLES value that adds the huge-page request to `current` (which may be null);
// nothing when `current` decides about huge pages already, either way.
std::optional<std::string> tunablesWithHugePages(const char* current);

// Replaces the process with the same program and arguments, the request added, when it is not
// there yet; returns (the program running on as it is) when it is there or the restart fails.
void restartWithHugePages(char** argv);

}  // namespace velkor
