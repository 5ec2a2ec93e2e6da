#include "scene/sun_exposure.h"
#include "scene/height_samples.h"
#include "scene/terrain_grid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

using velkor::scene::cellsOpenToSun;
using velkor::scene::TerrainGrid;

namespace {

constexpr int side = 64;

// 64 x 64 samples one unit apart; a grey step is 0.1 units of height.
TerrainGrid makeGrid(const std::function<std::uint8_t(int row, int column)>& grey) {
    return velkor::scene::buildTerrainGrid(velkor::scene::makeHeightSamples(side, side, grey),
                                           velkor::scene::TerrainSize{1.0f, 64.0f, 25.5f, 64.0f});
}

// The sun `elevation` degrees above the horizon, shining towards growing z (rows).
glm::vec3 sunTowardsRows(float elevation) {
    const float radians = glm::radians(elevation);
    return {0.0f, std::sin(radians), -std::cos(radians)};
}

std::vector<std::uint8_t> openCells(const TerrainGrid& grid, glm::vec3 toSun) {
    return cellsOpenToSun(grid.positions, grid.normals, side, side, toSun);
}

bool openAt(const std::vector<std::uint8_t>& cells, int row, int column) {
    return cells.at(static_cast<std::size_t>(row * (side - 1) + column)) != 0;
}

TEST(SunExposure, FlatGroundIsOpenWhileTheSunStandsHighEnough) {
    const TerrainGrid flat = makeGrid([](int, int) { return 50; });
    struct Case {
        glm::vec3 toSun;
        bool open;
    };
    const Case cases[] = {
        {sunTowardsRows(24.0f), true},    // the arena's sun
        {sunTowardsRows(90.0f), true},    // straight overhead
        {sunTowardsRows(8.0f), false},    // grazing: the lookups may read the ground's own slopes
        {sunTowardsRows(-10.0f), false},  // below the horizon
        {glm::vec3(0.0f), false},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> cells = openCells(flat, c.toSun);
        ASSERT_EQ(cells.size(), static_cast<std::size_t>((side - 1) * (side - 1)));
        for (const std::uint8_t cell : cells) {
            ASSERT_EQ(cell != 0, c.open) << c.toSun.y;
        }
    }
}

TEST(SunExposure, RidgeClosesTheCellsItsShadowCanReach) {
    // A ridge 6 units high along rows 30 and 31 on flat ground; the sun at 24 degrees throws its
    // shadow about 13.5 units towards growing rows.
    const TerrainGrid ridge = makeGrid([](int row, int) { return row == 30 || row == 31 ? 60 : 0; });
    const std::vector<std::uint8_t> cells = openCells(ridge, sunTowardsRows(24.0f));
    for (const int column : {5, 30, 55}) {
        EXPECT_TRUE(openAt(cells, 20, column)) << "before the ridge";
        EXPECT_FALSE(openAt(cells, 31, column)) << "its far slope faces away";
        EXPECT_FALSE(openAt(cells, 38, column)) << "in its shadow";
        EXPECT_FALSE(openAt(cells, 44, column)) << "at the shadow's end";
        EXPECT_TRUE(openAt(cells, 52, column)) << "beyond the shadow";
    }
    // Too short a grid for cells: none.
    EXPECT_TRUE(cellsOpenToSun({glm::vec3(0.0f)}, {glm::vec3(0, 1, 0)}, 1, 1, sunTowardsRows(24.0f)).empty());
}

}  // namespace
