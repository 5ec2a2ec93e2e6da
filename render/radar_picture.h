#pragma once
// The radar's picture and where it goes: the cells cut from content/radar.png (the content
// generator draws the disc on its left half and 4 x 4 symbol cells on its right half), the
// disc's place in the bottom left corner of a player's region, and the rectangles of the
// symbols on it.

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace velkor::scene {

// Cells of the picture. The kind rows take the kind's value minus one (scissors, rock, paper,
// duck) as offset.
constexpr int radarDiscCell = -1;
constexpr int radarTankCells = 0;
constexpr int radarSelfCells = 4;
constexpr int radarItemCells = 8;
constexpr int radarWarningCell = 12;
constexpr int radarEmptySpotCell = 13;
constexpr int radarPlainSelfCell = 14;
constexpr int radarPlainTankCell = 15;

// The disc's half side in the picture over its rim's radius (128 / 120 pixels).
constexpr float radarDiscSize = 128.0f / 120.0f;

// One symbol: a cell of the picture centred on a point of the disc (radius 1 at the rim, x to
// the right, y up), `size` its half width in the same units, turned counter-clockwise by
// `turn` radians.
struct RadarSymbol {
    int cell = radarDiscCell;
    glm::vec2 at{0.0f};
    float size = radarDiscSize;
    float turn = 0.0f;
};

struct RadarUv {
    glm::vec2 min;
    glm::vec2 max;
};

// Where a cell lies in the picture, in texture coordinates (v = 0 at the picture's bottom).
RadarUv radarCellUv(int cell);

// The disc in the overlay plane `depth` units in front of a camera (x to the right, y up).
struct RadarPlacement {
    glm::vec2 centre{0.0f};
    float radius = 0.0f;
};

// The disc's place for a camera with this projection: in the bottom left corner of its view,
// its diameter a little more than a fifth of the view's height, so that it scales with the
// region.
RadarPlacement radarPlacement(const glm::mat4& projection, float depth);

// Floats per vertex: the position in the overlay plane (x, y, 0) and the texture coordinates.
constexpr int radarVertexFloats = 5;

// Two triangles for each symbol, in order (later ones are drawn over earlier ones).
std::vector<float> radarVertices(const RadarPlacement& placement, std::span<const RadarSymbol> symbols);

}  // namespace velkor::scene
