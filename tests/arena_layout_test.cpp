/*
 * Pins down the arena's layout numbers and the order of its lists, which matters where an index
 * has a meaning: the spawn corners, the sign rows, the demo's duck in the item pool and the
 * central item spot. The signs are jittered, so they are checked against ranges with a fixed seed,
 * while the other layouts take no generator. The last test covers the camera aspect and the score
 * digit's place for given window sizes.
 */
#include "app/arena_layout.h"
#include "game/item_kind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

TEST(ArenaLayout, SpawnPointsStandInTheCornersFacingTheCentre) {
    const auto spawns = velkor::spawnTransforms();
    for (const glm::mat4& spawn : spawns) {
        const glm::vec3 position(spawn[3]);
        EXPECT_FLOAT_EQ(std::abs(position.x), 145.0f);
        EXPECT_FLOAT_EQ(position.y, 8.0f);
        EXPECT_FLOAT_EQ(std::abs(position.z), 145.0f);
        // The hull's front (+x) points at the centre of the arena.
        const glm::vec3 front = glm::normalize(glm::vec3(spawn[0]));
        // The height is left out because the hull stands level: from (145, 8, 145) the expected
        // front is about (-0.71, 0, -0.71).
        const glm::vec3 towardsCentre = glm::normalize(glm::vec3(-position.x, 0.0f, -position.z));
        EXPECT_NEAR(glm::dot(front, towardsCentre), 1.0f, 1e-5f);
    }
    // The absolute values above accept any corner, so these lines tie indices to corners.
    EXPECT_FLOAT_EQ(spawns[0][3].x, 145.0f);
    EXPECT_FLOAT_EQ(spawns[0][3].z, 145.0f);
    EXPECT_FLOAT_EQ(spawns[1][3].z, -145.0f);
    EXPECT_FLOAT_EQ(spawns[2][3].x, -145.0f);
    EXPECT_FLOAT_EQ(spawns[3][3].x, -145.0f);
    EXPECT_FLOAT_EQ(spawns[3][3].z, -145.0f);
}

TEST(ArenaLayout, SignsFormFourRowsOfFourteenAroundTheArena) {
    std::mt19937 rng(1234);
    const auto signs = velkor::signTransforms(rng);
    ASSERT_EQ(signs.size(), 56u);
    for (std::size_t i = 0; i < signs.size(); ++i) {
        const glm::vec3 position(signs[i][3]);
        const int row = static_cast<int>(i / 14);
        const float along = row < 2 ? position.x : position.z;
        const float across = row < 2 ? position.z : position.x;
        // Rows 0 to 3 lie at +z, -z, -x and +x; flipping the sign for the middle two lets one pair
        // of bounds serve all four.
        const float outward = (row == 0 || row == 3) ? across : -across;
        // k runs from -7 to 6, so a row is not symmetric about the centre: sign 20 is in row 1
        // with k = -1 and must lie within 3 of -16.
        const int k = static_cast<int>(i % 14) - 7;
        EXPECT_FLOAT_EQ(position.y, 4.5f);
        EXPECT_NEAR(along, 16.0f * static_cast<float>(k), 3.0f) << "sign " << i;
        EXPECT_GE(outward, 155.0f) << "sign " << i;
        EXPECT_LE(outward, 170.0f) << "sign " << i;
        // Uniform scale 1.5.
        EXPECT_NEAR(glm::length(glm::vec3(signs[i][1])), 1.5f, 1e-5f);
    }
    // The jitter comes from the generator: another seed moves the signs.
    std::mt19937 other(99);
    // The first call has already advanced rng, so a separate generator with its own seed is used.
    EXPECT_NE(velkor::signTransforms(other)[0][3].x, signs[0][3].x);
}

TEST(ArenaLayout, ItemPoolHoldsSixOfEachKindAndTwoDucks) {
    const auto models = velkor::itemPoolModels();
    ASSERT_EQ(models.size(), 20u);
    // Indexed by the kind's number; the check for at least 1 stops the test before slot 0 could be
    // counted.
    int counts[5] = {};
    for (const auto& model : models) {
        const int kind = static_cast<int>(velkor::scene::itemKindForModel(model));
        ASSERT_GE(kind, 1) << model;
        ++counts[kind];
    }
    EXPECT_EQ(counts[1], 6);
    EXPECT_EQ(counts[2], 6);
    EXPECT_EQ(counts[3], 6);
    EXPECT_EQ(counts[4], 2);
    EXPECT_EQ(velkor::scene::itemKindForModel(models[velkor::demoCentreDuck]), velkor::scene::Kind::Duck);
    // A trailing space alone makes the name unknown, so names must match without trimming.
    EXPECT_EQ(velkor::scene::itemKindForModel("content/duck.obj "), velkor::scene::Kind::None);
}

TEST(ArenaLayout, ThirteenItemSpotsStartAtTheCentre) {
    const auto spots = velkor::itemFieldPositions();
    EXPECT_EQ(spots[0], glm::vec3(0, 9, 0));
    std::set<std::pair<float, float>> distinct;
    for (const glm::vec3& spot : spots) {
        // Height is ignored, so two spots one above the other would count as a duplicate and fail
        // the size check.
        distinct.insert({spot.x, spot.z});
        // 155 is also the nearest a sign may stand, which keeps the spots inside the sign rows.
        EXPECT_LT(std::abs(spot.x), 155.0f);
        EXPECT_LT(std::abs(spot.z), 155.0f);
    }
    EXPECT_EQ(distinct.size(), spots.size());
}

TEST(ArenaLayout, OnlyTwoPlayersDoubleTheCameraAspect) {
    EXPECT_FLOAT_EQ(velkor::cameraAspect(1024, 768, 1), 1024.0f / 768.0f);
    // Two players double the width, giving 2048 / 768, about 2.67; three and four return to the
    // window's own 1.33.
    EXPECT_FLOAT_EQ(velkor::cameraAspect(1024, 768, 2), 2048.0f / 768.0f);
    EXPECT_FLOAT_EQ(velkor::cameraAspect(1024, 768, 3), 1024.0f / 768.0f);
    EXPECT_FLOAT_EQ(velkor::cameraAspect(1024, 768, 4), 1024.0f / 768.0f);
    const glm::vec2 digit = velkor::scoreDigitCentre(800, 600);
    EXPECT_FLOAT_EQ(digit.x, 0.6f);
    EXPECT_FLOAT_EQ(digit.y, 0.45f);
}

}  // namespace
