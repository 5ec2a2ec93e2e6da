// Where the radar goes and what it cuts from its picture: the disc in the bottom left corner of
// any view at the same share of its height, the cells of the picture, and symbols placed and
// turned on the disc.

#include "render/radar_picture.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

namespace {

using velkor::scene::RadarPlacement;
using velkor::scene::RadarSymbol;
using velkor::scene::RadarUv;

struct ViewCase {
    std::string name;
    float aspect;
};

TEST(RadarPicture, TheDiscSitsInTheBottomLeftCornerOfEveryViewAtTheSameShareOfItsHeight) {
    // One player, two stacked (twice as wide), four in quarters, a tall window.
    const std::vector<ViewCase> cases = {{"4:3", 4.0f / 3.0f}, {"two players", 8.0f / 3.0f}, {"tall", 0.5f}};
    const float depth = 0.5f;
    for (const ViewCase& c : cases) {
        const glm::mat4 projection = glm::perspective(-80.0f, c.aspect, 0.5f, 500.0f);
        const RadarPlacement placement = velkor::scene::radarPlacement(projection, depth);
        // The view's half height and width in the plane, from where the projection puts them.
        const float halfHeight = depth / projection[1][1];
        const float halfWidth = halfHeight * c.aspect;
        EXPECT_NEAR(placement.radius / halfHeight, 0.22f, 1e-5f) << c.name;
        const float left = placement.centre.x - placement.radius + halfWidth;
        const float bottom = placement.centre.y - placement.radius + halfHeight;
        EXPECT_NEAR(left / halfHeight, 0.06f, 1e-5f) << c.name;
        EXPECT_NEAR(bottom / halfHeight, 0.06f, 1e-5f) << c.name;
    }
}

struct CellCase {
    int cell;
    RadarUv uv;
};

TEST(RadarPicture, CellsAreCutFromTheRightHalfRowByRowFromTheTop) {
    const std::vector<CellCase> cases = {
        {velkor::scene::radarDiscCell, {{0.0f, 0.0f}, {0.5f, 1.0f}}},
        {velkor::scene::radarTankCells, {{0.5f, 0.75f}, {0.625f, 1.0f}}},
        {velkor::scene::radarSelfCells + 2, {{0.75f, 0.5f}, {0.875f, 0.75f}}},
        {velkor::scene::radarPlainTankCell, {{0.875f, 0.0f}, {1.0f, 0.25f}}},
    };
    for (const CellCase& c : cases) {
        const RadarUv uv = velkor::scene::radarCellUv(c.cell);
        EXPECT_EQ(uv.min, c.uv.min) << "cell " << c.cell;
        EXPECT_EQ(uv.max, c.uv.max) << "cell " << c.cell;
    }
}

TEST(RadarPicture, SymbolsArePlacedOnTheDiscAndTurnedAboutTheirCentres) {
    const RadarPlacement placement{glm::vec2(-1.0f, -0.5f), 0.2f};
    const std::vector<RadarSymbol> symbols = {
        RadarSymbol{},
        {velkor::scene::radarSelfCells, glm::vec2(0.5f, 0.0f), 0.1f, glm::half_pi<float>()},
    };
    const std::vector<float> vertices = velkor::scene::radarVertices(placement, symbols);
    ASSERT_EQ(vertices.size(), 2u * 6u * velkor::scene::radarVertexFloats);
    const auto vertex = [&](int index) {
        const float* v = &vertices[static_cast<std::size_t>(index * velkor::scene::radarVertexFloats)];
        return std::vector<float>(v, v + velkor::scene::radarVertexFloats);
    };
    // The disc's bottom left corner: its picture's, beyond the rim by the picture's margin.
    const float discHalf = 0.2f * velkor::scene::radarDiscSize;
    const std::vector<float> discCorner = vertex(0);
    EXPECT_NEAR(discCorner[0], -1.0f - discHalf, 1e-6f);
    EXPECT_NEAR(discCorner[1], -0.5f - discHalf, 1e-6f);
    EXPECT_EQ(discCorner[2], 0.0f);
    EXPECT_EQ(discCorner[3], 0.0f);
    EXPECT_EQ(discCorner[4], 0.0f);
    // Turned a quarter counter-clockwise, the picture's bottom left corner lies at the bottom
    // right: the arrow that points up in the picture points left.
    const std::vector<float> turned = vertex(6);
    const glm::vec2 centre = placement.centre + glm::vec2(0.5f, 0.0f) * placement.radius;
    EXPECT_NEAR(turned[0], centre.x + 0.1f * 0.2f, 1e-6f);
    EXPECT_NEAR(turned[1], centre.y - 0.1f * 0.2f, 1e-6f);
    const RadarUv uv = velkor::scene::radarCellUv(velkor::scene::radarSelfCells);
    EXPECT_EQ(turned[3], uv.min.x);
    EXPECT_EQ(turned[4], uv.min.y);
}

}  // namespace
