/*
 * Draws a range of bold characters into one picture and describes their places in a text file.
 * placeGlyphs renders the masks and fixes their positions first; the metrics and the painting both
 * use that one list, so text and picture agree. The background is coloured before the white block
 * and the glyphs are blended over it.
 */
#include "glyph_atlas.h"

#include "text.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace velkor::content {

namespace {

constexpr int atlasWidth = 512;
constexpr int atlasHeight = 512;
constexpr int pixelSize = 40;
// Must not exceed glyphPad: paintGlyph stays within the mask's box, so a wider outline would be
// cut off at its edges.
constexpr float outlineWidth = 3.0f;
// Room for the outline, and free texels between glyphs so that the smaller mip levels do not
// mix neighbours.
constexpr int glyphPad = 4;
constexpr int gap = 4;
constexpr int solidSize = 8;
const glm::vec3 fillColour(1.0f);
const glm::vec3 outlineColour(0.02f, 0.02f, 0.05f);

// x and y are the top left corner of the mask's box in the picture, not the pen position.
struct Placed {
    char32_t code;
    int x, y;
    GlyphMask mask;
};

// Rows of glyphs from the top left, after the white block.
std::vector<Placed> placeGlyphs() {
    std::vector<Placed> placed;
    int x = solidSize + gap;
    int y = 0;
    // The first row starts at the white block's height, so the next row clears the block even if
    // the glyphs beside it are shorter.
    int rowHeight = solidSize;
    for (char32_t code = firstAtlasCharacter; code <= lastAtlasCharacter; ++code) {
        GlyphMask mask = renderGlyphMask(boldFont, code, pixelSize, glyphPad);
        // Wraps before placing: at x = 500 a glyph 20 wide would end at 520, past 512, so it opens
        // a new row. The gap is added below the tallest glyph of the finished row.
        if (x + mask.coverage.width > atlasWidth) {
            x = 0;
            y += rowHeight + gap;
            rowHeight = 0;
        }
        // Checked after any wrap, so that a larger font or character range stops the generation
        // instead of painting outside the picture.
        if (y + mask.coverage.height > atlasHeight) {
            throw std::runtime_error("the overlay glyphs do not fit their picture");
        }
        placed.push_back({code, x, y, std::move(mask)});
        // The mask has been moved into the list, so its size must be read from there.
        x += placed.back().mask.coverage.width + gap;
        rowHeight = std::max(rowHeight, placed.back().mask.coverage.height);
    }
    return placed;
}

// Fully clear texels carry the outline's colour, so filtering does not lighten the edges.
Image clearPicture() {
    Image picture(atlasWidth, atlasHeight, 4);
    for (int y = 0; y < atlasHeight; ++y) {
        for (int x = 0; x < atlasWidth; ++x) {
            picture.setRgb(x, y, outlineColour);
        }
    }
    return picture;
}

void paintGlyph(Image& picture, const Placed& glyph) {
    const Image& fill = glyph.mask.coverage;
    // Spreads the letter's coverage outwards by the outline width. The dark outline goes down
    // first and the white letter over it; the other way round, the outline would cover the letter.
    const Image outline = dilate(fill, outlineWidth);
    for (int y = 0; y < fill.height; ++y) {
        for (int x = 0; x < fill.width; ++x) {
            blendPixel(picture, glyph.x + x, glyph.y + y, outlineColour, outline.value(x, y));
            blendPixel(picture, glyph.x + x, glyph.y + y, fillColour, fill.value(x, y));
        }
    }
}

void paintSolidBlock(Image& picture) {
    for (int y = 0; y < solidSize; ++y) {
        for (int x = 0; x < solidSize; ++x) {
            blendPixel(picture, x, y, fillColour, 1.0f);
        }
    }
}

std::string metricsText(const std::vector<Placed>& placed) {
    const FontLines lines = fontLines(boldFont, pixelSize);
    std::ostringstream text;
    text << "# The overlay's glyphs in glyphs.png, DejaVu Sans Bold at " << pixelSize << " pixels.\n"
         << "# size: the picture's width and height. line: the distance between baselines and the\n"
         << "# ascent above the baseline. solid: an opaque white block (x y width height).\n"
         << "# glyph: character code, box in the picture (x y width height, from the top left), the\n"
         << "# box's left edge right of the pen and top edge above the baseline, the pen's advance.\n"
         << "size " << atlasWidth << " " << atlasHeight << "\n"
         << "line " << lines.lineHeight << " " << lines.ascent << "\n"
         << "solid 0 0 " << solidSize << " " << solidSize << "\n";
    for (const Placed& glyph : placed) {
        // The order of the fields must stay as the header lines above describe it. The cast writes
        // the character code as a number.
        text << "glyph " << static_cast<int>(glyph.code) << " " << glyph.x << " " << glyph.y << " "
             << glyph.mask.coverage.width << " " << glyph.mask.coverage.height << " " << glyph.mask.left << " "
             << glyph.mask.top << " " << glyph.mask.advance << "\n";
    }
    return text.str();
}

}  // namespace

GlyphAtlas makeGlyphAtlas() {
    const std::vector<Placed> placed = placeGlyphs();
    // Copies what it needs from placed into the metrics, while the masks stay available for the
    // painting below.
    GlyphAtlas atlas{clearPicture(), metricsText(placed)};
    paintSolidBlock(atlas.picture);
    for (const Placed& glyph : placed) {
        paintGlyph(atlas.picture, glyph);
    }
    return atlas;
}

void writeGlyphAtlas(const std::filesystem::path& folder) {
    const GlyphAtlas atlas = makeGlyphAtlas();
    writeImage(folder / "glyphs.png", atlas.picture);
    writeBytes(folder / "glyphs.txt", std::vector<uint8_t>(atlas.metrics.begin(), atlas.metrics.end()));
}

}  // namespace velkor::content
