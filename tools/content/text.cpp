/*
 * Renders UTF-8 text through FreeType into coverage masks and paints those masks into pictures.
 * drawText takes the laid-out line from renderTextMask, grows it with dilate when there is an
 * outline, finds the inked rows for placing and shading, and sends each pixel through blendPixel.
 * Each measuring or rendering call opens the font afresh, so calls share no state. FreeType counts
 * upwards from the baseline while picture rows run downwards, so glyph tops are subtracted from
 * the highest top.
 */
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <vector>

namespace velkor::content {

Image dilate(const Image& mask, float radius) {
    Image out(mask.width, mask.height, 1);
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            float best = 0.0f;
            for (int dy = -r; dy <= r; ++dy) {
                const int yy = y + dy;
                if (yy < 0 || yy >= mask.height) {
                    continue;
                }
                for (int dx = -r; dx <= r; ++dx) {
                    const int xx = x + dx;
                    if (xx < 0 || xx >= mask.width) {
                        continue;
                    }
                    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    // The half pixel softens the disc's rim: with radius 2, ink at distance 1.5 or
                    // less counts fully, at distance 2 by half and from 2.5 on not at all.
                    const float weight = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
                    // The maximum, unlike a sum, keeps overlapping contributions within the mask's
                    // own range.
                    best = std::max(best, mask.value(xx, yy) * weight);
                }
            }
            out.setValue(x, y, best);
        }
    }
    return out;
}

namespace {

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

std::vector<char32_t> decodeUtf8(const std::string& text) {
    std::vector<char32_t> codes;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow, and 0x3F >> extra keeps its
        // payload bits. For the bytes C3 A9, extra is 1, 0xC3 & 0x1F gives 3, and (3 << 6) | 0x29
        // gives 0xE9.
        const int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < text.size(); ++k) {
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        }
        codes.push_back(code);
        i += static_cast<size_t>(extra) + 1;
    }
    return codes;
}

// A copy of one rendered glyph, needed because FreeType reuses the face's single glyph slot at the
// next load.
struct Glyph {
    int left, top, width, rows;
    std::vector<unsigned char> pixels;
    // Pen position in whole pixels after kerning; left counts from here.
    long penX;
};

struct InkBounds {
    int top = 0, bottom = 0;
};

InkBounds inkRows(const Image& mask) {
    // Starts with the bounds crossed so that the first inked row replaces them; a mask without ink
    // returns them still crossed.
    InkBounds b{mask.height, 0};
    for (int y = 0; y < mask.height; ++y) {
        for (int x = 0; x < mask.width; ++x) {
            if (mask.value(x, y) > 0.0f) {
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
                break;
            }
        }
    }
    return b;
}

// A face of the font at a pixel size, with the library it belongs to (destroyed after it).
struct SizedFace {
    // Members are destroyed in reverse order, so the face goes first. FT_Done_FreeType also frees
    // the library's faces, and the other order would release the face twice.
    std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library;
    std::unique_ptr<FT_FaceRec_, FaceDeleter> face;
};

SizedFace openFace(const std::string& fontFile, int pixelSize) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        throw std::runtime_error("FreeType could not start");
    }
    SizedFace sized;
    // Owned before the font is opened, so the throw below still releases the library.
    sized.library.reset(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(sized.library.get(), fontFile.c_str(), 0, &rawFace) != 0) {
        throw std::runtime_error("cannot read the font " + fontFile + " (package fonts-dejavu-core)");
    }
    sized.face.reset(rawFace);
    FT_Set_Pixel_Sizes(sized.face.get(), 0, static_cast<FT_UInt>(pixelSize));
    return sized;
}

}  // namespace

FontLines fontLines(const std::string& fontFile, int pixelSize) {
    const SizedFace sized = openFace(fontFile, pixelSize);
    const FT_Size_Metrics& metrics = sized.face->size->metrics;
    // FreeType keeps these measures in 64ths of a pixel, hence the shift by 6. The descender is
    // negative below the baseline: -960 becomes -15 and is returned as 15.
    return {static_cast<int>(metrics.ascender >> 6), static_cast<int>(-(metrics.descender >> 6)),
            static_cast<int>(metrics.height >> 6)};
}

