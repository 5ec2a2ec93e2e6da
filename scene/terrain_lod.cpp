/*
 * Cuts a height grid into blocks with several levels of detail and chooses, for each view, the
 * index runs to draw. The builder appends each level's surface and then its skirts, the walls
 * below shared edges that hide gaps between unlike neighbours, to one index list. For a view, a
 * level is chosen for each block from its measured height error and its distance, and skirts are
 * added where neighbours differ. The later functions take such runs apart again and depend on that
 * layout and on level 0 being the grid itself.
 */
#include "scene/terrain_lod.h"

#include "scene/view_culling.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <utility>

namespace velkor::scene {

namespace {

// The grid lines a level keeps between `first` and `last`: every `step`-th, and the last one.
std::vector<int> sampleLines(int first, int last, int step) {
    std::vector<int> lines;
    for (int line = first; line < last; line += step) {
        lines.push_back(line);
    }
    // Keeping the last line makes every level reach the block's border, where the neighbour
    // begins; block corners are thus present at all levels.
    lines.push_back(last);
    return lines;
}

// One side of a block along grid line `line` (a row when `rowEdge`, else a column), from grid
// line `first` to `last` across it.
struct BlockEdge {
    bool rowEdge = true;
    int line = 0;
    int first = 0;
    int last = 0;
};

// The sides of a block that another block shares; the ground's outer rim has no neighbour.
std::vector<BlockEdge> innerEdges(const CellSpan& cells, int width, int height) {
    std::vector<BlockEdge> edges;
    // Blocks include the grid lines on both their borders, so one block's last row is the next
    // one's first. Row 0 and row `height - 1` have nothing beyond them.
    if (cells.firstRow > 0) {
        edges.push_back({true, cells.firstRow, cells.firstColumn, cells.lastColumn});
    }
    if (cells.lastRow < height - 1) {
        edges.push_back({true, cells.lastRow, cells.firstColumn, cells.lastColumn});
    }
    if (cells.firstColumn > 0) {
        edges.push_back({false, cells.firstColumn, cells.firstRow, cells.lastRow});
    }
    if (cells.lastColumn < width - 1) {
        edges.push_back({false, cells.lastColumn, cells.firstRow, cells.lastRow});
    }
    return edges;
}

// Skirts reach this much below the widest gap they close, for rounding and the rasteriser's
// pixels along the edge.
constexpr float skirtMargin = 0.05f;

// One builder serves one terrain: the index list, the skirt vertices and their lookup grow across
// all blocks. Within a block the levels must be built before deepenSkirts runs, as that only
// adjusts skirt vertices that already exist.
class LodBuilder {
public:
    LodBuilder(const std::vector<glm::vec3>& positions, int width, int height)
        : positions_(positions), width_(width), height_(height) {}

    TerrainLod build(int cellsPerBlock, int levelCount);

private:
    std::uint32_t vertex(int row, int column) const {
        return static_cast<std::uint32_t>(row) * static_cast<std::uint32_t>(width_) + static_cast<std::uint32_t>(column);
    }
    float heightAt(int row, int column) const { return positions_[vertex(row, column)].y; }
    // `along` counts columns on a row edge and rows on a column edge.
    std::uint32_t edgeVertex(const BlockEdge& edge, int along) const {
        return edge.rowEdge ? vertex(edge.line, along) : vertex(along, edge.line);
    }
    std::uint32_t skirtVertex(std::uint32_t gridVertex);

    TerrainLevel buildLevel(const CellSpan& cells, int step);
    void appendSurface(const std::vector<int>& columns, const std::vector<int>& rows);
    void appendSkirts(const CellSpan& cells, const std::vector<int>& columns, const std::vector<int>& rows);
    void appendSkirtEdge(const std::vector<std::uint32_t>& edge);
    float edgeError(const BlockEdge& edge, int levelCount) const;
    void deepenSkirts(const CellSpan& cells, int levelCount);
    float cellError(int firstColumn, int lastColumn, int firstRow, int lastRow) const;
    float surfaceError(const std::vector<int>& columns, const std::vector<int>& rows) const;

