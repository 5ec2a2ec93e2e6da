/*
 * Finds the grid cells the sun reaches unhindered, first vertex by vertex and then cell by cell.
 * The heights are copied into a surface that can be read between the samples, and from each vertex
 * a ray is marched towards the sun and compared with it. The cell pass then combines the finished
 * vertex flags of a small neighbourhood. Unusable sizes give an empty list, while a sun at or
 * below the horizon gives a zero for each cell.
 */
#include "scene/sun_exposure.h"

#include "scene/terrain_grid.h"

#include <algorithm>
#include <cmath>

namespace velkor::scene {

namespace {

// Origin and spacing come from the first vertex and its two neighbours alone, so the grid must be
// evenly spaced along x and z and at least 2 x 2; the caller checks the size.
class GridSurface {
public:
    GridSurface(const std::vector<glm::vec3>& positions, int width, int height)
        : width_(width),
          height_(height),
          origin_(positions.front().x, positions.front().z),
          spacing_(positions[1].x - positions[0].x, positions[static_cast<std::size_t>(width)].z - positions[0].z) {
        heights_.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (std::size_t i = 0; i < static_cast<std::size_t>(width) * static_cast<std::size_t>(height); ++i) {
            heights_.push_back(positions[i].y);
            highest_ = std::max(highest_, positions[i].y);
        }
    }

    float highest() const { return highest_; }
    // The wider of the spacings along x and z, and the narrower.
    float widerSpacing() const { return std::max(std::abs(spacing_.x), std::abs(spacing_.y)); }
    float narrowerSpacing() const { return std::min(std::abs(spacing_.x), std::abs(spacing_.y)); }

    // The bilinear height of the grid at (x, z); none outside it.
    bool heightAt(glm::vec2 point, float& height) const {
        // The spacing keeps its sign, so a grid running towards negative x still gives positive
        // coordinates. With origin -50 and spacing 10, x = 25 becomes 7.5, halfway between columns
        // 7 and 8.
        const glm::vec2 grid = (point - origin_) / spacing_;
        // Written as a negated "inside" test so that a NaN coordinate counts as outside.
        if (!(grid.x >= 0.0f && grid.y >= 0.0f && grid.x <= static_cast<float>(width_ - 1) &&
              grid.y <= static_cast<float>(height_ - 1))) {
            return false;
        }
        height = gridHeightAt(heights_, width_, height_, grid.x, grid.y);
        return true;
    }

private:
    std::vector<float> heights_;
    int width_;
    int height_;
    glm::vec2 origin_;
    glm::vec2 spacing_;
    float highest_ = -INFINITY;
};

// Whether the sun, seen from `point` with the surface normal `normal`, faces it well enough and
// clears the grid's hills by the settings' clearance from one cell away onwards.
bool pointOpenToSun(const GridSurface& surface, glm::vec3 point, glm::vec3 normal, glm::vec3 toSun,
                    const SunExposureSettings& settings) {
    const float normalLength = glm::length(normal);
    // `toSun` must have unit length, as only the normal's length is divided out. The negated
    // comparison also turns away a zero or NaN normal before the division.
    if (!(normalLength > 0.0f) || glm::dot(normal, toSun) / normalLength < settings.smallestCosine) {
        return false;
    }
    const glm::vec2 across(toSun.x, toSun.z);
    const float acrossLength = glm::length(across);
    if (acrossLength < 1e-6f) {
        // The sun straight overhead: a height field cannot hang over itself.
        return true;
    }
    const glm::vec2 way = across / acrossLength;
    // Height gained per unit travelled over the ground: a sun at (0.6, 0.8, 0) rises 0.8 / 0.6 =
    // 1.33.
    const float risePerUnit = toSun.y / acrossLength;
    // Half the narrower spacing keeps successive samples at most half a cell apart along either
    // axis.
    const float step = 0.5f * surface.narrowerSpacing();
    // The loop has no limit of its own: it ends at a hill, beyond the grid's rim or above the
    // highest point. The caller admits only a sun with positive y, so the ray keeps climbing.
    for (float distance = surface.widerSpacing();; distance += step) {
        const float rayHeight = point.y + distance * risePerUnit;
        // No ground further on can reach the ray any more, so the rest of the march is saved.
        if (rayHeight - settings.clearance >= surface.highest()) {
            return true;
        }
        float ground = 0.0f;
        if (!surface.heightAt(glm::vec2(point.x, point.z) + way * distance, ground)) {
            return true;
        }
        if (ground > rayHeight - settings.clearance) {
            return false;
        }
    }
}

}  // namespace

std::vector<std::uint8_t> cellsOpenToSun(const std::vector<glm::vec3>& positions, const std::vector<glm::vec3>& normals,
                                         int width, int height, glm::vec3 toSun, const SunExposureSettings& settings) {
    // Negative sizes become zero before the unsigned conversion, which would turn them into huge
    // counts.
    const std::size_t vertexCount =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0));
    if (width < 2 || height < 2 || positions.size() < vertexCount || normals.size() < vertexCount) {
        return {};
    }
    const std::size_t cellCount = static_cast<std::size_t>(width - 1) * static_cast<std::size_t>(height - 1);
    const float sunLength = glm::length(toSun);
    if (!(sunLength > 0.0f) || !(toSun.y > 0.0f)) {
        // No sun above the horizon: nothing is open.
        return std::vector<std::uint8_t>(cellCount, 0);
    }
    const glm::vec3 sun = toSun / sunLength;
    const GridSurface surface(positions, width, height);
    std::vector<std::uint8_t> vertexOpen(vertexCount);
    for (std::size_t i = 0; i < vertexCount; ++i) {
        vertexOpen[i] = pointOpenToSun(surface, positions[i], normals[i], sun, settings) ? 1 : 0;
    }
    std::vector<std::uint8_t> cells(cellCount, 0);
    for (int row = 0; row + 1 < height; ++row) {
        for (int column = 0; column + 1 < width; ++column) {
            bool open = true;
            // A cell's corners lie on rows `row` and `row + 1`, so one row more on either side
            // covers the neighbouring cells. At the rim the range is cut: column 0 looks at
            // columns 0 to 2. The first closed vertex ends both loops.
            for (int r = std::max(row - 1, 0); open && r <= std::min(row + 2, height - 1); ++r) {
                for (int c = std::max(column - 1, 0); open && c <= std::min(column + 2, width - 1); ++c) {
                    open = vertexOpen[static_cast<std::size_t>(r) * static_cast<std::size_t>(width) +
                                      static_cast<std::size_t>(c)] != 0;
                }
            }
            // Cells are laid out `width - 1` to a row, unlike the vertices.
            cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(width - 1) +
                  static_cast<std::size_t>(column)] = open ? 1 : 0;
        }
    }
    return cells;
}

}  // namespace velkor::scene