GlyphMask renderGlyphMask(const std::string& fontFile, char32_t code, int pixelSize, int pad) {
    const SizedFace sized = openFace(fontFile, pixelSize);
    FT_Face face = sized.face.get();
    if (FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
        throw std::runtime_error("the font " + fontFile + " has no glyph " + std::to_string(code));
    }
    const FT_GlyphSlot slot = face->glyph;
    const int width = static_cast<int>(slot->bitmap.width);
    const int rows = static_cast<int>(slot->bitmap.rows);
    // The margin pushes the edges outwards: bitmap_left 2 and bitmap_top 30 with pad 4 give left
    // -2 and top 34.
    GlyphMask glyph{Image(width + 2 * pad, rows + 2 * pad, 1), slot->bitmap_left - pad, slot->bitmap_top + pad,
                    static_cast<int>(slot->advance.x >> 6)};
    for (int row = 0; row < rows; ++row) {
        // Rows lie pitch bytes apart, which can be more than the width.
        const unsigned char* line = slot->bitmap.buffer + row * slot->bitmap.pitch;
        for (int col = 0; col < width; ++col) {
            glyph.coverage.setValue(col + pad, row + pad, line[col] / 255.0f);
        }
    }
    return glyph;
}

TextMask renderTextMask(const std::string& fontFile, const std::string& text, int pixelSize, int pad) {
    const SizedFace sized = openFace(fontFile, pixelSize);
    const std::unique_ptr<FT_FaceRec_, FaceDeleter>& face = sized.face;
    std::vector<Glyph> glyphs;
    long pen = 0;
    FT_UInt previous = 0;
    int minX = 1 << 30, maxX = -(1 << 30), maxTop = -(1 << 30), minBottom = 1 << 30;
    for (char32_t code : decodeUtf8(text)) {
        const FT_UInt index = FT_Get_Char_Index(face.get(), code);
        // Index 0 stands for a character the font lacks and takes no part in kerning; previous
        // also starts at 0, which skips the first character.
        if (previous != 0 && index != 0 && FT_HAS_KERNING(face.get())) {
            FT_Vector kerning;
            FT_Get_Kerning(face.get(), previous, index, FT_KERNING_DEFAULT, &kerning);
            pen += kerning.x >> 6;
        }
        if (FT_Load_Glyph(face.get(), index, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        Glyph g{slot->bitmap_left, slot->bitmap_top, static_cast<int>(slot->bitmap.width),
                static_cast<int>(slot->bitmap.rows), {}, pen};
        for (int row = 0; row < g.rows; ++row) {
            const unsigned char* line = slot->bitmap.buffer + row * slot->bitmap.pitch;
            g.pixels.insert(g.pixels.end(), line, line + g.width);
        }
        // Blank glyphs such as spaces move the pen but must not widen the ink bounds.
        if (g.width > 0 && g.rows > 0) {
            minX = std::min(minX, static_cast<int>(pen) + g.left);
            maxX = std::max(maxX, static_cast<int>(pen) + g.left + g.width);
            maxTop = std::max(maxTop, g.top);
            minBottom = std::min(minBottom, g.top - g.rows);
        }
        pen += slot->advance.x >> 6;
        previous = index;
        glyphs.push_back(std::move(g));
    }
    // Without ink the bounds are still crossed, so the result is the margin around one empty
    // pixel.
    if (minX > maxX) {
        return {Image(2 * pad + 1, 2 * pad + 1, 1), pad};
    }
    Image mask(maxX - minX + 2 * pad, maxTop - minBottom + 2 * pad, 1);
    for (const Glyph& g : glyphs) {
        for (int row = 0; row < g.rows; ++row) {
            for (int col = 0; col < g.width; ++col) {
                const int x = static_cast<int>(g.penX) + g.left + col - minX + pad;
                // With maxTop 30 and pad 2, a glyph whose top is 20 starts at row 12, and the
                // baseline falls on row 32.
                const int y = maxTop - g.top + row + pad;
                float* p = mask.at(x, y);
                // Neighbouring bitmaps may overlap; the maximum stops an empty corner of one from
                // erasing the other's ink.
                p[0] = std::max(p[0], g.pixels[static_cast<size_t>(row) * g.width + col] / 255.0f);
            }
        }
    }
    return {std::move(mask), maxTop + pad};
}

void blendPixel(Image& target, int x, int y, glm::vec3 colour, float alpha) {
    if (x < 0 || y < 0 || x >= target.width || y >= target.height || alpha <= 0.0f) {
        return;
    }
    float* p = target.at(x, y);
    if (target.channels == 4) {
        // Straight alpha needs the colours weighted by their alphas and divided by the sum: 0.5
        // laid over 0.5 gives 0.75, with the new colour counting two thirds.
        const float outAlpha = alpha + p[3] * (1.0f - alpha);
        for (int c = 0; c < 3; ++c) {
            p[c] = outAlpha > 0.0f ? (colour[c] * alpha + p[c] * p[3] * (1.0f - alpha)) / outAlpha : colour[c];
        }
        // Stored last because the colour loop still needs the old alpha.
        p[3] = outAlpha;
        return;
    }
    for (int c = 0; c < 3; ++c) {
        p[c] = glm::mix(p[c], colour[c], alpha);
    }
}

float textWidth(const std::string& text, const TextStyle& style) {
    return static_cast<float>(renderTextMask(style.font, text, style.pixelSize, 0).coverage.width);
}

float drawText(Image& target, const std::string& text, glm::vec2 at, const TextStyle& style, Anchor anchor) {
    // dilate keeps the mask's size, so the margin must already hold the grown outline. An outline
    // of 3 with shadow offset (3, 4) gives 8 + 2 = 10.
    const int pad = static_cast<int>(std::ceil(style.outline + glm::length(style.shadowOffset))) + 2;
    const TextMask mask = renderTextMask(style.font, text, style.pixelSize, pad);
    const Image& fill = mask.coverage;
    const Image outline = style.outline > 0.0f ? dilate(fill, style.outline) : fill;
    const InkBounds ink = inkRows(fill);
    const float inkWidth = static_cast<float>(fill.width - 2 * pad);
    const float left = anchor == Anchor::Centre ? at.x - fill.width * 0.5f : at.x - pad;
    const int x0 = static_cast<int>(std::lround(left));
    // Centring goes by the inked rows, so the margins and the baseline's place do not shift the
    // text.
    const float top = anchor == Anchor::Centre ? at.y - (ink.top + ink.bottom) * 0.5f
                                               : at.y - static_cast<float>(mask.baselineRow);
    const int y0 = static_cast<int>(std::lround(top));
    const float inkHeight = std::max(1.0f, static_cast<float>(ink.bottom - ink.top));
    const glm::ivec2 shadow = glm::ivec2(glm::round(style.shadowOffset));
    // The whole shadow goes down before any fill, so it cannot darken a neighbouring letter. It
    // uses the outline's shape to match the full silhouette.
    if (style.shadowOpacity > 0.0f) {
        for (int y = 0; y < outline.height; ++y) {
            for (int x = 0; x < outline.width; ++x) {
                blendPixel(target, x0 + x + shadow.x, y0 + y + shadow.y, glm::vec3(0.0f),
                           outline.value(x, y) * style.shadowOpacity);
            }
        }
    }
    for (int y = 0; y < fill.height; ++y) {
        // Blends from the first inked row to the last; the clamp covers the margin rows, and the
        // minimum ink height of 1 avoids dividing by zero.
        const float t = std::clamp((y - ink.top) / inkHeight, 0.0f, 1.0f);
        const glm::vec3 colour = glm::mix(style.top, style.bottom, t);
        for (int x = 0; x < fill.width; ++x) {
            if (style.outline > 0.0f) {
                blendPixel(target, x0 + x, y0 + y, style.outlineColour, outline.value(x, y));
            }
            blendPixel(target, x0 + x, y0 + y, colour, fill.value(x, y));
        }
    }
    return inkWidth;
}

}  // namespace velkor::content
