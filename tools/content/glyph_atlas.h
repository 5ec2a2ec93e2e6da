#pragma once

#include "image.h"

#include <filesystem>
#include <string>

namespace velkor::content {

// The characters the overlay writes with: printable ASCII.
constexpr char32_t firstAtlasCharacter = U' ';
constexpr char32_t lastAtlasCharacter = U'~';

// The overlay's font: every character white with a dark outline on a transparent picture, and
// an opaque white block for the panels behind text, with the text file that says where each
// one lies and how to set it on a line.
struct GlyphAtlas {
    Image picture;
    std::string metrics;
};

GlyphAtlas makeGlyphAtlas();

// Writes glyphs.png and glyphs.txt.
void writeGlyphAtlas(const std::filesystem::path& folder);

}  // namespace velkor::content
