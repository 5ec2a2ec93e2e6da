/*
 * Checks, without drawing anything, how a shadow map is split into texels and how a plan chooses
 * between drawing every caster, baking the resting ones and reusing that bake. The first tests
 * project spheres and boxes through a light matrix and compare the resulting rectangles, tiles and
 * texel sizes with values worked out by hand. The later ones feed one plan frame by frame: a
 * survey opens with the light, the casters are reported, and a decision closes it. The plan
 * carries its state from frame to frame, so the number and order of frames matter in each test.
 */
#include "render/light_manager.h"
#include "render/shadow_cache_plan.h"
#include "render/shadow_view.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using velkor::CasterPose;
using velkor::ShadowCachePlan;
using velkor::ShadowPassKind;
using velkor::TexelRect;

namespace {

constexpr int mapSize = 8192;
constexpr int restFrames = ShadowCachePlan::stillFramesToBake;
// Waiting times are taken from the plan itself, so the loops below still fit if its constants are
// changed.
constexpr int remakeFrames = ShadowCachePlan::stillFramesToRemake;

glm::mat4 sunLightSpace() {
    return velkor::shadowProjection() * *velkor::shadowView(glm::vec3(100.0f, 100.0f, -200.0f), glm::vec3(0.0f));
}

// With no box in the pose, its footprint can come only from the sphere of this radius.
CasterPose at(glm::vec3 position, float radius = 2.0f) {
    return CasterPose{glm::translate(glm::mat4(1.0f), position), radius, std::nullopt};
}

// Texel coordinates of a world point in the map.
glm::vec2 texelOf(const glm::mat4& lightSpace, glm::vec3 point) {
    const glm::vec4 clip = lightSpace * glm::vec4(point, 1.0f);
    // Clip coordinates from -1 to 1 become 0 to 8192, so clip x = 0 lands on texel 4096. There is
    // no division by w, which holds only for an orthographic light, where w stays 1.
    return (glm::vec2(clip) * 0.5f + 0.5f) * static_cast<float>(mapSize);
}

bool contains(const TexelRect& rect, glm::vec2 texel) {
    // Both ends count as inside: a rectangle at x = 0 with width 256 accepts 256.0, so a point
    // exactly on the far edge does not fail.
    return texel.x >= static_cast<float>(rect.x) && texel.x <= static_cast<float>(rect.x + rect.width) &&
           texel.y >= static_cast<float>(rect.y) && texel.y <= static_cast<float>(rect.y + rect.height);
}

TEST(CasterFootprint, CoversEveryPointOfTheCasterAndLittleMore) {
    const glm::mat4 lightSpace = sunLightSpace();
    const glm::vec3 centre(10.0f, 3.0f, -20.0f);
    const float radius = 4.0f;
    const auto rect = velkor::casterFootprint(lightSpace, centre, radius, mapSize);
    ASSERT_TRUE(rect.has_value());
    // Points on the sphere in many directions all land inside.
    for (int i = 0; i < 64; ++i) {
        // The two angles grow at different rates, about seven turns against three over the 64
        // steps, which spreads the points over the sphere instead of along one circle.
        const float theta = static_cast<float>(i) * 0.7f;
        const float phi = static_cast<float>(i) * 0.31f;
        const glm::vec3 onSphere = centre + radius * glm::vec3(std::sin(phi) * std::cos(theta), std::cos(phi),
                                                               std::sin(phi) * std::sin(theta));
        EXPECT_TRUE(contains(*rect, texelOf(lightSpace, onSphere))) << i;
    }
    // A sphere of 4 m is about 110 by 130 texels of this map: the rectangle is not much more.
    EXPECT_LT(rect->width, 130);
    // The sphere is 8 units across. At 600/8192 and 500/8192 units a texel that gives about 109 by
    // 131 texels, so both limits leave some 20 texels for rounding and margin.
    EXPECT_LT(rect->height, 150);
}

TEST(MapTiles, ATileIsListedWhenTheRectangleTouchesIt) {
    using velkor::tilesOverlapping;
    // Four tiles a row of 256 texels (a 1000-texel map: the last tile is cut short).
    EXPECT_EQ(tilesOverlapping(TexelRect{0, 0, 256, 256}, 256, 4), (std::vector<int>{0}));
    // Texels 255 and 256 are covered, one on each side of the first tile border.
    EXPECT_EQ(tilesOverlapping(TexelRect{255, 0, 2, 1}, 256, 4), (std::vector<int>{0, 1}));
    // Columns 300 to 309 lie in tile column 1 and rows 250 to 259 in tile rows 0 and 1. Tiles are
    // numbered row by row, so these are 0 * 4 + 1 and 1 * 4 + 1.
    EXPECT_EQ(tilesOverlapping(TexelRect{300, 250, 10, 10}, 256, 4), (std::vector<int>{1, 5}));
    EXPECT_EQ(tilesOverlapping(TexelRect{0, 0, 1000, 1000}, 256, 4).size(), 16u);
    // A rectangle without width touches no tile, even though its height is 5.
    EXPECT_TRUE(tilesOverlapping(TexelRect{10, 10, 0, 5}, 256, 4).empty());
}

TEST(MapTiles, IntersectionKeepsTheSharedTexels) {
    // In x the overlap runs from 256 to min(300, 512) = 300, which is 44 texels; in y from 100 to
    // min(300, 356) = 300, which is 200.
    const TexelRect shared = velkor::intersection(TexelRect{0, 0, 300, 300}, TexelRect{256, 100, 256, 256});
    EXPECT_EQ(shared.x, 256);
    EXPECT_EQ(shared.y, 100);
    EXPECT_EQ(shared.width, 44);
    EXPECT_EQ(shared.height, 200);
    const TexelRect apart = velkor::intersection(TexelRect{0, 0, 10, 10}, TexelRect{20, 0, 5, 5});
    // Only the area is checked, so it does not matter which side of an empty overlap is zero.
    EXPECT_EQ(apart.width * apart.height, 0);
}

TEST(CasterFootprint, ABoxCastsFromItsCornersWithinItsSphere) {
    const glm::mat4 lightSpace = sunLightSpace();
    // A board like the arena's signs: wide and tall, thin, turned a little, raised off the ground.
    const velkor::CasterBox board{glm::vec3(-3.4f, -5.4f, -0.4f), glm::vec3(3.4f, 3.1f, 0.2f)};
    const glm::mat4 placement =
        glm::rotate(glm::translate(glm::mat4(1.0f), glm::vec3(30.0f, 4.5f, 160.0f)), 0.3f, glm::vec3(0.0f, 1.0f, 0.0f));
    // No corner coordinate exceeds 5.4 in size, so a sphere of 5.4 times the root of 3 (about
    // 9.35) around the board's origin holds all eight corners.
    const float radius = 5.4f * std::sqrt(3.0f);
    const auto sphere = velkor::casterFootprint(lightSpace, glm::vec3(placement[3]), radius, mapSize);
    const auto box = velkor::poseFootprint(lightSpace, CasterPose{placement, radius, board}, mapSize);
    ASSERT_TRUE(sphere.has_value());
    ASSERT_TRUE(box.has_value());
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the corner number choose high or low for x, y and z: corner 5 is high
        // x, low y, high z.
        const glm::vec3 local((corner & 1) != 0 ? board.high.x : board.low.x,
                              (corner & 2) != 0 ? board.high.y : board.low.y,
                              (corner & 4) != 0 ? board.high.z : board.low.z);
        EXPECT_TRUE(contains(*box, texelOf(lightSpace, glm::vec3(placement * glm::vec4(local, 1.0f))))) << corner;
    }
    // The gain a box must bring: the sphere's rectangle has to be more than twice as large for
    // this thin board.
    EXPECT_LT(box->width * box->height, sphere->width * sphere->height / 2);
    // Without a box, the sphere's.
    const auto bare = velkor::poseFootprint(lightSpace, CasterPose{placement, radius, std::nullopt}, mapSize);
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(bare->width, sphere->width);
    EXPECT_EQ(bare->height, sphere->height);
    // A box beside the map touches none of it.
    const glm::vec3 beside = glm::vec3(glm::inverse(lightSpace) * glm::vec4(-3.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(
        velkor::poseFootprint(lightSpace, CasterPose{glm::translate(glm::mat4(1.0f), beside), radius, board}, mapSize)
            .has_value());
}

TEST(CasterFootprint, ClampsToTheMapAndDropsCastersBesideIt) {
    const glm::mat4 lightSpace = sunLightSpace();
    // The map's corner: the rectangle stops at the map's edges.
    const glm::mat4 inverse = glm::inverse(lightSpace);
    // Clip (-1, -1) is texel (0, 0), so the sphere's centre sits on the corner and much of its
    // rectangle would have negative coordinates without clamping.
    const glm::vec3 corner = glm::vec3(inverse * glm::vec4(-1.0f, -1.0f, 0.0f, 1.0f));
    const auto clamped = velkor::casterFootprint(lightSpace, corner, 4.0f, mapSize);
    ASSERT_TRUE(clamped.has_value());
    EXPECT_EQ(clamped->x, 0);
    EXPECT_EQ(clamped->y, 0);
    EXPECT_GT(clamped->width, 0);
    EXPECT_LE(clamped->x + clamped->width, mapSize);

    const glm::vec3 beside = glm::vec3(inverse * glm::vec4(-3.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(velkor::casterFootprint(lightSpace, beside, 4.0f, mapSize).has_value());
}

TEST(CasterFootprint, UnboundedCastersAndProjectiveLightsCoverTheWholeMap) {
    // An empty result counts as not whole, because the optional is tested before its fields are
    // read.
    const auto whole = [](const std::optional<TexelRect>& rect) {
        return rect && rect->x == 0 && rect->y == 0 && rect->width == mapSize && rect->height == mapSize;
    };
    EXPECT_TRUE(whole(velkor::casterFootprint(sunLightSpace(), glm::vec3(0.0f),
                                              std::numeric_limits<float>::infinity(), mapSize)));
    const glm::mat4 perspective = glm::perspective(1.0f, 1.0f, 0.1f, 100.0f);
    // Under a perspective the size of a sphere in texels depends on its depth, so even this small
    // caster gets the whole map as a bound that cannot be too tight.
    EXPECT_TRUE(whole(velkor::casterFootprint(perspective, glm::vec3(0.0f, 0.0f, -5.0f), 1.0f, mapSize)));
}

TEST(TexelWorldSize, IsTheNarrowerSideOfATexelUnderOrthographicLightsOnly) {
    // The game's sun: 600 x 500 units over the map.
    EXPECT_NEAR(velkor::texelWorldSize(sunLightSpace(), mapSize), 500.0f / mapSize, 1e-4f);
    // A texel here is 16/64 = 0.25 units wide and 4/64 = 0.0625 high; the smaller side is the
    // answer.
    EXPECT_NEAR(velkor::texelWorldSize(glm::ortho(-8.0f, 8.0f, -2.0f, 2.0f, 0.1f, 10.0f), 64), 4.0f / 64, 1e-6f);
    EXPECT_EQ(velkor::texelWorldSize(glm::perspective(1.0f, 1.0f, 0.1f, 100.0f), mapSize), 0.0f);
    // A matrix that maps everything to zero has no texel size either and must give 0, not
    // infinity.
    EXPECT_EQ(velkor::texelWorldSize(glm::mat4(0.0f), mapSize), 0.0f);
}

// Casters the tests move about; their addresses are their identities.
struct Casters {
    int ground = 0;
    int sign = 0;
    int tank = 0;
};

class ShadowCachePlanTest : public ::testing::Test {
protected:
    // One frame: the light, then each caster with its pose; returns the plan's decision.
    ShadowPassKind frame(const std::vector<std::pair<const void*, CasterPose>>& poses,
                         const glm::mat4& light = glm::mat4(1.0f)) {
        // The survey must open before the reports and be closed by the decision. A caster left out
        // of the list counts as gone in this frame.
        plan.beginSurvey(light);
        for (const auto& [caster, pose] : poses) {
            plan.report(caster, pose);
        }
        return plan.decide();
    }

    ShadowCachePlan plan;
    Casters casters;
    // The infinite radius makes the ground an unbounded caster, whose footprint is the whole map.
    const CasterPose groundPose = at(glm::vec3(0.0f), std::numeric_limits<float>::infinity());
    const CasterPose signPose = at(glm::vec3(20.0f, 0.0f, 5.0f));
};

TEST_F(ShadowCachePlanTest, TheFirstFrameDrawsEverythingAndTheNextBakesWhatKeptItsPose) {
    int step = 0;
    // The step is captured by reference, so the tank has a new pose as soon as the counter moves
    // on, and the same pose if asked twice within a frame.
    const auto driving = [&] { return at(glm::vec3(0.1f * static_cast<float>(step), 0.0f, 0.0f)); };
    for (; step < remakeFrames; ++step) {
        EXPECT_EQ(frame({{&casters.ground, groundPose}, {&casters.sign, signPose}, {&casters.tank, driving()}}),
                  ShadowPassKind::DrawAll)
            << step;
    }
    // The ground and the sign were new in frame 0 and have now kept their pose for remakeFrames
    // further frames, which makes the bake due. The tank moved in this very frame and stays out.
    EXPECT_EQ(frame({{&casters.ground, groundPose}, {&casters.sign, signPose}, {&casters.tank, driving()}}),
              ShadowPassKind::Bake);
    EXPECT_TRUE(plan.isBaked(&casters.ground));
    EXPECT_TRUE(plan.isBaked(&casters.sign));
    EXPECT_FALSE(plan.isBaked(&casters.tank));
    for (int more = 0; more < 5; ++more) {
        ++step;
        EXPECT_EQ(frame({{&casters.ground, groundPose}, {&casters.sign, signPose}, {&casters.tank, driving()}}),
                  ShadowPassKind::Reuse);
        const std::vector<CasterPose> moving = plan.movingPoses();
        // The size is asserted first, since the next line reads element 0.
        ASSERT_EQ(moving.size(), 1u);
        EXPECT_EQ(moving[0], driving());
    }
}

TEST_F(ShadowCachePlanTest, AWorldJustBuiltIsBakedAtOnceAndOnlyWhatComesLaterIsDrawnAgain) {
    plan.beginSurvey(glm::mat4(1.0f));
    plan.report(&casters.ground, groundPose);
    plan.report(&casters.sign, signPose);
    // This takes the place of the usual decision and closes the survey, baking casters seen for a
    // single frame without any wait.
    EXPECT_EQ(plan.bakeEverything(), ShadowPassKind::Bake);
    EXPECT_TRUE(plan.isBaked(&casters.ground));
    EXPECT_TRUE(plan.isBaked(&casters.sign));
    // The tanks come after the bake and drive off at once.
    for (int step = 0; step < 3; ++step) {
        const CasterPose tankPose = at(glm::vec3(static_cast<float>(step), 0.0f, 0.0f));
        // A newcomer does not spoil the bake: it was never in the static map, so it is merely
        // drawn over it.
        EXPECT_EQ(frame({{&casters.ground, groundPose}, {&casters.sign, signPose}, {&casters.tank, tankPose}}),
                  ShadowPassKind::Reuse)
            << step;
        ASSERT_EQ(plan.movingPoses().size(), 1u);
        EXPECT_EQ(plan.movingPoses()[0], tankPose);
    }
}

TEST_F(ShadowCachePlanTest, ABakedCasterThatMovesOrGoesAwayLeavesTheStaticMap) {
    struct Case {
        const char* what;
        bool signStays;
    };
    for (const Case& change : {Case{"moves", true}, Case{"goes away", false}}) {
        // Both cases run in the same fixture, so the plan is reset to forget the casters and bake
        // of the case before.
        plan = ShadowCachePlan{};
        // One frame to introduce the casters and remakeFrames more at rest; the last of them
        // bakes.
        for (int step = 0; step <= remakeFrames; ++step) {
            frame({{&casters.ground, groundPose}, {&casters.sign, signPose}});
        }
        ASSERT_TRUE(plan.isBaked(&casters.sign)) << change.what;
        std::vector<std::pair<const void*, CasterPose>> next = {{&casters.ground, groundPose}};
        if (change.signStays) {
            next.emplace_back(&casters.sign, at(glm::vec3(21.0f, 0.0f, 5.0f)));
        }
        // The map no longer holds: it is made again from what still rests.
        EXPECT_EQ(frame(next), ShadowPassKind::Bake) << change.what;
        EXPECT_TRUE(plan.isBaked(&casters.ground)) << change.what;
        EXPECT_FALSE(plan.isBaked(&casters.sign)) << change.what;
        EXPECT_EQ(plan.movingPoses().size(), change.signStays ? 1u : 0u) << change.what;
        // The moved sign has held its new pose for only one frame, so it is still drawn
        // separately, and the fresh static map holds.
        EXPECT_EQ(frame(next), ShadowPassKind::Reuse) << change.what;
    }
}

TEST_F(ShadowCachePlanTest, AMovingLightDrawsEverythingUntilItRests) {
    for (int step = 0; step < 3 * restFrames; ++step) {
        const glm::mat4 light = glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(step), 0.0f, 0.0f));
        // The ground rests throughout, but a bake is tied to its light, so a light that changes
        // each frame rules one out.
        EXPECT_EQ(frame({{&casters.ground, groundPose}}, light), ShadowPassKind::DrawAll) << step;
    }
    // The loop above used only x from 0 upwards, so x = -1 is one more change and the light's rest
    // starts counting here.
    const glm::mat4 resting = glm::translate(glm::mat4(1.0f), glm::vec3(-1.0f, 0.0f, 0.0f));
    for (int step = 0; step < remakeFrames; ++step) {
        EXPECT_EQ(frame({{&casters.ground, groundPose}}, resting), ShadowPassKind::DrawAll) << step;
    }
    EXPECT_EQ(frame({{&casters.ground, groundPose}}, resting), ShadowPassKind::Bake);
    // The light moving again spoils the static map.
    EXPECT_EQ(frame({{&casters.ground, groundPose}}, glm::mat4(1.0f)), ShadowPassKind::DrawAll);
}

TEST_F(ShadowCachePlanTest, ACasterThatComesToRestJoinsAtTheNextPromotion) {
    int step = 0;
    const CasterPose parked = at(glm::vec3(-30.0f, 0.0f, 0.0f));
    // Steps 0 to 9 each give a new position; from step 10 on the pose stays the same.
    const auto tankPose = [&] { return step < 10 ? at(glm::vec3(static_cast<float>(step), 0.0f, 0.0f)) : parked; };
    for (; step <= remakeFrames; ++step) {
        frame({{&casters.ground, groundPose}, {&casters.tank, tankPose()}});
    }
    ASSERT_TRUE(plan.isBaked(&casters.ground));
    ASSERT_FALSE(plan.isBaked(&casters.tank));
    // The tank parks after ten frames and rests long enough soon after, but joins only once
    // promotions are due.
    int reused = 0;
    // Each test of the condition plays one frame. The frame that ends the loop is the promotion
    // itself and is not counted, hence the minus 1 below: it comes framesBetweenPromotions frames
    // after the first bake.
    for (; frame({{&casters.ground, groundPose}, {&casters.tank, tankPose()}}) == ShadowPassKind::Reuse; ++step) {
        ++reused;
    }
    EXPECT_EQ(reused, ShadowCachePlan::framesBetweenPromotions - 1);
    EXPECT_TRUE(plan.isBaked(&casters.tank));
    EXPECT_TRUE(plan.movingPoses().empty());
}

// Whether a caster moved since the frame before: new, or in another pose; not once it rests.
TEST_F(ShadowCachePlanTest, ACasterHasMovedWhenNewOrInAnotherPoseOnly) {
    const CasterPose parked = at(glm::vec3(-30.0f, 0.0f, 0.0f));
    frame({{&casters.ground, groundPose}, {&casters.tank, at(glm::vec3(0.0f))}});
    EXPECT_TRUE(plan.moved(&casters.tank)) << "new";
    frame({{&casters.ground, groundPose}, {&casters.tank, parked}});
    EXPECT_TRUE(plan.moved(&casters.tank)) << "driven";
    EXPECT_FALSE(plan.moved(&casters.ground));
    frame({{&casters.ground, groundPose}, {&casters.tank, parked}});
    EXPECT_FALSE(plan.moved(&casters.tank)) << "parked";
    frame({{&casters.ground, groundPose}});
    // A caster missing from the latest survey is not reported as moved, although its last two
    // poses were equal and it has left.
    EXPECT_FALSE(plan.moved(&casters.tank)) << "gone";
}

}  // namespace
