/*
 * Checks the numbered commands that steer a tank from outside and the timed scripts that play
 * them. A command changes a PlayerInput, and driveRequests turns that into forces under the
 * limits, so the tests compare what the tank is finally asked to do. Scripts are queues: due
 * commands are taken from the front and handed to a callback, which here records the code and
 * applies it to one shared input.
 */
#include "game/remote_commands.h"

#include <gtest/gtest.h>

using namespace velkor::scene;

namespace {

// Forward force, reverse force and steering have different limits, so a command that used the
// wrong one would show in the result.
const DriveLimits limits{30.0f, 15.0f, 0.2f};

// What a command asks of the tank beyond its drive and fire.
enum class RemoteEffect { None, ToggleHeadlights, Explode };

// The controls that ask the tank for these requests.
PlayerInput controlsAsking(const DriveRequests& requests) {
    PlayerInput input;
    // Undoes the scaling of driveRequests, so that a case can state its start in forces. The sign
    // picks the divisor: 30 / 30 is a throttle of 1, and -15 / 15 is a throttle of -1.
    input.throttle = requests.engineForce / (requests.engineForce >= 0.0f ? limits.maxForwardForce : limits.maxReverseForce);
    input.steer = requests.steering / limits.steeringFactor;
    input.fire = requests.fireRequested;
    return input;
}

// The headlights are looked at first, so an input that asks for both effects reads as
// ToggleHeadlights.
RemoteEffect effectAskedBy(const PlayerInput& input) {
    if (input.toggleHeadlights) {
        return RemoteEffect::ToggleHeadlights;
    }
    return input.explode ? RemoteEffect::Explode : RemoteEffect::None;
}

// The state before and after is given as requests, not controls, so the numbers are forces and
// steering already scaled by the limits.
struct CommandCase {
    float code;
    float amount;
    DriveRequests before;
    DriveRequests after;
    RemoteEffect effect;
};

class RemoteCommandTable : public ::testing::TestWithParam<CommandCase> {};

// Each case goes from requests to controls, through the command, and back to requests. Comparing
// all three requests also catches a command that disturbs a control it should leave alone.
TEST_P(RemoteCommandTable, ChangesRequestsAndAsksForEffects) {
    const CommandCase& c = GetParam();
    PlayerInput input = controlsAsking(c.before);
    applyRemoteCommand(c.code, c.amount, input);
    const DriveRequests requests = driveRequests(input, limits);
    EXPECT_EQ(effectAskedBy(input), c.effect) << "code " << c.code;
    EXPECT_FLOAT_EQ(requests.engineForce, c.after.engineForce) << "code " << c.code;
    EXPECT_FLOAT_EQ(requests.steering, c.after.steering) << "code " << c.code;
    EXPECT_EQ(requests.fireRequested, c.after.fireRequested) << "code " << c.code;
}

// Commands 1 to 8 come in pairs of press and release: forward, reverse, and steering to either
// side. A release clears only its own direction. The amount scales a press and is not cut at 1, so
// reverse with amount 2 asks for -30 against a limit of 15. Command 10 clears throttle and
// steering together. Codes without a meaning, such as 12 or the fraction 1.5, change nothing and
// are not rounded to a neighbour.
INSTANTIATE_TEST_SUITE_P(
    Codes, RemoteCommandTable,
    ::testing::Values(CommandCase{0, 1, {}, {0, 0, true}, RemoteEffect::None},
                      CommandCase{1, 1, {}, {30, 0, false}, RemoteEffect::None},
                      CommandCase{1, 0.5f, {}, {15, 0, false}, RemoteEffect::None},
                      CommandCase{2, 1, {30, 0, false}, {0, 0, false}, RemoteEffect::None},
                      // A forward release after a reverse press keeps reversing.
                      CommandCase{2, 1, {-15, 0, false}, {-15, 0, false}, RemoteEffect::None},
                      CommandCase{3, 1, {30, 0, false}, {-15, 0, false}, RemoteEffect::None},
                      CommandCase{3, 2, {}, {-30, 0, false}, RemoteEffect::None},
                      CommandCase{4, 1, {-15, 0, false}, {0, 0, false}, RemoteEffect::None},
                      CommandCase{4, 1, {30, 0, false}, {30, 0, false}, RemoteEffect::None},
                      CommandCase{5, 1, {}, {0, 0.2f, false}, RemoteEffect::None},
                      CommandCase{6, 1, {0, 0.2f, false}, {0, 0, false}, RemoteEffect::None},
                      CommandCase{6, 1, {0, -0.2f, false}, {0, -0.2f, false}, RemoteEffect::None},
                      CommandCase{7, 0.5f, {}, {0, -0.1f, false}, RemoteEffect::None},
                      CommandCase{8, 1, {0, -0.2f, false}, {0, 0, false}, RemoteEffect::None},
                      CommandCase{8, 1, {0, 0.2f, false}, {0, 0.2f, false}, RemoteEffect::None},
                      CommandCase{9, 1, {30, 0.2f, false}, {30, 0.2f, false}, RemoteEffect::ToggleHeadlights},
                      CommandCase{10, 1, {30, 0.2f, false}, {0, 0, false}, RemoteEffect::None},
                      CommandCase{11, 1, {30, 0, false}, {30, 0, false}, RemoteEffect::Explode},
                      CommandCase{12, 1, {30, 0.2f, false}, {30, 0.2f, false}, RemoteEffect::None},
                      CommandCase{1.5f, 1, {}, {0, 0, false}, RemoteEffect::None}));

// An entry holds time, code and an optional amount. A command runs only once the clock is past its
// time, so at exactly 5.0 nothing happens, and at 5.2 both entries for 5 run in their listed
// order.
TEST(RemoteScript, DueCommandsRunInOrderAndEqualTimesWait) {
    std::deque<RemoteCommand> commands = {{5, 1}, {5, 5}, {6, 1, 0.5f}, {7, 0}};
    PlayerInput input;
    std::vector<float> codes;
    const auto perform = [&](float code, float amount) {
        codes.push_back(code);
        applyRemoteCommand(code, amount, input);
    };
    playDueCommands(commands, 5.0f, perform);
    EXPECT_TRUE(codes.empty());
    playDueCommands(commands, 5.2f, perform);
    EXPECT_EQ(codes, (std::vector<float>{1, 5}));
    EXPECT_FLOAT_EQ(driveRequests(input, limits).engineForce, 30.0f);
    EXPECT_FLOAT_EQ(driveRequests(input, limits).steering, 0.2f);
    // The second forward press replaces the first instead of adding to it: the throttle goes from
    // 1 to 0.5, and 30 x 0.5 = 15. The entry for 7 stays queued.
    playDueCommands(commands, 6.5f, perform);
    EXPECT_FLOAT_EQ(driveRequests(input, limits).engineForce, 15.0f);
    ASSERT_EQ(commands.size(), 1u);
    // The script is consumed once, whatever the clock does later.
    playDueCommands(commands, 100.0f, perform);
    // Turning the clock back brings nothing back, because performed commands have left the queue.
    playDueCommands(commands, 0.5f, perform);
    EXPECT_TRUE(commands.empty());
    EXPECT_EQ(codes, (std::vector<float>{1, 5, 1, 0}));
}

// Only the front of the queue is looked at. The command for 2 is overdue at 5.0 but stands behind
// the one for 9, so a script has to be written in order of time.
TEST(RemoteScript, ACommandBehindANotYetDueOneWaits) {
    std::deque<RemoteCommand> commands = {{9, 1}, {2, 0}};
    int performed = 0;
    playDueCommands(commands, 5.0f, [&](float, float) { ++performed; });
    EXPECT_EQ(performed, 0);
    EXPECT_EQ(commands.size(), 2u);
}

// An empty script is valid, but one incomplete entry makes the whole script invalid. The third
// value may be left out and then counts as an amount of 1.
TEST(RemoteScript, EveryCommandNeedsTimeAndCode) {
    EXPECT_TRUE(remoteScriptValid({}));
    EXPECT_TRUE(remoteScriptValid({{1, 2}, {3, 1, 0.5f}}));
    EXPECT_FALSE(remoteScriptValid({{1, 2}, {3}}));
    EXPECT_FALSE(remoteScriptValid({{}}));
    EXPECT_EQ(remoteCommandAmount({1, 2}), 1.0f);
    EXPECT_EQ(remoteCommandAmount({1, 2, 0.25f}), 0.25f);
}

}  // namespace
