#pragma once
// Text without the blanks (spaces, tabs, carriage returns) around it, for reading
// line-based files.

#include <string_view>

namespace velkor {

constexpr std::string_view lineBlanks = " \t\r";

constexpr std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(lineBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(lineBlanks) - first + 1);
}

}  // namespace velkor
