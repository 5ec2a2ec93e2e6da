#pragma once
// The ground's heights as a bot reads them: a grid of heights over the terrain's square.

#include <glm/glm.hpp>

#include <vector>

namespace velkor::scene {

struct HeightSamples;

struct BotTerrain {
    int columns = 0;
    int rows = 0;
    float sizeX = 0.0f;
    float sizeZ = 0.0f;
    // Row by row (row 0 at -z), metres.
    std::vector<float> heights;

    // The height under (x, z), between the four nearest samples; outside the grid, the edge's.
    float heightAt(float x, float z) const;
};

// The terrain the way the heightmap lays it out: sample (row i, column j) at
// ((j / columns - 0.5) sizeX, maxHeight value / 255, (i / rows - 0.5) sizeZ).
BotTerrain botTerrainFrom(const HeightSamples& samples, float sizeX, float maxHeight, float sizeZ);

// The steepest rise or fall (height per metre) met when going from `from` to `to`.
float steepestSlope(const BotTerrain* terrain, glm::vec3 from, glm::vec3 to);

}  // namespace velkor::scene
