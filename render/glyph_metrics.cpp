/*
 * Parses a text description of a glyph picture, one entry a line, and looks up the glyphs it
 * defines. parseGlyphMetrics skips blank lines and comments starting with #, and passes the rest
 * to readLine, which checks an entry and stores it. The first problem ends the parse with its line
 * number, and the half-filled metrics are dropped. The line height and the solid block are checked
 * at the end, because they may stand anywhere after the size.
 */
#include "render/glyph_metrics.h"

#include <sstream>
#include <vector>

namespace velkor {

namespace {

// The numbers of a line after its keyword, when there are exactly `count` of them.
std::optional<std::vector<int>> readNumbers(std::istringstream& fields, std::size_t count) {
    std::vector<int> numbers;
    int number = 0;
    while (fields >> number) {
        numbers.push_back(number);
    }
    // The loop ends at the line's end or at something that is no number. Only the first sets eof,
    // so "size 256 x" is refused.
    if (!fields.eof() || numbers.size() != count) {
        return std::nullopt;
    }
    return numbers;
}

// A box may touch the right and bottom edges: x 240 with width 16 fits a picture 256 wide. Empty
// boxes pass too.
bool insidePicture(const GlyphBox& box, const GlyphMetrics& metrics) {
    return box.x >= 0 && box.y >= 0 && box.width >= 0 && box.height >= 0 &&
           box.x + box.width <= metrics.pictureWidth && box.y + box.height <= metrics.pictureHeight;
}

// Applies one line to the metrics; the problem with it, if any.
std::optional<std::string> readLine(const std::string& line, GlyphMetrics& metrics) {
    std::istringstream fields(line);
    std::string keyword;
    fields >> keyword;
    // A glyph takes 8 numbers: its character code and the 7 fields of its box. An unknown keyword
    // also gets 8 here but is refused next.
    const std::size_t count = keyword == "size" || keyword == "line" ? 2 : keyword == "solid" ? 4 : 8;
    if (keyword != "size" && keyword != "line" && keyword != "solid" && keyword != "glyph") {
        return "unknown entry \"" + keyword + "\"";
    }
    const std::optional<std::vector<int>> n = readNumbers(fields, count);
    if (!n) {
        return keyword + " needs " + std::to_string(count) + " whole numbers";
    }
    const std::vector<int>& v = *n;
    if (keyword == "size") {
        metrics.pictureWidth = v[0];
        metrics.pictureHeight = v[1];
        return v[0] > 0 && v[1] > 0 ? std::nullopt : std::optional<std::string>("the picture has no size");
    }
    if (keyword == "line") {
        metrics.lineHeight = v[0];
        metrics.ascent = v[1];
        return v[0] > 0 ? std::nullopt : std::optional<std::string>("the line height must be above 0");
    }
    // A solid block gives only its place and size, so the last three fields are 0.
    const GlyphBox box = keyword == "solid" ? GlyphBox{v[0], v[1], v[2], v[3], 0, 0, 0}
                                            : GlyphBox{v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
    if (!insidePicture(box, metrics)) {
        return "the box lies outside the picture";
    }
    if (keyword == "solid") {
        metrics.solid = box;
        return std::nullopt;
    }
    if (v[0] < 32 || v[0] > 126) {
        return "character " + std::to_string(v[0]) + " is not printable ASCII";
    }
    // A later line for the same character replaces the earlier one.
    metrics.glyphs[static_cast<std::size_t>(v[0])] = box;
    return std::nullopt;
}

}  // namespace

const GlyphBox* GlyphMetrics::glyph(char c) const {
    // char may be signed; without the cast a byte above 127 could become a huge index.
    const auto code = static_cast<unsigned char>(c);
    if (code < glyphs.size() && glyphs[code]) {
        return &*glyphs[code];
    }
    // Unknown characters show as a question mark, or yield null if that is not defined either. The
    // pointer leads into this object and is good only as long as it is.
    return glyphs['?'] ? &*glyphs['?'] : nullptr;
}

ParsedGlyphMetrics parseGlyphMetrics(std::string_view text) {
    GlyphMetrics metrics;
    std::istringstream lines{std::string(text)};
    std::string line;
    bool sized = false;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        // The picture's size comes first: every box is checked against it.
        if (!sized && line.rfind("size", 0) != 0) {
            return {std::nullopt, "line " + std::to_string(number) + ": the size must come first"};
        }
        sized = true;
        if (const std::optional<std::string> problem = readLine(line, metrics)) {
            return {std::nullopt, "line " + std::to_string(number) + ": " + *problem};
        }
    }
    // Catches entries that never came, including a text with no entries at all.
    if (metrics.lineHeight <= 0 || metrics.solid.width <= 0 || metrics.solid.height <= 0) {
        return {std::nullopt, "the line height or the solid block is missing"};
    }
    return {metrics, {}};
}

}  // namespace velkor
