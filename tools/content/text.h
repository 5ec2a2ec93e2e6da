#pragma once

#include "image.h"

#include <string>

namespace velkor::content {

inline const std::string boldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline const std::string regularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// One line of UTF-8 text as coverage (1 channel, 0..1), tightly around the ink with `pad`
// pixels of margin on every side, and the row of the baseline in it. Throws when the font
// cannot be read.
struct TextMask {
    Image coverage;
    int baselineRow = 0;
};
TextMask renderTextMask(const std::string& fontFile, const std::string& text, int pixelSize, int pad);

// The vertical measures of a font at a pixel size: ascender above and descender below the
// baseline, and the distance from one baseline to the next.
struct FontLines {
    int ascent = 0;
    int descent = 0;
    int lineHeight = 0;
};
FontLines fontLines(const std::string& fontFile, int pixelSize);

// One character's coverage with `pad` pixels of margin on every side; `left` is the picture's
// left edge right of the pen, `top` its top edge above the baseline, `advance` how far the pen
// moves on after it (pixels). Throws when the font cannot be read.
struct GlyphMask {
    Image coverage;
    int left = 0;
    int top = 0;
    int advance = 0;
};
GlyphMask renderGlyphMask(const std::string& fontFile, char32_t code, int pixelSize, int pad);

// Coverage grown by a disc of the given radius (outlines).
Image dilate(const Image& mask, float radius);

struct TextStyle {
    std::string font = boldFont;
    int pixelSize = 64;
    glm::vec3 top{1.0f};      // fill colour at the top of the ink
    glm::vec3 bottom{1.0f};   // and at its bottom
    float outline = 0.0f;     // pixels
    glm::vec3 outlineColour{0.0f};
    glm::vec2 shadowOffset{0.0f};
    float shadowOpacity = 0.0f;
};

// Centre: the ink is centred on the point both ways. Left: the text starts at the point's x
// and stands on its y as on a baseline.
enum class Anchor { Centre, Left };

// Paints the text into an RGB or RGBA picture (straight alpha) at `at` (pixels from the
// top-left). Returns the width of the ink in pixels.
float drawText(Image& target, const std::string& text, glm::vec2 at, const TextStyle& style,
               Anchor anchor = Anchor::Centre);

// Width the text would take with this style, in pixels.
float textWidth(const std::string& text, const TextStyle& style);

// Lays a colour with coverage alpha over one pixel of an RGB or RGBA picture.
void blendPixel(Image& target, int x, int y, glm::vec3 colour, float alpha);

}  // namespace velkor::content
