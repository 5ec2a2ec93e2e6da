/*
 * Turns height samples into vertices, triangles and smooth shading frames, and reads heights
 * between the samples of a grid. The vertices are placed first, the triangles then refer to them
 * by number, and each triangle finally adds its normal and tangents to its three corners. Those
 * sums need zeroed lists of full length, and the normals can only be brought to unit length once
 * all triangles have been added.
 */
#include "scene/terrain_grid.h"

#include "scene/tangent_space.h"

#include <algorithm>
#include <array>

namespace velkor::scene {

namespace {

void placeVertices(const HeightSamples& samples, const TerrainSize& size, TerrainGrid& grid) {
    const float w = static_cast<float>(samples.width);
    const float h = static_cast<float>(samples.height);
    for (int row = 0; row < samples.height; ++row) {
        for (int column = 0; column < samples.width; ++column) {
            // Dividing by the sample count, not by one less, leaves the last column one spacing
            // short of the far side: 4 samples over a size of 8 lie at -4, -2, 0 and 2.
            const float u = static_cast<float>(column) / w;
            const float v = static_cast<float>(row) / h;
            // A sample of 51 with a maxHeight of 10 gives a height of 2.
            const float height = size.maxHeight * static_cast<float>(samples.at(row, column)) / 255.0f;
            grid.positions.emplace_back((u - 0.5f) * size.sizeX, height, (v - 0.5f) * size.sizeZ);
            grid.texCoords.emplace_back(u * size.textureRepeat, v * size.textureRepeat);
        }
    }
}

// Two triangles for the cell whose first corner is vertex k.
void appendCell(std::uint32_t k, std::uint32_t width, std::vector<std::uint32_t>& indices) {
    // With k = 5 and width 4 the triangles are 5, 10, 6 and 5, 9, 10, sharing the diagonal from 5
    // to 10. This order makes the cross product in addTriangleFrame point up; swapping two corners
    // would turn the normals down.
    indices.insert(indices.end(), {k, k + width + 1, k + 1, k, k + width, k + width + 1});
}

void addTriangleFrame(TerrainGrid& grid, const std::array<std::uint32_t, 3>& corner) {
    const glm::vec3 p0 = grid.positions[corner[0]];
    const glm::vec3 p1 = grid.positions[corner[1]];
    const glm::vec3 p2 = grid.positions[corner[2]];
    // Normalised before adding, so large and small triangles count the same in a vertex's normal.
    const glm::vec3 normal = glm::normalize(glm::cross(p1 - p0, p2 - p0));
    const FaceTangents frame = faceTangents(p0, p1, p2, grid.texCoords[corner[0]], grid.texCoords[corner[1]],
                                            grid.texCoords[corner[2]]);
    // A vertex inside the grid collects from six triangles.
    for (const std::uint32_t k : corner) {
        grid.normals[k] += normal;
        grid.tangents[k] += frame.tangent;
        grid.bitangents[k] += frame.bitangent;
    }
}

}  // namespace

TerrainGrid buildTerrainGrid(const HeightSamples& samples, const TerrainSize& size) {
    TerrainGrid grid;
    const std::size_t vertexCount = static_cast<std::size_t>(samples.width) * static_cast<std::size_t>(samples.height);
    grid.positions.reserve(vertexCount);
    grid.texCoords.reserve(vertexCount);
    placeVertices(samples, size, grid);
    grid.normals.assign(vertexCount, glm::vec3(0.0f));
    grid.tangents.assign(vertexCount, glm::vec3(0.0f));
    grid.bitangents.assign(vertexCount, glm::vec3(0.0f));

    const auto width = static_cast<std::uint32_t>(samples.width);
    for (int row = 0; row + 1 < samples.height; ++row) {
        for (int column = 0; column + 1 < samples.width; ++column) {
            appendCell(static_cast<std::uint32_t>(row) * width + static_cast<std::uint32_t>(column), width, grid.indices);
        }
    }
    for (std::size_t i = 0; i < grid.indices.size(); i += 3) {
        addTriangleFrame(grid, {grid.indices[i], grid.indices[i + 1], grid.indices[i + 2]});
    }
    for (glm::vec3& normal : grid.normals) {
        // A zero sum has no direction to normalise and would give NaN.
        normal = glm::length(normal) > 0.0f ? glm::normalize(normal) : glm::vec3(0.0f, 1.0f, 0.0f);
    }
    return grid;
}

float gridHeightAt(std::span<const float> heights, int columns, int rows, float u, float v) {
    // The cast rounds down because `u` is not negative. Holding the cell back by one serves the
    // last column: with 5 columns and u = 4, j is 3 and fu is 1, which gives exactly column 4
    // without reading past it.
    const int j = std::min(static_cast<int>(u), columns - 2);
    const int i = std::min(static_cast<int>(v), rows - 2);
    const float fu = u - static_cast<float>(j);
    const float fv = v - static_cast<float>(i);
    const auto at = [&](int row, int column) {
        return heights[static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) +
                       static_cast<std::size_t>(column)];
    };
    // Blends along the columns on both rows, then between the rows. This is a curved patch, so
    // inside a cell it can differ from the two flat triangles drawn there.
    const float low = at(i, j) * (1.0f - fu) + at(i, j + 1) * fu;
    const float high = at(i + 1, j) * (1.0f - fu) + at(i + 1, j + 1) * fu;
    return low * (1.0f - fv) + high * fv;
}

}  // namespace velkor::scene
