#pragma once
// The overlay's font: the generated picture of its characters and where each one lies in it.

#include "render/gl_handle.h"
#include "render/glyph_metrics.h"

#include <memory>
#include <string>

namespace velkor {

struct OverlayFont {
    gl::Texture texture;
    GlyphMetrics metrics;
};

constexpr const char* overlayFontPicture = "content/glyphs.png";
constexpr const char* overlayFontMetrics = "content/glyphs.txt";

// Reads the font from "content/glyphs.png" and "content/glyphs.txt"; nothing, after a warning
// line naming the file that failed, when either cannot be used (the overlay then writes no
// text, and the game plays on).
std::shared_ptr<const OverlayFont> loadOverlayFont();

}  // namespace velkor
