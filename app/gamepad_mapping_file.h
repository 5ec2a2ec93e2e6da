#pragma once
// Extra gamepad mappings in the community game-controller database format (one pad a line:
// GUID, name, then "field:binding" pairs, '#' lines are comments; see gamepad_mapping_line.h),
// from --gamepad-mappings FILE and from the SDL_GAMECONTROLLERCONFIG environment variable, as
// games built on SDL read it.

#include "core/file_text.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace velkor {

// A whole database is 1-2 MiB; a larger file is refused before it is read.
constexpr std::size_t maxMappingFileBytes = std::size_t{16} << 20;
// GLFW looks each mapping it is handed up among all it holds, so the time it takes grows with
// the square of the pads: at most this many (about a fifth of a second, bench/gamepad_mappings).
constexpr int maxMappingPads = 10000;

// The mappings of one text, as GLFW is handed them.
struct GamepadMappingList {
    // One line a pad, '\n' after each; a later line for the same GUID replaces the earlier one
    // in its place, as GLFW does. Lines for other systems are left out, as GLFW leaves them.
    std::string glfwText;
    int pads = 0;
    // Lines that are mappings GLFW takes (a pad named twice counts twice).
    int mappingLines = 0;
    // Lines in the database's shape that GLFW would refuse or read only in part: how many, and
    // "line N: <why>" for the first.
    int unusableLines = 0;
    std::string firstUnusable;
    // Why the text is no mapping list (naming the line), or nothing when it is one.
    std::optional<std::string> error;
};

GamepadMappingList readMappingList(std::string_view text);

// Why the text is no mapping list (naming the line), or nothing when every line reads.
// Text without a single mapping GLFW takes does not parse either.
std::optional<std::string> mappingTextError(const std::string& text);

// "WARNING: <source>: ..." counting the unusable lines left out and naming the first, or
// nothing when there are none.
std::optional<std::string> leftOutLinesWarning(const GamepadMappingList& list, const std::string& source);

// A mapping file's text, or why it cannot be read (larger than maxMappingFileBytes among them).
FileText readMappingFile(const std::string& path);

// Hands the file's and the variable's mappings to GLFW (after glfwInit), each source in one
// call. A file that cannot be read, does not parse or names too many pads ends the game
// through the fatal path.
void addGamepadMappings(const std::optional<std::string>& file);

}  // namespace velkor
