// A tank's controls: how a tank reads them, and how keys, pads and scripts fill them.
#include "app/gamepad_mapping.h"
#include "app/key_bindings.h"
#include "game/player_input.h"
#include "game/remote_commands.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <array>

namespace {

using velkor::KeyCommand;
using velkor::scene::DriveLimits;
using velkor::scene::DriveRequests;
using velkor::scene::Kind;
using velkor::scene::PlayerInput;

// Forward force, reverse force and largest steering: full throttle asks for 30, full reverse for
// -15 and full steer for 0.2. The two forces differ, so scaling by the wrong one fails a case.
const DriveLimits limits{30.0f, 15.0f, 0.2f};

// Fills the drive and the trigger only; the other controls keep the values a new PlayerInput has.
PlayerInput drive(float throttle, float steer, bool fire = false) {
    PlayerInput input;
    input.throttle = throttle;
    input.steer = steer;
    input.fire = fire;
    return input;
}

TEST(PlayerInput, ATankReadsThrottleAgainstItsForwardOrReverseForce) {
    struct Case {
        PlayerInput input;
        DriveRequests requests;
    };
    // The sign of the throttle picks the force it is scaled by: 0.5 gives 0.5 * 30 = 15, but -0.2
    // gives -0.2 * 15 = -3. Steering has one limit for both sides, so -0.5 gives -0.1.
    const Case cases[] = {
        {drive(0.0f, 0.0f), {0.0f, 0.0f, false}},
        {drive(1.0f, 0.0f), {30.0f, 0.0f, false}},
        {drive(0.5f, 1.0f), {15.0f, 0.2f, false}},
        {drive(-1.0f, -0.5f), {-15.0f, -0.1f, false}},
        {drive(-0.2f, 0.0f, true), {-3.0f, 0.0f, true}},
    };
    for (const Case& c : cases) {
        const DriveRequests requests = driveRequests(c.input, limits);
        EXPECT_FLOAT_EQ(requests.engineForce, c.requests.engineForce) << c.input.throttle;
        EXPECT_FLOAT_EQ(requests.steering, c.requests.steering) << c.input.steer;
        EXPECT_EQ(requests.fireRequested, c.requests.fireRequested);
    }
}

TEST(PlayerInput, DiscreteCommandsAreTakenOnceAndTheDriveStays) {
    PlayerInput input = drive(0.7f, -0.3f, true);
    input.aim = true;
    input.turretAngle = 1.0f;
    input.selfDestruct = true;
    input.explode = true;
    input.toggleHeadlights = true;
    input.kind = Kind::Rock;
    // Each command checked below was set beforehand, so finding it cleared is the work of this
    // call. Throttle and steer are held states, not one-time requests, and must come through
    // unchanged.
    const PlayerInput left = withoutDiscreteCommands(input);
    EXPECT_FLOAT_EQ(left.throttle, 0.7f);
    EXPECT_FLOAT_EQ(left.steer, -0.3f);
    EXPECT_FALSE(left.aim);
    EXPECT_FALSE(left.fire);
    EXPECT_FALSE(left.selfDestruct);
    EXPECT_FALSE(left.explode);
    EXPECT_FALSE(left.toggleHeadlights);
    EXPECT_EQ(left.kind, Kind::None);
}

TEST(PlayerInput, PlayerKeysFillTheControls) {
    struct Case {
        KeyCommand command;
        int key;
        int action;
        float throttle;
        float steer;
        Kind kind;
        bool explode;
    };
    // W and S are the two ends of the throttle, and D is the negative end of steer. The L row
    // expects every control listed here at rest, so the headlight key must not leak into the
    // drive, the kind or the explosion.
    const Case cases[] = {
        {KeyCommand::Drive, GLFW_KEY_W, GLFW_PRESS, 1.0f, 0.0f, Kind::None, false},
        {KeyCommand::Drive, GLFW_KEY_S, GLFW_PRESS, -1.0f, 0.0f, Kind::None, false},
        {KeyCommand::Drive, GLFW_KEY_D, GLFW_PRESS, 0.0f, -1.0f, Kind::None, false},
        {KeyCommand::SetKind, GLFW_KEY_1, GLFW_PRESS, 0.0f, 0.0f, Kind::Scissors, false},
        {KeyCommand::SetKind, GLFW_KEY_4, GLFW_PRESS, 0.0f, 0.0f, Kind::Duck, false},
        {KeyCommand::Explode, GLFW_KEY_K, GLFW_PRESS, 0.0f, 0.0f, Kind::None, true},
        {KeyCommand::Headlights, GLFW_KEY_L, GLFW_PRESS, 0.0f, 0.0f, Kind::None, false},
    };
    for (const Case& c : cases) {
        // Each key acts on a fresh input, so no row can pass on what an earlier one left behind.
        const PlayerInput input = velkor::applyPlayerKey({}, c.command, c.key, c.action);
        EXPECT_FLOAT_EQ(input.throttle, c.throttle) << c.key;
        EXPECT_FLOAT_EQ(input.steer, c.steer) << c.key;
        EXPECT_EQ(input.kind, c.kind) << c.key;
        EXPECT_EQ(input.explode, c.explode) << c.key;
        EXPECT_FALSE(input.fire) << c.key;
    }
}

TEST(PlayerInput, APadKeepsAShotOrSelfDestructAskedForUntilTheTankTakesIt) {
    const std::array<float, 6> rest{};
    const std::array<unsigned char, 6> none{};
    // Full throttle and three pending commands go in together, so that the result shows which of
    // them a pad reading replaces and which it keeps.
    PlayerInput asked = drive(1.0f, 0.0f, true);
    asked.selfDestruct = true;
    asked.kind = Kind::Paper;
    // No button is down, so a shot, self-destruct or kind in the outcome can only have come from
    // the input passed in. Dropping them here would lose a request made between two reads by the
    // tank.
    const velkor::GamepadOutcome outcome = velkor::readGamepad(rest.data(), none.data(), {}, asked, false);
    EXPECT_TRUE(outcome.input.fire);
    EXPECT_TRUE(outcome.input.selfDestruct);
    EXPECT_EQ(outcome.input.kind, Kind::Paper);
    // The stick at rest is the drive now.
    EXPECT_FLOAT_EQ(driveRequests(outcome.input, limits).engineForce, 0.0f);
}

TEST(PlayerInput, TwoLightSwitchesBeforeTheTankReadsThemSwitchNothing) {
    PlayerInput input;
    // Command 9 flips the request instead of setting it: false becomes true, then false again. Two
    // switches cancel out as they would on the lamps themselves; simply setting true would leave
    // one change pending.
    velkor::scene::applyRemoteCommand(9, 1, input);
    EXPECT_TRUE(input.toggleHeadlights);
    velkor::scene::applyRemoteCommand(9, 1, input);
    EXPECT_FALSE(input.toggleHeadlights);
}

}  // namespace
