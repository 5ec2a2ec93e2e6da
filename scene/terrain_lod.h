#pragma once
// The terrain's triangles as square blocks of the height grid, each block at several levels of
// detail: level 0 has every grid cell, each further level every second sample of the one before.
// All levels index the same vertices, so a coarse block keeps the exact heights, texture
// coordinates and normals of the samples it uses. Where two neighbouring blocks are drawn at
// different levels their edges differ; a skirt hanging down from each block's edges closes the
// gap. Per viewport a block takes the coarsest level whose height error, seen from the eye,
// stays within a pixel or two.

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace velkor::scene {

struct TerrainLevel {
    // The level's run of the index list: the block's own triangles first, then its skirt.
    std::uint32_t firstIndex = 0;
    std::uint32_t surfaceIndexCount = 0;
    std::uint32_t skirtIndexCount = 0;
    // The largest vertical distance between this level's surface and the full grid's in the
    // block (never less than that of a finer level).
    float heightError = 0.0f;
};

// A rectangle of grid cells, rows [firstRow, lastRow) and columns [firstColumn, lastColumn): a
// block's, or those one cell of a coarser level covers.
struct CellSpan {
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = 0;
    int lastColumn = 0;
};

struct TerrainBlock {
    // The block's place among the blocks (column, row) and the box around its surface, in the
    // terrain's own coordinates.
    int column = 0;
    int row = 0;
    // Its cells of the grid.
    CellSpan cells;
    glm::vec3 low{0.0f};
    glm::vec3 high{0.0f};
    // Finest first.
    std::vector<TerrainLevel> levels;
};

struct TerrainLod {
    // Indices below the grid's vertex count name grid vertices; index `gridVertexCount + j`
    // names skirt vertex j, a copy of grid vertex `skirtSources[j]` lowered by `skirtDepths[j]`.
    std::vector<std::uint32_t> indices;
    std::vector<TerrainBlock> blocks;
    std::vector<std::uint32_t> skirtSources;
    std::vector<float> skirtDepths;
    int blocksAcross = 0;
    int blocksDown = 0;
};

// Blocks of `cellsPerBlock` x `cellsPerBlock` cells (fewer at the far edges) over a grid of
// `width` x `height` vertices laid out row by row as the terrain grid does, with `levelCount`
// levels each. Each skirt reaches as deep as the widest gap two levels can leave along its
// edge, and no deeper: a skirt costs the rasteriser every pixel it covers, even hidden. Outer
// edges of the ground get no skirt.
TerrainLod buildTerrainLod(const std::vector<glm::vec3>& positions, int width, int height, int cellsPerBlock,
                           int levelCount);

// How a viewport sees the ground: its clip matrix (projection x view x the terrain's world
// matrix), the eye in the terrain's coordinates, and how many pixels one unit covers at unit
// distance (half the viewport's height times the projection's vertical scale).
struct TerrainView {
    glm::mat4 clipFromTerrain{1.0f};
    glm::vec3 eye{0.0f};
    float pixelsPerUnit = 0.0f;
};

// The coarsest level of `block` whose height error seen from `distance` covers at most
// `pixelError` pixels.
int levelFor(const TerrainBlock& block, float distance, float pixelsPerUnit, float pixelError);

struct IndexRange {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    // The block the run belongs to (its place in `TerrainLod::blocks`).
    std::uint32_t block = 0;
};

struct LodSettings {
    // Largest screen-space error of a block, in pixels. Only the outline and the depth of a
    // coarse block change: the lit pass takes the full grid's normal at every point, and looks
    // the sun's shadow (whose map holds the full grid) up at the full grid's height.
    float pixelError = 2.0f;
};

// The index runs to draw for one viewport: the blocks that reach into the view, each at its
// level, with its skirt where a neighbour is drawn at another level, nearest to the eye first so
// that near hills hide what lies behind them before it is shaded.
std::vector<IndexRange> visibleRanges(const TerrainLod& lod, const TerrainView& view, const LodSettings& settings);

// A run of index list and what its cells have in common.
struct KeyedRange {
    std::uint64_t key = 0;
    IndexRange range;
};

// The level of `block` whose own triangles start at `firstIndex`; none for any other index (a
// skirt's, or none of the block's).
std::optional<int> levelStartingAt(const TerrainBlock& block, std::uint32_t firstIndex);

// The surface of level `level` of the block `blockIndex` of `lod`, cut into runs of its cells
// along each row wherever `keyOf` of the grid cells a cell covers changes. A level's rows of
// cells follow each other in the index list, so a run that goes on where the one before ended
// joins it.
std::vector<KeyedRange> surfaceRunsByCell(const TerrainLod& lod, std::uint32_t blockIndex, int level,
                                          const std::function<std::uint64_t(const CellSpan&)>& keyOf);

// Every block at full detail without skirts: the whole ground as the grid has it.
std::vector<IndexRange> fullDetailRanges(const TerrainLod& lod);

// A view's runs split by where their triangles lie: on the full grid's surface (the finest
// level's own triangles) or off it (coarser levels, whose surface lies between the grid's
// samples, and every skirt), each in the order it came.
struct GridRuns {
    std::vector<IndexRange> onGrid;
    std::vector<IndexRange> offGrid;
};
GridRuns splitByGrid(const TerrainLod& lod, const std::vector<IndexRange>& ranges);

}  // namespace velkor::scene