    // Held by reference, so the positions must outlive the builder.
    const std::vector<glm::vec3>& positions_;
    int width_;
    int height_;
    TerrainLod lod_;
    // From a grid vertex to the skirt vertex below it. All levels and both blocks at an edge share
    // the entry, so a grid vertex gets at most one.
    std::unordered_map<std::uint32_t, std::uint32_t> skirtOf_;
};

std::uint32_t LodBuilder::skirtVertex(std::uint32_t gridVertex) {
    // One lookup both finds an existing entry and reserves a new one; the zero is overwritten at
    // once when the entry is new.
    const auto [entry, added] = skirtOf_.try_emplace(gridVertex, 0u);
    if (added) {
        // Skirt vertices are numbered after all positions, in the order of skirtSources, so the
        // number must be taken before the push. With 25 positions and two skirt vertices made, the
        // next is 27.
        entry->second = static_cast<std::uint32_t>(positions_.size() + lod_.skirtSources.size());
        lod_.skirtSources.push_back(gridVertex);
        // The depth stays zero until deepenSkirts has measured the edge.
        lod_.skirtDepths.push_back(0.0f);
    }
    return entry->second;
}

// Two triangles per cell with the full grid's diagonal, from the cell's first corner to the
// opposite one, so level 0 is the grid itself.
void LodBuilder::appendSurface(const std::vector<int>& columns, const std::vector<int>& rows) {
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
            const std::uint32_t corner = vertex(rows[r], columns[c]);
            const std::uint32_t right = vertex(rows[r], columns[c + 1]);
            const std::uint32_t below = vertex(rows[r + 1], columns[c]);
            const std::uint32_t opposite = vertex(rows[r + 1], columns[c + 1]);
            // The same corner order as the grid's own cells. surfaceRunsByCell counts on six
            // indices a cell, row by row, so a change here must be made there too.
            lod_.indices.insert(lod_.indices.end(), {corner, opposite, right, corner, below, opposite});
        }
    }
}

void LodBuilder::appendSkirtEdge(const std::vector<std::uint32_t>& edge) {
    for (std::size_t i = 0; i + 1 < edge.size(); ++i) {
        const std::uint32_t top0 = edge[i];
        const std::uint32_t top1 = edge[i + 1];
        const std::uint32_t bottom0 = skirtVertex(top0);
        const std::uint32_t bottom1 = skirtVertex(top1);
        // Two triangles form the wall between neighbouring samples; an edge with 5 samples gives 4
        // walls and 24 indices.
        lod_.indices.insert(lod_.indices.end(), {top0, bottom0, top1, top1, bottom0, bottom1});
    }
}

void LodBuilder::appendSkirts(const CellSpan& cells, const std::vector<int>& columns, const std::vector<int>& rows) {
    for (const BlockEdge& edge : innerEdges(cells, width_, height_)) {
        std::vector<std::uint32_t> vertices;
        // The skirt hangs from the level's own samples, so its top follows exactly the edge of
        // that level's surface and leaves no slit.
        for (const int along : edge.rowEdge ? columns : rows) {
            vertices.push_back(edgeVertex(edge, along));
        }
        appendSkirtEdge(vertices);
    }
}

// The largest vertical distance between the grid's line along a block edge and a coarser
// level's, which joins every 2^level-th sample of it with straight lines.
float LodBuilder::edgeError(const BlockEdge& edge, int levelCount) const {
    const auto heightAlong = [&](int along) { return positions_[edgeVertex(edge, along)].y; };
    float error = 0.0f;
    // Level 0 passes through every sample and has no error, so the comparison starts at 1.
    for (int level = 1; level < levelCount; ++level) {
        // Must cut the edge the same way as buildLevel, or the measured gaps would not be the
        // drawn ones.
        const std::vector<int> samples = sampleLines(edge.first, edge.last, 1 << level);
        for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
            const int from = samples[i];
            const int to = samples[i + 1];
            // The two ends lie on the coarse line, so only the samples between them are compared.
            // Heights 0, 3, 2 with a step of 2 give a line height of 1 in the middle and an error
            // of 2.
            for (int along = from + 1; along < to; ++along) {
                const float share = static_cast<float>(along - from) / static_cast<float>(to - from);
                const float coarse = heightAlong(from) + share * (heightAlong(to) - heightAlong(from));
                error = std::max(error, std::abs(coarse - heightAlong(along)));
            }
        }
    }
    return error;
}

