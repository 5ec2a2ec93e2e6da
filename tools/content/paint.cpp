/*
 * Paints a material's colour, relief and glow in one pass: fill asks a callback for a texel at
 * each pixel, and set stores its three parts at the same position.
 */
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace velkor::content {

Canvas::Canvas(int pixelsWide, int pixelsHigh)
    : colour(pixelsWide, pixelsHigh, 3), height(pixelsWide, pixelsHigh, 1, 0.5f), glow(pixelsWide, pixelsHigh, 3) {}

void Canvas::set(int x, int y, const Texel& texel) {
    colour.setRgb(x, y, texel.colour);
    height.setValue(x, y, texel.height);
    glow.setRgb(x, y, texel.glow);
}

void Canvas::fill(const UvRect& rect, const std::function<Texel(glm::vec2 pixel)>& paint) {
    // Rectangles that share an edge round it to the same pixel, and the end pixel is left out, so
    // they neither overlap nor leave a gap.
    const int x0 = static_cast<int>(std::lround(rect.min.x * colour.width));
    const int x1 = static_cast<int>(std::lround(rect.max.x * colour.width));
    const int y0 = static_cast<int>(std::lround(rect.min.y * colour.height));
    const int y1 = static_cast<int>(std::lround(rect.max.y * colour.height));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            set(x, y, paint(glm::vec2(static_cast<float>(x - x0) + 0.5f, static_cast<float>(y - y0) + 0.5f)));
        }
    }
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    // A segment of no length gives t = 0 instead of a division by zero, leaving the distance to a.
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

}  // namespace velkor::content
