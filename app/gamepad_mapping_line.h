#pragma once
// One line of a gamepad mapping database read as GLFW reads it: a GUID of 32 hexadecimal
// digits, a name, then "element:binding" fields. The elements GLFW knows (a, b, x, y, back,
// start, guide, the shoulders, the stick clicks, dpup/dpright/dpdown/dpleft, leftx, lefty,
// rightx, righty and the triggers) take a button (b0), an axis (a0, +a0 or -a0 for its halves,
// a0~ inverted) or a hat bit (h0.1, h0.2, h0.4, h0.8); "platform:" names the system the line
// is for; other fields (SDL's crc, hint, paddles and the like) are passed over, as GLFW does.

#include <string>
#include <string_view>

namespace velkor {

enum class MappingLineKind {
    // A blank line or a comment ('#' first).
    Comment,
    // A mapping GLFW takes on this system.
    Mapping,
    // A mapping for another system ("platform:Windows" on Linux), which GLFW passes over.
    OtherPlatform,
    // Not in the database's shape at all (no GUID, no name, a field without a binding).
    Malformed,
    // In the database's shape, but GLFW would refuse it or lose a binding (a binding that is no
    // button, axis or hat, a half axis as the element, a name or line too long for GLFW).
    Unusable,
};

struct MappingLine {
    MappingLineKind kind = MappingLineKind::Malformed;
    // For a mapping: its GUID in lower case (GLFW's key: a later line replaces an earlier one)
    // and the line as GLFW is handed it (fields without the spaces around them).
    std::string guid;
    std::string text;
    // Why the line is malformed or unusable.
    std::string problem;
};

// The "platform:" GLFW takes where the game runs (Linux; GLFW's name for it).
inline constexpr std::string_view mappingPlatform = "Linux";

// Reads one line (without its line end) for `platform`; spaces around it do not count.
MappingLine readMappingLine(std::string_view line, std::string_view platform = mappingPlatform);

}  // namespace velkor
