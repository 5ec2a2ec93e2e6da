#pragma once
// Which cells of the ground its own hills can never shade from the sun. The sun's shadow map
// holds the ground's slopes that face away from the sun; a cell whose every point sees the sun
// well clear of the hills, and faces it at a fair angle, reads "lit" from every lookup of the
// lit shader's filter. The ground draws such cells without the lookup while nothing else casts
// a shadow on them.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace velkor::scene {

struct SunExposureSettings {
    // The sun must clear the ground by this much, in the ground's height units, from one cell
    // away onwards (nearer, the angle below answers for the slope).
    float clearance = 0.3f;
    // Every corner's normal must face the sun with at least this cosine.
    float smallestCosine = 0.2f;
};

// One flag a cell, row by row (`width - 1` cells a row), for a grid laid out as the terrain grid
// does (vertex k = row * width + column, evenly spaced along x and z, height in y) with
// `normals` per vertex, and a sun towards `toSun` in the grid's own coordinates. A cell is open
// when every vertex of the cells around it (3 x 3 cells) is: the filter reads a little beside the
// point it looks up. Grids smaller than 2 x 2 have no cells.
std::vector<std::uint8_t> cellsOpenToSun(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                                         int width, int height, glm::vec3 toSun,
                                         const SunExposureSettings& settings = {});

}  // namespace velkor::scene
