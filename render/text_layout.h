#pragma once
// Lines of text and panels in a player's region, set as quads of the overlay's font. Positions
// and sizes are in units of half the region's height, so text keeps its share of the region
// whatever its size: y runs from -1 (bottom) to 1 (top), x from the edge it is measured from
// (the region spans -aspect to aspect, aspect being its width over its height).

#include "render/glyph_metrics.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace velkor {

// Where an item's x is measured from.
enum class RegionEdge { Left, Centre, Right };

// Which part of a line stands at its x.
enum class TextAlign { Left, Centre, Right };

struct TextItem {
    std::string text;
    RegionEdge edge = RegionEdge::Centre;
    // x from the edge; y the top of the line.
    glm::vec2 at{0.0f};
    // The line's height; a line wider than the region is made smaller until it fits.
    float size = 0.08f;
    TextAlign align = TextAlign::Left;
    glm::vec4 colour{1.0f};

    bool operator==(const TextItem&) const = default;
};

// A plain rectangle (behind text).
struct PanelItem {
    RegionEdge edge = RegionEdge::Centre;
    glm::vec2 centre{0.0f};
    glm::vec2 halfSize{0.0f};
    glm::vec4 colour{0.0f, 0.0f, 0.0f, 0.5f};

    bool operator==(const PanelItem&) const = default;
};

// What one region shows: the panels first, the lines over them.
struct OverlayText {
    std::vector<PanelItem> panels;
    std::vector<TextItem> lines;

    bool empty() const { return panels.empty() && lines.empty(); }
    bool operator==(const OverlayText&) const = default;
};

struct TextVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 colour;
};

// The share of the region's width a line may take before it is made smaller.
constexpr float widestLineShare = 0.96f;

// The width of the text set at this line height (same units).
float textWidth(const std::string& text, const GlyphMetrics& metrics, float size);

// The line height `item` is set at in a region of this aspect.
float fittedSize(const TextItem& item, const GlyphMetrics& metrics, float aspect);

// Two triangles per panel and per character with ink, panels first; texture coordinates with
// v = 0 at the picture's bottom row, as the picture is uploaded.
std::vector<TextVertex> layoutOverlayText(const OverlayText& text, const GlyphMetrics& metrics, float aspect);

}  // namespace velkor
