/*
 * Checks the turret angle and barrel pitch against directions taken straight from the placing
 * matrices, whose columns 0, 1 and 3 serve as forward, up and position. The turret angle is fed
 * back through turretRotation, so the test judges where the turret ends up pointing and not the
 * bare number. Both functions must give no value when the aim leaves no direction to turn to.
 */
#include "game/aiming.h"
#include "game/angle_stepping.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

using namespace velkor::scene;

namespace {

const float pi = glm::pi<float>();

// The turret's local rotation for a turret angle, as the turret builds it.
glm::mat4 turretRotation(float angle) {
    // At angle -pi/2 the turn is zero and the turret's forward axis matches the hull's, which is
    // why the expected range is the full turn from -pi/2 to 3 pi/2.
    return glm::rotate(glm::mat4(1.0f), angle + pi / 2.0f, glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::mat4 hullAt(glm::vec3 position, float heading, float roll = 0.0f) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, heading, glm::vec3(0.0f, 1.0f, 0.0f));
    // Applied last, the roll turns about the hull's own x axis: it tilts the up axis but leaves
    // forward where the heading put it.
    return glm::rotate(m, roll, glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST(TurretAim, TheTurnedTurretPointsAtTheAimPoint) {
    const glm::vec3 targets[] = {{20, 0, 0}, {0, 3, 20}, {-20, -3, 0}, {0, 0, -20}, {15, 5, -7}, {-4, 1, 9}};
    for (float heading : {0.0f, 0.7f, -2.0f}) {
        const glm::mat4 hull = hullAt({10.0f, 5.0f, -3.0f}, heading, 0.2f);
        for (const glm::vec3& offset : targets) {
            const glm::vec3 aim = glm::vec3(hull[3]) + offset;
            const std::optional<float> angle = turretAngleTowards(hull, aim);
            ASSERT_TRUE(angle.has_value());
            EXPECT_GE(*angle, -pi / 2.0f - 1e-6f);
            EXPECT_LE(*angle, 3.0f * pi / 2.0f + 1e-6f);
            // The turret's forward axis, flattened like the aim, points the same way.
            const glm::mat4 turretWorld = hull * turretRotation(*angle);
            const glm::vec3 up = glm::normalize(glm::vec3(hull[1]));
            glm::vec3 v = aim - glm::vec3(hull[3]);
            // Removing the part along up is right only because up has length 1; without it a
            // target above or below could never match the turret's forward axis.
            v -= up * glm::dot(up, v);
            // A cosine above 0.9999 allows an error of about 0.8 degrees.
            EXPECT_GT(glm::dot(glm::normalize(glm::vec3(turretWorld[0])), glm::normalize(v)), 0.9999f)
                << "heading " << heading << " offset " << offset.x << "," << offset.y << "," << offset.z;
        }
    }
}

TEST(TurretAim, AimStraightAlongTheHullUpAxisLeavesTargetUnchanged) {
    const glm::mat4 hull = hullAt({3.0f, 2.0f, 1.0f}, 0.4f, 0.3f);
    const glm::vec3 up(hull[1]);
    // Below, above and at the hull's origin, flattening leaves no usable direction.
    EXPECT_FALSE(turretAngleTowards(hull, glm::vec3(hull[3]) - 7.0f * up).has_value());
    EXPECT_FALSE(turretAngleTowards(hull, glm::vec3(hull[3]) + 30.0f * up).has_value());
    EXPECT_FALSE(turretAngleTowards(hull, glm::vec3(hull[3])).has_value());
}

TEST(BarrelAim, PitchUpDownAndStraightUp) {
    const glm::mat4 turret = hullAt({0.0f, 0.0f, 0.0f}, 1.0f);
    const glm::vec3 forward(turret[0]);
    const glm::vec3 up(turret[1]);
    // Each aim is built from this point, so its own position cancels out of the expected pitches.
    const glm::vec3 barrel(2.0f, 1.5f, 0.0f);
    EXPECT_NEAR(*barrelPitchTowards(turret, barrel, barrel + 10.0f * forward + 10.0f * up), pi / 4.0f, 1e-5f);
    EXPECT_NEAR(*barrelPitchTowards(turret, barrel, barrel + 10.0f * forward - 1.0f * up), -std::atan(0.1f), 1e-5f);
    // A sideways offset does not change the pitch: it is measured in the turret's vertical plane.
    const glm::vec3 side(turret[2]);
    EXPECT_NEAR(*barrelPitchTowards(turret, barrel, barrel + 10.0f * forward + 5.0f * side), 0.0f, 1e-5f);
    // With no forward part the pitch is still defined, a quarter turn; a purely sideways aim,
    // next, leaves nothing in the vertical plane and so has none.
    EXPECT_NEAR(*barrelPitchTowards(turret, barrel, barrel + 10.0f * up), pi / 2.0f, 1e-5f);
    EXPECT_FALSE(barrelPitchTowards(turret, barrel, barrel + 3.0f * side).has_value());
}

}  // namespace
