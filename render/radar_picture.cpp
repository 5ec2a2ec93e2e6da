#include "render/radar_picture.h"

#include <cmath>

namespace velkor::scene {

namespace {

// The picture: 512 x 256 pixels, the disc filling its left half, 64-pixel cells on the right.
constexpr float pictureWidth = 512.0f;
constexpr float pictureHeight = 256.0f;
constexpr float cellPixels = 64.0f;
constexpr int cellsPerRow = 4;

// Shares of the view's half height: the disc's radius and its distance from the edges.
constexpr float discRadius = 0.22f;
constexpr float discMargin = 0.06f;

}  // namespace

RadarUv radarCellUv(int cell) {
    if (cell < 0) {
        return {{0.0f, 0.0f}, {0.5f, 1.0f}};
    }
    const float left = pictureHeight + static_cast<float>(cell % cellsPerRow) * cellPixels;
    const float top = static_cast<float>(cell / cellsPerRow) * cellPixels;
    return {{left / pictureWidth, 1.0f - (top + cellPixels) / pictureHeight},
            {(left + cellPixels) / pictureWidth, 1.0f - top / pictureHeight}};
}

RadarPlacement radarPlacement(const glm::mat4& projection, float depth) {
    const float halfHeight = depth / std::abs(projection[1][1]);
    const float halfWidth = depth / std::abs(projection[0][0]);
    const float radius = discRadius * halfHeight;
    const float inset = discMargin * halfHeight + radius;
    return {{-halfWidth + inset, -halfHeight + inset}, radius};
}

std::vector<float> radarVertices(const RadarPlacement& placement, std::span<const RadarSymbol> symbols) {
    // The corners counter-clockwise from the bottom left, as two triangles.
    static constexpr glm::vec2 corners[6] = {{-1, -1}, {1, -1}, {1, 1}, {-1, -1}, {1, 1}, {-1, 1}};
    std::vector<float> vertices;
    vertices.reserve(symbols.size() * 6 * radarVertexFloats);
    for (const RadarSymbol& symbol : symbols) {
        const RadarUv uv = radarCellUv(symbol.cell);
        const float c = std::cos(symbol.turn);
        const float s = std::sin(symbol.turn);
        for (const glm::vec2 corner : corners) {
            const glm::vec2 turned(c * corner.x - s * corner.y, s * corner.x + c * corner.y);
            const glm::vec2 onDisc = symbol.at + turned * symbol.size;
            const glm::vec2 position = placement.centre + onDisc * placement.radius;
            const glm::vec2 texture = glm::mix(uv.min, uv.max, (corner + 1.0f) * 0.5f);
            vertices.insert(vertices.end(), {position.x, position.y, 0.0f, texture.x, texture.y});
        }
    }
    return vertices;
}

}  // namespace velkor::scene