// Two blocks sharing an edge draw it at any two levels, whose lines lie apart by at most twice
// the edge's error; the skirt vertices along the edge reach at least that far down. Every
// level's skirt along the edge then hangs deep enough all the way, its bottom running straight
// between two such vertices.
void LodBuilder::deepenSkirts(const CellSpan& cells, int levelCount) {
    for (const BlockEdge& edge : innerEdges(cells, width_, height_)) {
        // The factor covers one level's line lying above the grid while the other's lies below. An
        // error of 0.4 gives a depth of 0.85.
        const float depth = 2.0f * edgeError(edge, levelCount) + skirtMargin;
        for (int along = edge.first; along <= edge.last; ++along) {
            // A plain lookup, so that no skirt vertex is created which no triangle uses.
            const auto found = skirtOf_.find(edgeVertex(edge, along));
            if (found != skirtOf_.end()) {
                // Taking off the position count turns the vertex number back into a place in
                // skirtDepths.
                float& skirtDepth = lod_.skirtDepths[found->second - positions_.size()];
                // The largest depth wins because a vertex can belong to several edges: both blocks
                // visit a shared one, and corners lie on edges in both directions. A shallower
                // edge measured later must not lift it.
                skirtDepth = std::max(skirtDepth, depth);
            }
        }
    }
}

// The largest vertical distance between the grid and the two triangles one coarse cell makes of
// its corners (split along the same diagonal as the grid's cells).
float LodBuilder::cellError(int firstColumn, int lastColumn, int firstRow, int lastRow) const {
    const float h00 = heightAt(firstRow, firstColumn);
    const float h01 = heightAt(firstRow, lastColumn);
    const float h10 = heightAt(lastRow, firstColumn);
    const float h11 = heightAt(lastRow, lastColumn);
    float error = 0.0f;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            // Neither division meets a zero, because sampleLines gives strictly rising lines for a
            // block at least one cell wide.
            const float u = static_cast<float>(column - firstColumn) / static_cast<float>(lastColumn - firstColumn);
            const float v = static_cast<float>(row - firstRow) / static_cast<float>(lastRow - firstRow);
            // The diagonal runs where u equals v, and each side has its own plane through three
            // corners. With h00 = 0, h01 = 4, h11 = 8, u = 0.5 and v = 0.25 the first plane gives
            // 0 + 2 + 1 = 3. On the diagonal both formulas agree, so its samples may go to either
            // side.
            const float coarse = u >= v ? h00 + u * (h01 - h00) + v * (h11 - h01) : h00 + v * (h10 - h00) + u * (h11 - h10);
            error = std::max(error, std::abs(coarse - heightAt(row, column)));
        }
    }
    return error;
}

float LodBuilder::surfaceError(const std::vector<int>& columns, const std::vector<int>& rows) const {
    float error = 0.0f;
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::size_t c = 0; c + 1 < columns.size(); ++c) {
            // The worst cell decides for the whole block, since a block is drawn at a single
            // level.
            error = std::max(error, cellError(columns[c], columns[c + 1], rows[r], rows[r + 1]));
        }
    }
    return error;
}

