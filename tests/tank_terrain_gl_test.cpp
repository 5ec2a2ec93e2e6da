// Tanks on the arena's real terrain: they rest on their six wheels at every spawn point, drive
// along their front, turn and climb the hills.

#include "app/arena_layout.h"
#include "game/tank.h"
#include "tests/support/tank_arena.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>

#include <filesystem>

using namespace velkor;
using namespace velkor::scene;
using velkor::test::headingOf;
using velkor::test::placeAt;

namespace {

// A relative path, so the tests find it only when run from the directory that holds content.
const char* const heightImage = "content/heightmap.png";

class TankOnTerrain : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(heightImage)) {
            // GTEST_SKIP returns from SetUp at once, leaving arena null; the test body is then not
            // run, so the tests can use arena unchecked.
            GTEST_SKIP() << heightImage << " is missing: build the content first";
        }
        arena = std::make_unique<test::TankArena>(heightImage);
    }

    // Height of the hull's origin over the ground straight below it, measured along world y even
    // when the tank is tilted.
    float clearance(const Tank* tank) const {
        const glm::vec3 p = tank->worldPosition();
        return p.y - arena->groundHeightAt(p.x, p.z);
    }

    int wheelsOnGround(const Tank* tank) const {
        int count = 0;
        for (int i = 0; i < tank->vehicle->getNumWheels(); ++i) {
            // The contact flag comes from the wheel's latest suspension ray, so the count
            // describes the last step that was run.
            count += tank->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact ? 1 : 0;
        }
        return count;
    }

    // A spot on the floor and the uphill direction of the steepest slope within `radius` of it.
    glm::vec3 uphillFrom(glm::vec2 foot, glm::vec2& direction) const {
        float steepest = 0.0f;
        // Tries 72 directions, 5 degrees apart, and compares the ground 12 units away with the
        // ground at the foot. If none of them rises, direction keeps the value the caller gave it.
        for (int i = 0; i < 72; ++i) {
            const float angle = glm::two_pi<float>() * i / 72.0f;
            const glm::vec2 d(std::cos(angle), std::sin(angle));
            const glm::vec2 up = foot + 12.0f * d;
            // The second component of these 2D points is world z.
            const float rise = arena->groundHeightAt(up.x, up.y) - arena->groundHeightAt(foot.x, foot.y);
            if (rise > steepest) {
                steepest = rise;
                direction = d;
            }
        }
        return {foot.x, arena->groundHeightAt(foot.x, foot.y), foot.y};
    }

    std::unique_ptr<test::TankArena> arena;
    PlayerState player;
};

TEST_F(TankOnTerrain, RestsOnSixWheelsAtEverySpawnPointWithoutSinkingOrJitter) {
    std::vector<Tank*> tanks;
    for (const glm::mat4& spawn : spawnTransforms()) {
        tanks.push_back(arena->addTank(spawn, &player));
    }
    // The tanks drop and settle first, so the range measured below holds just the movement that
    // remains at rest.
    arena->run(3.0f);
    std::vector<float> lowest;
    std::vector<float> highest;
    for (Tank* tank : tanks) {
        // Both bounds start from the settled height; starting from zero would make the range
        // meaningless.
        lowest.push_back(tank->worldPosition().y);
        highest.push_back(tank->worldPosition().y);
    }
    for (int frame = 0; frame < 120; ++frame) {
        arena->frame();
        for (std::size_t i = 0; i < tanks.size(); ++i) {
            lowest[i] = std::min(lowest[i], tanks[i]->worldPosition().y);
            highest[i] = std::max(highest[i], tanks[i]->worldPosition().y);
        }
    }
    for (std::size_t i = 0; i < tanks.size(); ++i) {
        EXPECT_LT(highest[i] - lowest[i], 0.002f) << "spawn " << i;
        EXPECT_GT(clearance(tanks[i]), 1.0f) << "spawn " << i;
        EXPECT_LT(clearance(tanks[i]), 1.5f) << "spawn " << i;
        EXPECT_EQ(wheelsOnGround(tanks[i]), 6) << "spawn " << i;
        EXPECT_FALSE(tanks[i]->dead);
    }
}

