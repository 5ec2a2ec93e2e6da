/*
 * Checks the path from a pad's raw values to what a tank and its camera receive.
 * gamepadFrameFromState reorders GLFW's gamepad state into the frame layout, padAxis bounds each
 * raw value, and readGamepad turns axes and buttons into camera deltas, input and the player's
 * updated inversion setting. The local helper read runs readGamepad and then driveRequests, so
 * most tests compare final forces and angles. The player's state goes in by value and comes back
 * in the outcome, which lets each test start from any setting and cooldown.
 */
#include "app/gamepad_mapping.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>

using velkor::scene::DriveLimits;
using velkor::GamepadFrame;
using velkor::GamepadOutcome;
using velkor::GamepadPlayer;
using velkor::readGamepad;

namespace {

TEST(GamepadFrame, PutsARecognisedPadIntoTheLayoutTheGameReads) {
    // Zeroed, so every button not set below counts as released.
    GLFWgamepadstate state{};
    // A different value on each axis, so that a swapped pair shows. GLFW puts both sticks before
    // the triggers; the frame has the left trigger at 2, right stick Y at 3 and right stick X at
    // 4.
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 0.1f;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = 0.2f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 0.3f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = 0.4f;
    state.axes[GLFW_GAMEPAD_AXIS_LEFT_TRIGGER] = -1.0f;
    state.axes[GLFW_GAMEPAD_AXIS_RIGHT_TRIGGER] = 0.5f;
    state.buttons[GLFW_GAMEPAD_BUTTON_A] = GLFW_PRESS;
    state.buttons[GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER] = GLFW_PRESS;
    state.buttons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT] = GLFW_PRESS;

    const GamepadFrame frame = velkor::gamepadFrameFromState(state);
    EXPECT_FLOAT_EQ(frame.axes[0], 0.1f);  // left stick X
    EXPECT_FLOAT_EQ(frame.axes[1], 0.2f);  // left stick Y
    EXPECT_FLOAT_EQ(frame.axes[2], -1.0f); // left trigger
    EXPECT_FLOAT_EQ(frame.axes[3], 0.4f);  // right stick Y
    EXPECT_FLOAT_EQ(frame.axes[4], 0.3f);  // right stick X
    EXPECT_FLOAT_EQ(frame.axes[5], 0.5f);  // right trigger
    EXPECT_EQ(frame.buttons[0], GLFW_PRESS);  // south
    EXPECT_EQ(frame.buttons[4], GLFW_RELEASE);  // left shoulder
    EXPECT_EQ(frame.buttons[5], GLFW_PRESS);  // right shoulder
    EXPECT_EQ(frame.buttons[GLFW_GAMEPAD_BUTTON_DPAD_LEFT], GLFW_PRESS);
    EXPECT_GE(static_cast<int>(frame.axes.size()), velkor::minimumGamepadAxes);
    EXPECT_GE(static_cast<int>(frame.buttons.size()), velkor::minimumGamepadButtons);
}

// What the pad asks of a tank with the usual limits, as the tank reads its controls.
struct PadReading : GamepadOutcome {
    velkor::scene::DriveRequests drive;
    bool selfDestruct;
};

// The axes and buttons are in the frame layout tested above, cut to the six entries of each that
// these tests set.
PadReading read(std::array<float, 6> axes, std::array<unsigned char, 6> buttons, GamepadPlayer player = {},
                bool dead = false) {
    const GamepadOutcome outcome = readGamepad(axes.data(), buttons.data(), player, {}, dead);
    // The limits are 30 forward, 15 in reverse and 0.2 for steering. driveRequests needs no
    // qualifier because it is found through the namespaces of its arguments.
    return {outcome, driveRequests(outcome.input, DriveLimits{30.0f, 15.0f, 0.2f}), outcome.input.selfDestruct};
}

TEST(GamepadRead, LeftStickDrivesWithoutDeadZone) {
    // Up on the stick is negative and means forward: -0.5 gives 0.5 * 30 = 15. Steering has the
    // opposite sign to the stick: 0.5 gives -0.5 * 0.2 = -0.1.
    const PadReading forward = read({0.5f, -0.5f, 0, 0, 0, 0}, {});
    EXPECT_FLOAT_EQ(forward.drive.engineForce, 15.0f);
    EXPECT_FLOAT_EQ(forward.drive.steering, -0.1f);

    // Backwards uses the smaller limit, so a full pull gives -15 and not -30.
    const PadReading reverse = read({-1.0f, 1.0f, 0, 0, 0, 0}, {});
    EXPECT_FLOAT_EQ(reverse.drive.engineForce, -15.0f);
    EXPECT_FLOAT_EQ(reverse.drive.steering, 0.2f);

    // A stick at rest slightly off centre still steers and drives a little.
    const PadReading rest = read({0.02f, 0.02f, 0, 0, 0, 0}, {});
    EXPECT_FLOAT_EQ(rest.drive.steering, -0.004f);
    EXPECT_FLOAT_EQ(rest.drive.engineForce, -0.3f);
}

