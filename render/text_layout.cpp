/*
 * Turns panels and lines into one flat list of triangle vertices, six to a quad. Each item's x is
 * resolved from its edge, a line's size is cut until it fits, and a pen then walks the characters,
 * placing each glyph's box and moving on by its advance. Panels are textured from the solid block
 * of the glyph picture, so one texture serves both. The order of the vertices is the order of
 * painting.
 */
#include "render/text_layout.h"

#include <algorithm>

namespace velkor {

namespace {

float edgeX(RegionEdge edge, float aspect) {
    switch (edge) {
    case RegionEdge::Left:
        return -aspect;
    case RegionEdge::Right:
        return aspect;
    case RegionEdge::Centre:
        break;
    }
    return 0.0f;
}

struct Rectangle {
    float left;
    float bottom;
    float right;
    float top;
};

// The texture coordinates of a box of the picture (rows counted from the top).
Rectangle pictureArea(const GlyphBox& box, const GlyphMetrics& metrics) {
    const auto w = static_cast<float>(metrics.pictureWidth);
    const auto h = static_cast<float>(metrics.pictureHeight);
    // Rows count downwards and v upwards, so the box's last row gives the lower v: in a picture
    // 100 high, y 10 and height 20 give v from 0.7 to 0.9.
    return {static_cast<float>(box.x) / w, 1.0f - static_cast<float>(box.y + box.height) / h,
            static_cast<float>(box.x + box.width) / w, 1.0f - static_cast<float>(box.y) / h};
}

void addQuad(std::vector<TextVertex>& vertices, const Rectangle& place, const Rectangle& uv, glm::vec4 colour) {
    const TextVertex bottomLeft{{place.left, place.bottom, 0.0f}, {uv.left, uv.bottom}, colour};
    const TextVertex bottomRight{{place.right, place.bottom, 0.0f}, {uv.right, uv.bottom}, colour};
    const TextVertex topRight{{place.right, place.top, 0.0f}, {uv.right, uv.top}, colour};
    const TextVertex topLeft{{place.left, place.top, 0.0f}, {uv.left, uv.top}, colour};
    vertices.insert(vertices.end(), {bottomLeft, bottomRight, topRight, bottomLeft, topRight, topLeft});
}

// The middle of the solid block only, so filtering never reaches its clear surroundings.
Rectangle solidArea(const GlyphMetrics& metrics) {
    const Rectangle block = pictureArea(metrics.solid, metrics);
    const glm::vec2 centre((block.left + block.right) * 0.5f, (block.bottom + block.top) * 0.5f);
    return {centre.x, centre.y, centre.x, centre.y};
}

void addPanel(std::vector<TextVertex>& vertices, const PanelItem& panel, const GlyphMetrics& metrics, float aspect) {
    const glm::vec2 centre(edgeX(panel.edge, aspect) + panel.centre.x, panel.centre.y);
    const Rectangle place{centre.x - panel.halfSize.x, centre.y - panel.halfSize.y, centre.x + panel.halfSize.x,
                          centre.y + panel.halfSize.y};
    addQuad(vertices, place, solidArea(metrics), panel.colour);
}

float alignedStart(const TextItem& item, float width, float aspect) {
    const float x = edgeX(item.edge, aspect) + item.at.x;
    switch (item.align) {
    case TextAlign::Centre:
        return x - width * 0.5f;
    case TextAlign::Right:
        return x - width;
    case TextAlign::Left:
        break;
    }
    return x;
}

void addLine(std::vector<TextVertex>& vertices, const TextItem& item, const GlyphMetrics& metrics, float aspect) {
    const float size = fittedSize(item, metrics, aspect);
    const float unitsPerPixel = size / static_cast<float>(metrics.lineHeight);
    // The width is taken at the fitted size; at item.size a shrunken centred or right-aligned line
    // would start too far left.
    float pen = alignedStart(item, textWidth(item.text, metrics, size), aspect);
    // Glyph tops count upwards from the baseline, which lies one ascent below the line's top.
    const float baseline = item.at.y - static_cast<float>(metrics.ascent) * unitsPerPixel;
    for (const char c : item.text) {
        const GlyphBox* box = metrics.glyph(c);
        if (box == nullptr) {
            // A character without a glyph takes no room here or in textWidth, so the pen ends
            // where the measured width says.
            continue;
        }
        if (box->width > 0 && box->height > 0 && c != ' ') {
            const float left = pen + static_cast<float>(box->left) * unitsPerPixel;
            const float top = baseline + static_cast<float>(box->top) * unitsPerPixel;
            const Rectangle place{left, top - static_cast<float>(box->height) * unitsPerPixel,
                                  left + static_cast<float>(box->width) * unitsPerPixel, top};
            addQuad(vertices, place, pictureArea(*box, metrics), item.colour);
        }
        pen += static_cast<float>(box->advance) * unitsPerPixel;
    }
}

}  // namespace

float textWidth(const std::string& text, const GlyphMetrics& metrics, float size) {
    // Advances are summed in whole pixels and scaled once: 300 pixels at line height 40 and size
    // 0.08 are 0.6 wide.
    int advance = 0;
    for (const char c : text) {
        if (const GlyphBox* box = metrics.glyph(c)) {
            advance += box->advance;
        }
    }
    return static_cast<float>(advance) * size / static_cast<float>(metrics.lineHeight);
}

float fittedSize(const TextItem& item, const GlyphMetrics& metrics, float aspect) {
    const float widest = 2.0f * aspect * widestLineShare;
    const float width = textWidth(item.text, metrics, item.size);
    return width > widest ? item.size * widest / width : item.size;
}

std::vector<TextVertex> layoutOverlayText(const OverlayText& text, const GlyphMetrics& metrics, float aspect) {
    std::vector<TextVertex> vertices;
    for (const PanelItem& panel : text.panels) {
        addPanel(vertices, panel, metrics, aspect);
    }
    for (const TextItem& line : text.lines) {
        addLine(vertices, line, metrics, aspect);
    }
    return vertices;
}

}  // namespace velkor