TEST_F(TankOnTerrain, DrivesAcrossTheFieldAlongItsFront) {
    Tank* tank = arena->addTank(spawnTransforms()[3], &player);
    arena->run(2.0f);
    const glm::vec3 start = tank->worldPosition();
    const float heading = headingOf(tank->worldMatrix);
    tank->input.throttle = 1.0f;
    float highestClearance = 0.0f;
    // Stepped frame by frame because a short hop between two longer runs would go unnoticed.
    for (int frame = 0; frame < 6 * 60; ++frame) {
        arena->frame();
        highestClearance = std::max(highestClearance, clearance(tank));
    }
    const glm::vec3 travel = tank->worldPosition() - start;
    // A heading h points along (cos h, 0, -sin h): 0 is +x, and growing angles swing towards -z.
    const glm::vec3 forward(std::cos(heading), 0.0f, -std::sin(heading));
    EXPECT_GT(glm::length(travel), 80.0f);
    // Height is dropped from the travel so that hills do not count as drifting sideways; 0.99
    // allows about 8 degrees.
    EXPECT_GT(glm::dot(glm::normalize(glm::vec3(travel.x, 0.0f, travel.z)), forward), 0.99f);
    EXPECT_NEAR(headingOf(tank->worldMatrix), heading, 0.1f);
    EXPECT_FALSE(tank->dead);
    // Over the bumps of the field it may leave the ground briefly, never by much.
    EXPECT_LT(highestClearance, 3.0f);
}

TEST_F(TankOnTerrain, TurnsBothWaysUnderSteering) {
    Tank* tank = arena->addTank(placeAt({-100, 8, 120}), &player);
    arena->run(2.0f);
    const float heading = headingOf(tank->worldMatrix);
    tank->input.throttle = 1.0f;
    tank->input.steer = 1.0f;
    arena->run(2.0f);
    const float left = headingOf(tank->worldMatrix);
    EXPECT_GT(left - heading, 1.0f);
    tank->input.steer = -1.0f;
    arena->run(1.5f);
    // Measured from the heading reached by the left turn, so the tank has to undo at least 1
    // radian of it in 1.5 s.
    EXPECT_LT(headingOf(tank->worldMatrix), left - 1.0f);
    EXPECT_FALSE(tank->dead);
    // Two wheels may be in the air, since the tank is still turning on uneven ground.
    EXPECT_GE(wheelsOnGround(tank), 4);
}

TEST_F(TankOnTerrain, ClimbsTheSteepestHillFromRest) {
    // The steepest slope of the field lies on the hill west of the centre.
    glm::vec2 uphill(1.0f, 0.0f);
    const glm::vec3 foot = uphillFrom({-126.0f, -17.0f}, uphill);
    // Inverts the heading convention, with uphill.y holding z: uphill (0, 1) gives -pi/2, whose
    // front is (0, 0, 1).
    const float heading = std::atan2(-uphill.y, uphill.x);
    Tank* tank = arena->addTank(placeAt(foot + glm::vec3(0.0f, 3.0f, 0.0f), heading), &player);
    arena->run(2.0f);
    // Taken after the drop from 3 units up has settled, so the fall does not count towards the
    // climb.
    const float startHeight = tank->worldPosition().y;
    tank->input.throttle = 1.0f;
    float topHeight = startHeight;
    for (int frame = 0; frame < 3 * 60; ++frame) {
        arena->frame();
        // Keeps the highest point, so running over the crest and down again does not cancel the
        // climb.
        topHeight = std::max(topHeight, tank->worldPosition().y);
    }
    EXPECT_GT(topHeight - startHeight, 2.0f);
    EXPECT_FALSE(tank->dead);
}

}  // namespace
