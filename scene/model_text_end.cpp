#include "scene/model_text_end.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <vector>

namespace velkor::scene {

namespace {

// The last line is read from at most this many bytes before the end; a longer one is taken as
// whole.
constexpr std::size_t longestLastLine = 4096;

std::vector<std::string_view> wordsOf(std::string_view line) {
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < line.size();) {
        const std::size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string_view::npos) {
            break;
        }
        const std::size_t end = std::min(line.find_first_of(" \t\r", start), line.size());
        words.push_back(line.substr(start, end - start));
        at = end;
    }
    return words;
}

bool isNumber(std::string_view word) {
    if (word.size() > 1 && word.front() == '+') {
        word.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size();
}

bool isIndex(std::string_view word) {
    long value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    return error == std::errc() && end == word.data() + word.size() && value != 0;
}

// A face corner's form: "v", "v/t", "v//n" or "v/t/n" for the indices it has; empty for a
// corner that is none of them ("4/", "4/x", "/").
std::string_view cornerForm(std::string_view corner) {
    const std::size_t first = corner.find('/');
    const std::string_view position = corner.substr(0, first);
    if (!isIndex(position)) {
        return {};
    }
    if (first == std::string_view::npos) {
        return "v";
    }
    const std::string_view rest = corner.substr(first + 1);
    const std::size_t second = rest.find('/');
    const std::string_view texture = rest.substr(0, second);
    if (second == std::string_view::npos) {
        return isIndex(texture) ? "v/t" : "";
    }
    if (!isIndex(rest.substr(second + 1)) || (!texture.empty() && !isIndex(texture))) {
        return {};
    }
    return texture.empty() ? "v//n" : "v/t/n";
}

bool isWholeFace(const std::vector<std::string_view>& corners) {
    if (corners.size() < 3) {
        return false;
    }
    const std::string_view form = cornerForm(corners.front());
    return !form.empty() && std::all_of(corners.begin(), corners.end(),
                                        [form](std::string_view corner) { return cornerForm(corner) == form; });
}

bool isWholeVector(const std::vector<std::string_view>& values, std::size_t fewest) {
    return values.size() >= fewest && std::all_of(values.begin(), values.end(), isNumber);
}

// Whether the line, a record of a keyword and its values, cannot be whole. Keywords the game's
// models do not use are taken as whole.
bool isCutRecord(std::string_view line) {
    const std::vector<std::string_view> words = wordsOf(line);
    if (words.empty()) {
        return false;
    }
    const std::string_view keyword = words.front();
    const std::vector<std::string_view> values(words.begin() + 1, words.end());
    if (keyword == "f") {
        return !isWholeFace(values);
    }
    if (keyword == "v" || keyword == "vn") {
        return !isWholeVector(values, 3);
    }
    if (keyword == "vt") {
        return !isWholeVector(values, 1);
    }
    if (keyword == "usemtl" || keyword == "mtllib" || keyword == "o" || keyword == "g" || keyword == "s") {
        return values.empty();
    }
    return false;
}

}  // namespace

bool endsMidRecord(std::string_view text) {
    if (text.empty() || text.back() == '\n') {
        return false;
    }
    const std::size_t lineBreak = text.rfind('\n');
    return isCutRecord(lineBreak == std::string_view::npos ? text : text.substr(lineBreak + 1));
}

bool modelFileEndsMidRecord(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    const std::streamoff size = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    const std::streamoff start = std::max<std::streamoff>(0, size - static_cast<std::streamoff>(longestLastLine));
    std::string end(static_cast<std::size_t>(size - start), '\0');
    if (end.empty() || !file.seekg(start) || !file.read(end.data(), static_cast<std::streamsize>(end.size()))) {
        return false;
    }
    // A last line longer than what was read is not looked into.
    if (start > 0 && end.find('\n') == std::string::npos) {
        return false;
    }
    return endsMidRecord(end);
}

}  // namespace velkor::scene