TerrainLevel LodBuilder::buildLevel(const CellSpan& cells, int step) {
    const std::vector<int> columns = sampleLines(cells.firstColumn, cells.lastColumn, step);
    const std::vector<int> rows = sampleLines(cells.firstRow, cells.lastRow, step);
    TerrainLevel level;
    // Taken before anything is appended. The surface goes first and the skirts directly after it,
    // so a draw can take the surface alone or both by changing only the count.
    level.firstIndex = static_cast<std::uint32_t>(lod_.indices.size());
    appendSurface(columns, rows);
    level.surfaceIndexCount = static_cast<std::uint32_t>(lod_.indices.size()) - level.firstIndex;
    appendSkirts(cells, columns, rows);
    // Whatever was added after the surface. For 2 x 2 coarse cells with two shared sides that is 2
    // x 2 walls of 6 indices, 24, after 24 for the surface.
    level.skirtIndexCount =
        static_cast<std::uint32_t>(lod_.indices.size()) - level.firstIndex - level.surfaceIndexCount;
    level.heightError = surfaceError(columns, rows);
    return level;
}

TerrainLod LodBuilder::build(int cellsPerBlock, int levelCount) {
    cellsPerBlock = std::max(cellsPerBlock, 1);
    levelCount = std::max(levelCount, 1);
    const int cellsAcross = width_ - 1;
    const int cellsDown = height_ - 1;
    // Rounded up so that a remainder gets its own block: 10 cells at 4 a block make 3 blocks, the
    // last 2 cells wide.
    lod_.blocksAcross = (cellsAcross + cellsPerBlock - 1) / cellsPerBlock;
    lod_.blocksDown = (cellsDown + cellsPerBlock - 1) / cellsPerBlock;
    for (int blockRow = 0; blockRow < lod_.blocksDown; ++blockRow) {
        for (int blockColumn = 0; blockColumn < lod_.blocksAcross; ++blockColumn) {
            // The minimum cuts the last block off at the ground's rim.
            const CellSpan cells{blockRow * cellsPerBlock, std::min((blockRow + 1) * cellsPerBlock, cellsDown),
                                 blockColumn * cellsPerBlock, std::min((blockColumn + 1) * cellsPerBlock, cellsAcross)};
            TerrainBlock block;
            block.column = blockColumn;
            block.row = blockRow;
            block.cells = cells;
            block.low = glm::vec3(std::numeric_limits<float>::max());
            block.high = glm::vec3(std::numeric_limits<float>::lowest());
            // Every grid vertex of the block goes into the box, borders included, not just those a
            // coarse level keeps, so one box serves all levels.
            for (int row = cells.firstRow; row <= cells.lastRow; ++row) {
                for (int column = cells.firstColumn; column <= cells.lastColumn; ++column) {
                    block.low = glm::min(block.low, positions_[vertex(row, column)]);
                    block.high = glm::max(block.high, positions_[vertex(row, column)]);
                }
            }
            for (int level = 0; level < levelCount; ++level) {
                // The step doubles with each level: 1, 2, 4. Once it exceeds the block's width and
                // depth, only the four corners remain.
                TerrainLevel built = buildLevel(cells, 1 << level);
                if (!block.levels.empty()) {
                    // A coarser level can happen to measure less error than a finer one. Carrying
                    // the larger value on keeps the errors from falling with the level, which lets
                    // levelFor stop at the first one that is too coarse.
                    built.heightError = std::max(built.heightError, block.levels.back().heightError);
                }
                block.levels.push_back(built);
            }
            // Runs after the last level, when all skirt vertices of the block exist.
            deepenSkirts(cells, levelCount);
            // Blocks are stored row by row, so block (column, row) is number row * blocksAcross +
            // column; visibleRanges finds neighbours that way.
            lod_.blocks.push_back(std::move(block));
        }
    }
    // Moves the result out and leaves the builder without it, so build serves for one call.
    return std::move(lod_);
}

float distanceToBox(glm::vec3 eye, glm::vec3 low, glm::vec3 high) {
    // An eye inside the box is its own nearest point, which makes the distance zero.
    const glm::vec3 nearest = glm::clamp(eye, low, high);
    return glm::length(nearest - eye);
}

}  // namespace

