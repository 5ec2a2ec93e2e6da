/*
 * Checks the tank's motion arithmetic without a scene or a physics world: turning towards an
 * angle, limiting barrel pitch, moving along the track loop, and turning speed and force into
 * wheel, sound and track values. The functions take the old state as arguments and return the new
 * one, so the stepping tests feed each result back in as the next input. Phase and loop meet at
 * one edge: a phase may rest at exactly 1, where the loop gives no placement.
 */
#include "game/angle_stepping.h"
#include "game/drive_rules.h"
#include "game/track_loop.h"

#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

using namespace velkor::scene;

namespace {

const float pi = glm::pi<float>();

TEST(TurretStepping, QuarterTurnAtRateOneLandsExactlyOnTarget) {
    const float target = pi / 2.0f;
    float angle = 0.0f;
    int steps = 0;
    // Exact float comparison ends the loop because the last, shorter step returns the target
    // itself; the cap of 1000 keeps a step that overshoots from looping forever.
    while (angle != target && steps < 1000) {
        angle = wrapTurretAngle(stepAngleTowards(angle, target, 1.0f, 0.01f));
        ++steps;
    }
    EXPECT_EQ(angle, target);
    EXPECT_EQ(steps, 158);  // 1.57 s of 0.01 s updates, the last one lands on pi/2
}

TEST(TurretStepping, TurnsTheShortWayThroughZeroAndWrapsBelowTwoPi) {
    const float target = 2.0f * pi - 0.1f;
    float angle = wrapTurretAngle(stepAngleTowards(0.1f, target, 1.0f, 0.05f));
    EXPECT_NEAR(angle, 0.05f, 1e-6f);
    // The short way from 0.1 to 2pi - 0.1 is 0.2 down through zero. This step goes from 0.05 to
    // -0.05, which wraps to 2pi - 0.05; the next has 0.05 left of a possible 0.1 and stops on the
    // target.
    angle = wrapTurretAngle(stepAngleTowards(angle, target, 1.0f, 0.1f));
    EXPECT_NEAR(angle, 2.0f * pi - 0.05f, 1e-5f);
    angle = wrapTurretAngle(stepAngleTowards(angle, target, 1.0f, 0.1f));
    EXPECT_EQ(angle, target);
}

TEST(TurretStepping, NegativeTargetsAreReachedFromTheWrappedSide) {
    // Aim targets range over [-pi/2, 3pi/2]; the stored heading stays in [0, 2pi].
    float angle = 3.0f * pi / 2.0f;
    // -pi/2 and 3pi/2 are the same direction, so the remaining turn is zero and the stored value
    // must not change.
    angle = wrapTurretAngle(stepAngleTowards(angle, -pi / 2.0f, 1.0f, 0.1f));
    EXPECT_EQ(angle, 3.0f * pi / 2.0f);
    angle = wrapTurretAngle(stepAngleTowards(0.05f, -0.05f, 1.0f, 0.2f));
    EXPECT_NEAR(angle, 2.0f * pi - 0.05f, 1e-6f);
}

TEST(TurretStepping, StepDownwardsAndNoMoveWithoutTime) {
    EXPECT_FLOAT_EQ(stepAngleTowards(1.0f, 0.0f, 0.5f, 0.1f), 0.95f);
    EXPECT_EQ(stepAngleTowards(1.0f, 0.0f, 0.5f, 0.0f), 1.0f);
}

TEST(BarrelPitch, ClampedBetweenDipAndRaise) {
    float pitch = 0.0f;
    float up = 0.0f;
    for (int i = 0; i < 100; ++i) {
        // Steps are 0.5 * 0.1 = 0.05 and both targets lie beyond the limits, so it is the clamp
        // that stops the movement at 0.4 and -0.3.
        pitch = clampBarrelPitch(stepAngleTowards(pitch, 1.0f, 0.5f, 0.1f));
        up = clampBarrelPitch(stepAngleTowards(up, -1.0f, 0.5f, 0.1f));
    }
    EXPECT_EQ(pitch, 0.4f);
    EXPECT_EQ(up, -0.3f);
    EXPECT_EQ(clampBarrelPitch(0.1f), 0.1f);
}

TEST(TrackPhase, AdvancesAndWrapsBothWays) {
    EXPECT_FLOAT_EQ(advanceTrackPhase(0.2f, 0.6f, 1.0f), 0.8f);
    EXPECT_NEAR(advanceTrackPhase(0.99f, 0.02f, 1.0f), 0.01f, 1e-6f);
    EXPECT_NEAR(advanceTrackPhase(0.01f, -0.02f, 1.0f), 0.99f, 1e-6f);
    EXPECT_EQ(advanceTrackPhase(0.5f, 0.0f, 1.0f), 0.5f);
    EXPECT_EQ(advanceTrackPhase(0.75f, 0.25f, 1.0f), 1.0f);  // exactly 1 stays
}

glm::vec3 placedAt(float phase) {
    // Column 3 of the placement is its translation. The optional is dereferenced unchecked, so the
    // phase must lie in [0, 1).
    return glm::vec3((*trackLoopPlacement(phase))[3]);
}

glm::vec3 linkDirection(float phase) {
    return glm::vec3((*trackLoopPlacement(phase))[0]);
}

TEST(TrackLoop, CornersOfTheLoop) {
    struct Case {
        float phase;
        glm::vec3 position;
        glm::vec3 direction;
    };
    // Each quarter of the phase covers one piece: out along y = 0, round the end at x = 3.75, back
    // along y = -1.4, round the end at x = 0. The ends bulge by 1.4, hence x = 3.75 + 1.4 = 5.15
    // at phase 0.375.
    const Case cases[] = {
        {0.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {0.125f, {1.875f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {0.25f, {3.75f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}},
        {0.375f, {5.15f, -0.7f, 0.0f}, {0.0f, -1.0f, 0.0f}},
        {0.5f, {3.75f, -1.4f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        {0.625f, {1.875f, -1.4f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        {0.75f, {0.0f, -1.4f, 0.0f}, {-1.0f, 0.0f, 0.0f}},
        {0.875f, {-1.4f, -0.7f, 0.0f}, {0.0f, 1.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        const glm::vec3 p = placedAt(c.phase);
        const glm::vec3 d = linkDirection(c.phase);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p[i], c.position[i], 1e-5f) << "phase " << c.phase;
            EXPECT_NEAR(d[i], c.direction[i], 1e-5f) << "phase " << c.phase;
        }
    }
}

TEST(TrackLoop, PiecesMeetWithoutJumps) {
    for (float seam : {0.25f, 0.5f, 0.75f, 1.0f}) {
        const float before = seam - 1e-4f;
        // Phase 1 has no placement, so the end of the loop is compared with its start at 0.
        const float after = seam == 1.0f ? 0.0f : seam;
        EXPECT_LT(glm::length(placedAt(before) - placedAt(after)), 0.01f) << seam;
        EXPECT_LT(glm::length(linkDirection(before) - linkDirection(after)), 0.01f) << seam;
    }
}

TEST(TrackLoop, NoPlacementOutsideTheLoop) {
    EXPECT_FALSE(trackLoopPlacement(1.0f).has_value());
    EXPECT_FALSE(trackLoopPlacement(-0.1f).has_value());
}

TEST(Drive, OppositeAxlesGetOppositeForcesAndCornersSteer) {
    const auto forces = wheelEngineForces(30.0f);
    EXPECT_EQ(forces, (std::array<float, 6>{30, 30, 30, -30, -30, -30}));
    const auto steering = wheelSteeringValues(0.2f);
    EXPECT_EQ(steering, (std::array<float, 6>{0.2f, 0, -0.2f, 0.2f, 0, -0.2f}));
}

TEST(EngineSound, IdleAndFullForce) {
    const EngineSoundLevel idle = engineSoundLevel(0.0f, 0.0f, 30.0f);
    EXPECT_FLOAT_EQ(idle.playbackSpeed, 0.5f);
    EXPECT_FLOAT_EQ(idle.volume, 0.2f);
    const EngineSoundLevel reversing = engineSoundLevel(10.0f, -15.0f, 30.0f);
    // Speed 10 gives 10 / 20 + 0.5 = 1; the volume uses the size of the force, so reversing is as
    // loud as driving forwards.
    EXPECT_FLOAT_EQ(reversing.playbackSpeed, 1.0f);
    EXPECT_FLOAT_EQ(reversing.volume, 15.0f / 90.0f + 0.2f);
}

TEST(TrackSpeeds, StillSlowFastAndBackwards) {
    const glm::vec3 forward(1.0f, 0.0f, 0.0f);
    const TrackSpeeds still = trackSpeeds({0.19f, 0.0f, 0.0f}, forward);
    EXPECT_EQ(still.linkSpeed, 0.0f);
    EXPECT_EQ(still.wheelSpeed, 0.0f);
    const TrackSpeeds still0 = trackSpeeds({0.0f, 0.0f, 0.0f}, forward);
    EXPECT_EQ(still0.linkSpeed, 0.0f);
    // The whole velocity counts, not just its forward part: the length of (4, 0, 3) is 5, and 5 /
    // 20 = 0.25.
    const TrackSpeeds slow = trackSpeeds({4.0f, 0.0f, 3.0f}, forward);
    EXPECT_FLOAT_EQ(slow.linkSpeed, 0.25f);
    EXPECT_FLOAT_EQ(slow.wheelSpeed, 0.25f);
    // A forward vector of length 2 must not scale the result: 16 / 20 = 0.8 for the wheels, while
    // the links are capped at 0.6.
    const TrackSpeeds fast = trackSpeeds({16.0f, 0.0f, 0.0f}, {2.0f, 0.0f, 0.0f});
    EXPECT_FLOAT_EQ(fast.linkSpeed, 0.6f);
    EXPECT_FLOAT_EQ(fast.wheelSpeed, 0.8f);
    const TrackSpeeds backwards = trackSpeeds({-4.0f, 0.0f, 1.0f}, forward);
    EXPECT_LT(backwards.linkSpeed, 0.0f);
    EXPECT_LT(backwards.wheelSpeed, 0.0f);
    // With no forward component the sign falls to the positive side.
    const TrackSpeeds sideways = trackSpeeds({0.0f, 0.0f, 4.0f}, forward);
    EXPECT_GT(sideways.linkSpeed, 0.0f);
}

}  // namespace
