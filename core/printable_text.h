#pragma once
// Text from outside the game (a damaged file's bytes quoted in a reader's message) made fit for
// one console line.

#include <cstddef>
#include <string>
#include <string_view>

namespace velkor {

// The text with every byte that is not printable (a control character, or a byte that is not
// part of a well-formed UTF-8 character) written as "\xNN"; text beyond `longest` characters is
// cut, never inside an escape or a character, and ends in "..." instead.
std::string printableText(std::string_view text, std::size_t longest = std::string_view::npos);

}  // namespace velkor