TerrainLod buildTerrainLod(const std::vector<glm::vec3>& positions, int width, int height, int cellsPerBlock,
                           int levelCount) {
    // Without a full cell, or with too few positions for the stated size, there is nothing to
    // build and the result has no blocks.
    if (width < 2 || height < 2 || positions.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
        return {};
    }
    return LodBuilder(positions, width, height).build(cellsPerBlock, levelCount);
}

int levelFor(const TerrainBlock& block, float distance, float pixelsPerUnit, float pixelError) {
    int chosen = 0;
    for (int level = 1; level < static_cast<int>(block.levels.size()); ++level) {
        // With 900 pixels per unit, a pixelError of 2 and a distance of 450, errors up to 1 are
        // accepted: levels with 0.3, 0.8 and 1.5 give level 2. At distance zero only levels with
        // no error pass, so flat ground may still be drawn coarsely right at the eye.
        const float error = block.levels[static_cast<std::size_t>(level)].heightError;
        // Error x pixelsPerUnit / distance <= pixelError, without dividing by a zero distance.
        if (error * pixelsPerUnit > pixelError * distance) {
            break;
        }
        chosen = level;
    }
    return chosen;
}

std::vector<IndexRange> visibleRanges(const TerrainLod& lod, const TerrainView& view, const LodSettings& settings) {
    // Levels are settled for all blocks before any range is made, those out of view included,
    // because the skirt decision below compares each block with its neighbours.
    std::vector<int> levels(lod.blocks.size(), 0);
    for (std::size_t i = 0; i < lod.blocks.size(); ++i) {
        const TerrainBlock& block = lod.blocks[i];
        levels[i] =
            levelFor(block, distanceToBox(view.eye, block.low, block.high), view.pixelsPerUnit, settings.pixelError);
    }
    const auto levelAt = [&](int column, int row, int fallback) {
        if (column < 0 || row < 0 || column >= lod.blocksAcross || row >= lod.blocksDown) {
            // Beyond the ground the block's own level is returned, so the outer rim never counts
            // as a difference.
            return fallback;
        }
        return levels[static_cast<std::size_t>(row * lod.blocksAcross + column)];
    };

    std::vector<std::pair<float, IndexRange>> visible;
    for (std::size_t i = 0; i < lod.blocks.size(); ++i) {
        const TerrainBlock& block = lod.blocks[i];
        if (boxOutsideView(view.clipFromTerrain, block.low, block.high)) {
            continue;
        }
        const int level = levels[i];
        // Four sides are enough: diagonal neighbours meet only in a corner, which every level
        // keeps at its true height. Both blocks at an unlike edge see the difference, so both draw
        // their skirts.
        const bool neighbourDiffers = levelAt(block.column - 1, block.row, level) != level ||
                                      levelAt(block.column + 1, block.row, level) != level ||
                                      levelAt(block.column, block.row - 1, level) != level ||
                                      levelAt(block.column, block.row + 1, level) != level;
        const TerrainLevel& run = block.levels[static_cast<std::size_t>(level)];
        // One flag covers the whole block, so a single unlike neighbour brings in the skirts of
        // all its shared sides.
        const std::uint32_t count = run.surfaceIndexCount + (neighbourDiffers ? run.skirtIndexCount : 0u);
        visible.emplace_back(distanceToBox(view.eye, block.low, block.high),
                             IndexRange{run.firstIndex, count, static_cast<std::uint32_t>(i)});
    }
    // Nearest first, so that near ground can hide what lies behind it before that is shaded; ties
    // keep the block order.
    std::stable_sort(visible.begin(), visible.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<IndexRange> ranges;
    ranges.reserve(visible.size());
    for (const auto& entry : visible) {
        // Each range stays tied to its block number, which splitByGrid uses to find the block's
        // levels, so adjoining runs are not joined.
        ranges.push_back(entry.second);
    }
    return ranges;
}

GridRuns splitByGrid(const TerrainLod& lod, const std::vector<IndexRange>& ranges) {
    GridRuns runs;
    for (const IndexRange& range : ranges) {
        // A block number outside the list throws instead of reading past its end.
        const TerrainBlock& block = lod.blocks.at(range.block);
        // Only a range starting at level 0 lies on the full grid; coarser levels go to offGrid
        // whole.
        if (block.levels.empty() || range.firstIndex != block.levels.front().firstIndex) {
            runs.offGrid.push_back(range);
            continue;
        }
        // Cuts the run where the skirts begin. With level 0 at index 600, 384 surface indices and
        // 96 for skirts, a range of 480 becomes 384 on the grid from 600 and 96 off it from 984.
        // The minimum allows for a range shorter than the surface.
        const std::uint32_t surface = std::min(range.indexCount, block.levels.front().surfaceIndexCount);
        runs.onGrid.push_back(IndexRange{range.firstIndex, surface, range.block});
        if (range.indexCount > surface) {
            runs.offGrid.push_back(IndexRange{range.firstIndex + surface, range.indexCount - surface, range.block});
        }
    }
    return runs;
}

std::optional<int> levelStartingAt(const TerrainBlock& block, std::uint32_t firstIndex) {
    for (std::size_t level = 0; level < block.levels.size(); ++level) {
        // At most one level can match, as each one has at least one cell and so starts at an index
        // of its own.
        if (block.levels[level].firstIndex == firstIndex) {
            return static_cast<int>(level);
        }
    }
    return std::nullopt;
}

std::vector<KeyedRange> surfaceRunsByCell(const TerrainLod& lod, std::uint32_t blockIndex, int level,
                                          const std::function<std::uint64_t(const CellSpan&)>& keyOf) {
    const TerrainBlock& block = lod.blocks.at(blockIndex);
    std::vector<KeyedRange> runs;
    // An unknown level gives no runs; the check also keeps the shift below from a negative count.
    if (level < 0 || level >= static_cast<int>(block.levels.size())) {
        return runs;
    }
    // The same lines as the level was built from (see buildLevel); two triangles, six indices,
    // a cell.
    const int step = 1 << level;
    const std::vector<int> columns = sampleLines(block.cells.firstColumn, block.cells.lastColumn, step);
    const std::vector<int> rows = sampleLines(block.cells.firstRow, block.cells.lastRow, step);
    constexpr std::uint32_t indicesPerCell = 6;
    // Moves on by one cell's indices in step with the loops, so it points at the current cell only
    // while they go through rows and columns in the order of appendSurface. Skirts come after the
    // surface and are not reached.
    std::uint32_t first = block.levels[static_cast<std::size_t>(level)].firstIndex;
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (std::size_t c = 0; c + 1 < columns.size(); ++c, first += indicesPerCell) {
            // The key is asked for once a cell, with the grid lines that bound it; at coarse
            // levels such a cell spans several grid cells.
            const std::uint64_t key = keyOf(CellSpan{rows[r], rows[r + 1], columns[c], columns[c + 1]});
            // Equal keys are joined across the end of a row too, since the next row follows
            // directly in the index list. Two rows with keys A A B and B B A give runs of 12, 18
            // and 6 indices.
            if (!runs.empty() && runs.back().key == key &&
                runs.back().range.firstIndex + runs.back().range.indexCount == first) {
                runs.back().range.indexCount += indicesPerCell;
            } else {
                runs.push_back({key, IndexRange{first, indicesPerCell, blockIndex}});
            }
        }
    }
    return runs;
}

std::vector<IndexRange> fullDetailRanges(const TerrainLod& lod) {
    std::vector<IndexRange> ranges;
    for (std::size_t i = 0; i < lod.blocks.size(); ++i) {
        const TerrainBlock& block = lod.blocks[i];
        if (block.levels.empty()) {
            continue;
        }
        // Skirts are left out: with level 0 in every block, neighbours share all the samples along
        // their edges and no gaps open.
        const TerrainLevel& finest = block.levels.front();
        ranges.push_back(IndexRange{finest.firstIndex, finest.surfaceIndexCount, static_cast<std::uint32_t>(i)});
    }
    return ranges;
}

}  // namespace velkor::scene
