#pragma once
// The triangle grid of a heightmap terrain: one vertex per height sample, two triangles per
// grid cell, with smooth normals and the tangent frame of the normal mapping.

#include "scene/height_samples.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace velkor::scene {

struct TerrainSize {
    float textureRepeat = 1.0f;
    float sizeX = 1.0f;
    float maxHeight = 1.0f;
    float sizeZ = 1.0f;
};

struct TerrainGrid {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> texCoords;
    std::vector<glm::vec3> normals;
    // Summed over the triangles around each vertex, not normalised.
    std::vector<glm::vec3> tangents;
    std::vector<glm::vec3> bitangents;
    // Three a triangle.
    std::vector<std::uint32_t> indices;

    std::size_t triangleCount() const { return indices.size() / 3; }
};

// Vertex k = row * width + column lies at ((column / width - 0.5) * sizeX,
// maxHeight * value / 255, (row / height - 0.5) * sizeZ). A vertex without triangles around it
// (a grid narrower than two samples) gets the normal +y.
TerrainGrid buildTerrainGrid(const HeightSamples& samples, const TerrainSize& size);

// The height between the four nearest of `heights`, a grid of `columns` x `rows` (at least 2 x 2)
// laid out row by row, at column `u` and row `v`, both within the grid.
float gridHeightAt(std::span<const float> heights, int columns, int rows, float u, float v);

}  // namespace velkor::scene