TEST(GamepadRead, RightStickTurnsTheCameraAndInversionFlipsPitch) {
    // Axis 4 yaws and axis 3 pitches, at 0.03 for a full deflection: 1.0 gives -0.03 and 0.5 gives
    // -0.015. Inversion changes the sign of the pitch only.
    const PadReading normal = read({0, 0, 0, 0.5f, 1.0f, 0}, {});
    EXPECT_FLOAT_EQ(normal.yawDelta, -0.03f);
    EXPECT_FLOAT_EQ(normal.pitchDelta, -0.015f);

    const PadReading inverted = read({0, 0, 0, 0.5f, 0, 0}, {}, GamepadPlayer{true, 0.2f});
    EXPECT_FLOAT_EQ(inverted.pitchDelta, 0.015f);
}

TEST(GamepadRead, SouthButtonFlipsInversionOnlyAfterTheCooldown) {
    const std::array<unsigned char, 6> south{GLFW_PRESS, 0, 0, 0, 0, 0};
    // The cooldown has run below 0, so the press counts: the setting flips and the cooldown
    // restarts at 0.5, which keeps a held button from flipping it again on the next frame.
    const PadReading flipped = read({0, 0, 0, 1.0f, 0, 0}, south, GamepadPlayer{false, -0.01f});
    EXPECT_TRUE(flipped.player.invertPitch);
    EXPECT_FLOAT_EQ(flipped.player.invertToggleCooldown, 0.5f);
    // The flipped setting already applies in the same frame.
    EXPECT_FLOAT_EQ(flipped.pitchDelta, 0.03f);

    // 0.3 is left, so the press is ignored. The cooldown comes back unchanged: readGamepad does
    // not count it down.
    const PadReading held = read({}, south, GamepadPlayer{true, 0.3f});
    EXPECT_TRUE(held.player.invertPitch);
    EXPECT_FLOAT_EQ(held.player.invertToggleCooldown, 0.3f);

    // A cooldown of exactly 0 (the start value) is not yet below 0.
    EXPECT_FALSE(read({}, south, GamepadPlayer{false, 0.0f}).player.invertPitch);
}

TEST(PadAxis, KeepsEveryValueFiniteAndWithinTheStickRange) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        float raw;
        float taken;
    };
    // NaN of either sign becomes 0, and infinities are cut to the end of the range like any other
    // value too large. The smallest denormal must come through unchanged, since there is no dead
    // zone.
    const Case cases[] = {
        {0.0f, 0.0f},   {0.25f, 0.25f}, {-1.0f, -1.0f},     {1.0f, 1.0f},   {1.5f, 1.0f},
        {-7.0f, -1.0f}, {nan, 0.0f},    {-nan, 0.0f},       {infinity, 1.0f}, {-infinity, -1.0f},
        {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(velkor::padAxis(c.raw), c.taken) << c.raw;
    }
}

TEST(GamepadRead, APadReportingNoNumbersLeavesEverythingFinite) {
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    constexpr float infinity = std::numeric_limits<float>::infinity();
    for (const float broken : {nan, infinity, -infinity}) {
        const PadReading outcome = read({broken, broken, broken, broken, broken, broken}, {});
        for (const float value : {outcome.yawDelta, outcome.pitchDelta, outcome.drive.steering,
                                  outcome.drive.engineForce}) {
            EXPECT_TRUE(std::isfinite(value)) << broken;
        }
    }
    // A NaN on one stick leaves the other one working.
    const PadReading oneStick = read({0.5f, -0.5f, 0, nan, nan, 0}, {});
    EXPECT_FLOAT_EQ(oneStick.drive.engineForce, 15.0f);
    EXPECT_EQ(oneStick.yawDelta, 0.0f);
    EXPECT_EQ(oneStick.pitchDelta, 0.0f);
    // Past the end of the stick counts as the end.
    EXPECT_FLOAT_EQ(read({0, -4.0f, 0, 0, 0, 0}, {}).drive.engineForce, 30.0f);
}

TEST(GamepadRead, ShouldersFireAndSelfDestructOnlyALivingTank) {
    const std::array<unsigned char, 6> both{0, 0, 0, 0, GLFW_PRESS, GLFW_PRESS};
    const PadReading alive = read({}, both);
    EXPECT_TRUE(alive.drive.fireRequested);
    EXPECT_TRUE(alive.selfDestruct);

    // Being dead suppresses self-destruction only; the fire request is passed on as usual.
    const PadReading dead = read({}, both, {}, true);
    EXPECT_TRUE(dead.drive.fireRequested);
    EXPECT_FALSE(dead.selfDestruct);

    const PadReading none = read({}, {});
    EXPECT_FALSE(none.drive.fireRequested);
    EXPECT_FALSE(none.selfDestruct);
}

}  // namespace
