#include "radar_image.h"

#include "noise.h"
#include "paint.h"
#include "tank_atlas.h"
#include "text.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace velkor::content {

namespace {

constexpr int discSize = 256;
constexpr float discRim = 120.0f;
constexpr int cellSize = 64;
const glm::vec3 ink(0.01f, 0.02f, 0.06f);
const glm::vec3 white(1.0f);

// A signed distance in pixels: negative inside the shape.
using Shape = std::function<float(glm::vec2)>;

// Paints a shape into the cell at (left, top): its fill, and a dark border `border` pixels wide
// around it that keeps it readable over the disc and the ground alike.
void paintShape(Image& image, int left, int top, const Shape& shape, glm::vec3 fill, float border,
                float opacity = 1.0f) {
    for (int y = 0; y < cellSize; ++y) {
        for (int x = 0; x < cellSize; ++x) {
            const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - glm::vec2(cellSize * 0.5f);
            const float distance = shape(p);
            const float outline = smoothstep(border + 0.7f, border - 0.7f, distance);
            blendPixel(image, left + x, top + y, ink, outline * 0.85f * opacity);
            blendPixel(image, left + x, top + y, fill, smoothstep(0.7f, -0.7f, distance) * opacity);
        }
    }
}

float circle(glm::vec2 p, float radius) {
    return glm::length(p) - radius;
}

float ring(glm::vec2 p, float radius, float halfWidth) {
    return std::abs(glm::length(p) - radius) - halfWidth;
}

float diamond(glm::vec2 p, float halfDiagonal) {
    return (std::abs(p.x) + std::abs(p.y) - halfDiagonal) * 0.70710678f;
}

// Distance to the outline of a polygon, negative inside (crossings of a ray to the right).
float polygon(glm::vec2 p, const std::vector<glm::vec2>& corners) {
    float edge = 1e9f;
    bool inside = false;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[(i + 1) % corners.size()];
        edge = std::min(edge, segmentDistance(p, a, b));
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y)) {
            inside = !inside;
        }
    }
    return inside ? -edge : edge;
}

// The own tank: an arrow head pointing to the picture's top.
float arrow(glm::vec2 p) {
    return polygon(p, {{0.0f, -25.0f}, {19.0f, 21.0f}, {0.0f, 11.0f}, {-19.0f, 21.0f}});
}

// The colours the tanks glow in, by kind value (1 scissors to 4 duck).
glm::vec3 kindInk(int kind) {
    return kindPaints[static_cast<std::size_t>(kind)].glow;
}

void paintDisc(Image& image) {
    const glm::vec2 centre(discSize * 0.5f);
    for (int y = 0; y < discSize; ++y) {
        for (int x = 0; x < discSize; ++x) {
            const glm::vec2 p = glm::vec2(x + 0.5f, y + 0.5f) - centre;
            const float r = glm::length(p);
            const float inside = smoothstep(discRim + 0.7f, discRim - 0.7f, r);
            // The dark glass, a little lighter in the quarter the player looks into.
            const float ahead = std::abs(std::atan2(p.x, -p.y)) < 0.785398f ? 1.0f : 0.0f;
            blendPixel(image, x, y, glm::vec3(0.02f, 0.06f, 0.12f), inside * 0.62f);
            blendPixel(image, x, y, glm::vec3(0.35f, 0.6f, 0.8f), inside * ahead * 0.10f);
            // Rings at a third and two thirds of the reach, and the cross through the centre.
            const float rings = std::min(ring(p, discRim / 3.0f, 0.6f), ring(p, discRim * 2.0f / 3.0f, 0.6f));
            const float cross = std::min(std::abs(p.x), std::abs(p.y)) - 0.5f;
            const float grid = std::min(rings, cross);
            blendPixel(image, x, y, glm::vec3(0.55f, 0.8f, 1.0f), inside * smoothstep(0.7f, -0.7f, grid) * 0.28f);
            // The rim, and a notch at its top where the look points.
            const float rim = ring(p, discRim - 1.5f, 1.6f);
            const float notch =
                polygon(p, {{0.0f, -discRim + 12.0f}, {7.0f, -discRim - 1.0f}, {-7.0f, -discRim - 1.0f}});
            const float line = std::min(rim, notch);
            blendPixel(image, x, y, ink, smoothstep(3.2f, 1.8f, line) * 0.7f);
            blendPixel(image, x, y, glm::vec3(0.7f, 0.88f, 1.0f), smoothstep(0.7f, -0.7f, line) * 0.9f);
        }
    }
}

// The cell's top left corner in the picture, for cells 0 to 15 of the right half.
glm::ivec2 cellCorner(int cell) {
    return {discSize + (cell % 4) * cellSize, (cell / 4) * cellSize};
}

void paintCell(Image& image, int cell, const Shape& shape, glm::vec3 fill, float border, float opacity = 1.0f) {
    const glm::ivec2 corner = cellCorner(cell);
    paintShape(image, corner.x, corner.y, shape, fill, border, opacity);
}

}  // namespace

Image radarPicture() {
    Image image(2 * discSize, discSize, 4);
    // Clear texels carry the border's colour, so filtered edges stay dark, not white.
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            image.setRgb(x, y, ink);
        }
    }
    paintDisc(image);
    for (int kind = 1; kind <= 4; ++kind) {
        const glm::vec3 colour = kindInk(kind);
        paintCell(image, kind - 1, [](glm::vec2 p) { return circle(p, 19.0f); }, colour, 4.0f);
        paintCell(image, 3 + kind, arrow, colour, 4.0f);
        paintCell(image, 7 + kind, [](glm::vec2 p) { return diamond(p, 22.0f); }, colour, 4.0f);
    }
    paintCell(image, 12, [](glm::vec2 p) { return ring(p, 25.0f, 2.2f); }, white, 2.5f);
    paintCell(image, 13, [](glm::vec2 p) { return std::abs(diamond(p, 17.0f)) - 2.2f; }, glm::vec3(0.78f), 2.5f, 0.85f);
    paintCell(image, 14, arrow, white, 4.0f);
    paintCell(image, 15, [](glm::vec2 p) { return circle(p, 19.0f); }, white, 4.0f);
    return image;
}

void writeRadarImage(const std::filesystem::path& folder) {
    writeImage(folder / "radar.png", radarPicture());
}

}  // namespace velkor::content
