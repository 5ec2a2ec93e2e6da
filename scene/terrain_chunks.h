#pragma once
// The terrain's triangles sorted into square blocks, so that the lit pass can leave out the
// blocks a camera cannot see. Sorting changes no picture: the ground is opaque and depth-tested,
// so the nearest surface wins whatever order the triangles come in.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace velkor::scene {

struct TerrainChunk {
    // A run of the sorted index list.
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // The box around the block's triangles, in the terrain's own coordinates.
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
};

struct ChunkedTriangles {
    std::vector<std::uint32_t> indices;
    std::vector<TerrainChunk> chunks;
};

// Sorts the triangles (three indices each) into `chunksAcross` x `chunksAcross` blocks of the
// ground's x-z extent by the centre of each triangle, keeping their order within a block.
// Blocks without triangles are left out.
ChunkedTriangles chunkTriangles(const std::vector<glm::vec3>& positions, const std::vector<std::uint32_t>& indices,
                                int chunksAcross);

struct IndexRange {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// The index runs of the chunks that reach into the view of `clipFromTerrain` (projection x view
// x the terrain's world matrix), nearest to `eye` (in the terrain's coordinates) first, so that
// near hills hide what lies behind them before it is shaded. Runs that follow each other in the
// index list are joined into one draw.
std::vector<IndexRange> visibleRanges(const std::vector<TerrainChunk>& chunks, const glm::mat4& clipFromTerrain,
                                      glm::vec3 eye);

}  // namespace velkor::scene
