#pragma once
// Where each character of the overlay's font lies in its picture and how it sits on a line, as
// the content generator writes it ("content/glyphs.txt" beside "content/glyphs.png").

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velkor {

// A box in the font's picture in pixels from its top left; for a character also its left edge
// right of the pen, its top edge above the baseline and the pen's advance after it.
struct GlyphBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    int advance = 0;
};

struct GlyphMetrics {
    int pictureWidth = 0;
    int pictureHeight = 0;
    // The distance between baselines and the ascent above the baseline (pixels).
    int lineHeight = 0;
    int ascent = 0;
    // An opaque white block: panels are drawn with it.
    GlyphBox solid;
    // By character code; the font holds printable ASCII.
    std::array<std::optional<GlyphBox>, 128> glyphs{};

    // The box of `c`, or of '?' for a character the font lacks (nullptr when it lacks both).
    const GlyphBox* glyph(char c) const;
};

struct ParsedGlyphMetrics {
    std::optional<GlyphMetrics> metrics;
    // Why the text is not a font's metrics ("line 4: ..."), when it is not.
    std::string problem;
};

// Reads lines "size W H", "line HEIGHT ASCENT", "solid X Y W H" and
// "glyph CODE X Y W H LEFT TOP ADVANCE"; blank lines and lines starting with '#' are skipped.
// Every box must lie in the picture.
ParsedGlyphMetrics parseGlyphMetrics(std::string_view text);

}  // namespace velkor
