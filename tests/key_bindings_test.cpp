/*
 * Checks how key events turn into driving input and into game commands. One table plays sequences
 * of events through `applyDriveKey`, carrying the input from event to event, and compares the
 * force and steering that `driveRequests` derives from it. A second table asks `keyCommandFor`
 * about single events, each with its own modes and modifiers and no state in between. A last test
 * covers `kindForKey`, which tells the number keys apart once a command says that the kind is to
 * be set.
 */
#include "app/key_bindings.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <vector>

using velkor::applyDriveKey;
using velkor::scene::DriveLimits;
using velkor::scene::DriveRequests;
using velkor::scene::PlayerInput;
using velkor::KeyCommand;
using velkor::keyCommandFor;
using velkor::KeyModes;
using velkor::keyPress;
using velkor::keyRelease;
using velkor::keyRepeat;

namespace {

// One step of a sequence. The expected values describe the state after this event and all those
// before it, so moving or removing a row changes what the later rows must expect.
struct KeyEvent {
    int key;
    int action;
    float engineForce;  // expected after the event
    float steering;
};

// A sequence starts from a default `PlayerInput`, with no key held. The name becomes part of the
// test's name, so it must be unique in the table and made of letters and digits only.
struct DriveSequence {
    const char* name;
    std::vector<KeyEvent> events;
};

class DriveKeySequences : public ::testing::TestWithParam<DriveSequence> {};

TEST_P(DriveKeySequences, FollowPressAndReleaseRules) {
    // Forward force, reverse force and steering angle. All three differ, so a mixed-up limit
    // shows: W must give 30, S -15, A 0.2 and D -0.2.
    const DriveLimits limits{30.0f, 15.0f, 0.2f};
    PlayerInput input;
    int step = 0;
    for (const KeyEvent& event : GetParam().events) {
        // The result is fed back in, as the effect of a release depends on which key was pressed
        // last.
        input = applyDriveKey(input, event.key, event.action);
        const DriveRequests request = driveRequests(input, limits);
        // The step counts from 0, so "after event 2" names the third row. These checks do not stop
        // the test, and the remaining events still run after a mismatch.
        EXPECT_FLOAT_EQ(request.engineForce, event.engineForce) << "after event " << step;
        EXPECT_FLOAT_EQ(request.steering, event.steering) << "after event " << step;
        ++step;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keyboard, DriveKeySequences,
    ::testing::Values(
        // Holding W, tapping S: S reverses, releasing S stops although W is held, releasing W changes nothing.
        DriveSequence{"WThenSThenReleases",
                      {{GLFW_KEY_W, keyPress, 30, 0},
                       {GLFW_KEY_S, keyPress, -15, 0},
                       {GLFW_KEY_S, keyRelease, 0, 0},
                       {GLFW_KEY_W, keyRelease, 0, 0}}},
        // Releasing W while S holds reverse leaves reverse alone.
        DriveSequence{"ReleasingWKeepsReverse",
                      {{GLFW_KEY_W, keyPress, 30, 0},
                       {GLFW_KEY_S, keyPress, -15, 0},
                       {GLFW_KEY_W, keyRelease, -15, 0},
                       {GLFW_KEY_S, keyRelease, 0, 0}}},
        DriveSequence{"SteeringBothWays",
                      {{GLFW_KEY_A, keyPress, 0, 0.2f},
                       {GLFW_KEY_D, keyPress, 0, -0.2f},
                       {GLFW_KEY_A, keyRelease, 0, -0.2f},
                       {GLFW_KEY_D, keyRelease, 0, 0}}},
        DriveSequence{"RepeatsChangeNothing",
                      {{GLFW_KEY_W, keyPress, 30, 0},
                       {GLFW_KEY_S, keyRepeat, 30, 0},
                       {GLFW_KEY_D, keyRepeat, 30, 0},
                       {GLFW_KEY_W, keyRepeat, 30, 0}}}),
    [](const auto& testCase) { return testCase.param.name; });

// One event and the command it must give in the stated modes. The modifiers come last with a
// default of 0, so rows without a modifier key can leave them out.
struct CommandCase {
    const char* name;
    KeyModes modes;
    int key;
    int action;
    KeyCommand expected;
    int mods = 0;
};

class KeyCommands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(KeyCommands, DependOnModes) {
    const auto& c = GetParam();
    // The function takes key and action before the modes, while a table row lists the modes first.
    EXPECT_EQ(keyCommandFor(c.key, c.action, c.modes, c.mods), c.expected);
}

// The flags say, in order, whether gamepads play, whether the match is still running, whether it
// is the demo and whether the game is paused. The first four constants leave the last one at its
// default.
constexpr KeyModes keyboardMatch{false, true, false};
constexpr KeyModes gamepadMatch{true, true, false};
// Only the second flag differs from the keyboard match. It turns Enter into a restart and the
// driving keys into nothing.
constexpr KeyModes wonMatch{false, false, false};
// The match counts as running in the demo, so the third flag alone has to keep the driving keys
// out.
constexpr KeyModes demo{false, true, true};
// The keyboard match with nothing but the pause added, so a different answer for the same key
// comes from the pause.
constexpr KeyModes pausedKeyboardMatch{false, true, false, true};
constexpr int alt = velkor::altModifier;

// Driving, K and the kind keys depend on the mode; F keys, Escape, volume and the radar key work
// in each mode listed for them. Repeats give nothing, and of the releases only those of driving
// keys count. That holds during a pause too: a W let go while paused must still reach
// `applyDriveKey`, or the tank would drive on after resuming. Alt with Enter has to be decided
// before the restart, since a won match would otherwise restart as well as change to fullscreen.
// The modifier 0x0001 is GLFW's Shift bit and must not disturb Enter or the equals key.
INSTANTIATE_TEST_SUITE_P(
    Modes, KeyCommands,
    ::testing::Values(CommandCase{"WDrivesInKeyboardMatch", keyboardMatch, GLFW_KEY_W, keyPress, KeyCommand::Drive},
                      CommandCase{"ReleaseDrives", keyboardMatch, GLFW_KEY_D, keyRelease, KeyCommand::Drive},
                      CommandCase{"RepeatOfWIsNothing", keyboardMatch, GLFW_KEY_W, keyRepeat, KeyCommand::None},
                      CommandCase{"KExplodes", keyboardMatch, GLFW_KEY_K, keyPress, KeyCommand::Explode},
                      CommandCase{"KReleaseIsNothing", keyboardMatch, GLFW_KEY_K, keyRelease, KeyCommand::None},
                      CommandCase{"FourSetsKind", keyboardMatch, GLFW_KEY_4, keyPress, KeyCommand::SetKind},
                      CommandCase{"GamepadIgnoresW", gamepadMatch, GLFW_KEY_W, keyPress, KeyCommand::None},
                      CommandCase{"GamepadIgnoresK", gamepadMatch, GLFW_KEY_K, keyPress, KeyCommand::None},
                      CommandCase{"GamepadIgnoresKindKeys", gamepadMatch, GLFW_KEY_1, keyPress, KeyCommand::None},
                      CommandCase{"GamepadKeepsFKeys", gamepadMatch, GLFW_KEY_F7, keyPress, KeyCommand::Switch},
                      CommandCase{"GamepadKeepsL", gamepadMatch, GLFW_KEY_L, keyPress, KeyCommand::Headlights},
                      CommandCase{"GamepadKeepsEnterAfterWin", {true, false, false}, GLFW_KEY_ENTER, keyPress,
                                  KeyCommand::Restart},
                      CommandCase{"EnterDuringMatchIsNothing", keyboardMatch, GLFW_KEY_ENTER, keyPress,
                                  KeyCommand::None},
                      CommandCase{"EnterAfterWinRestarts", wonMatch, GLFW_KEY_ENTER, keyPress, KeyCommand::Restart},
                      CommandCase{"EnterReleaseAfterWinIsNothing", wonMatch, GLFW_KEY_ENTER, keyRelease,
                                  KeyCommand::None},
                      CommandCase{"WonMatchIgnoresDriving", wonMatch, GLFW_KEY_W, keyPress, KeyCommand::None},
                      CommandCase{"WonMatchKeepsFKeys", wonMatch, GLFW_KEY_F2, keyPress, KeyCommand::Switch},
                      CommandCase{"DemoIgnoresDriving", demo, GLFW_KEY_S, keyPress, KeyCommand::None},
                      CommandCase{"DemoKeepsFKeys", demo, GLFW_KEY_F12, keyPress, KeyCommand::Switch},
                      CommandCase{"FKeyRepeatIsNothing", keyboardMatch, GLFW_KEY_F5, keyRepeat, KeyCommand::None},
                      CommandCase{"FKeyReleaseIsNothing", keyboardMatch, GLFW_KEY_F5, keyRelease, KeyCommand::None},
                      CommandCase{"EscapeQuitsKeyboardMatch", keyboardMatch, GLFW_KEY_ESCAPE, keyPress,
                                  KeyCommand::Quit},
                      CommandCase{"EscapeQuitsGamepadMatch", gamepadMatch, GLFW_KEY_ESCAPE, keyPress,
                                  KeyCommand::Quit},
                      CommandCase{"EscapeQuitsWonMatch", wonMatch, GLFW_KEY_ESCAPE, keyPress, KeyCommand::Quit},
                      CommandCase{"EscapeQuitsDemo", demo, GLFW_KEY_ESCAPE, keyPress, KeyCommand::Quit},
                      CommandCase{"EscapeReleaseIsNothing", keyboardMatch, GLFW_KEY_ESCAPE, keyRelease,
                                  KeyCommand::None},
                      CommandCase{"EscapeRepeatIsNothing", keyboardMatch, GLFW_KEY_ESCAPE, keyRepeat,
                                  KeyCommand::None},
                      CommandCase{"OtherKeyIsNothing", keyboardMatch, GLFW_KEY_Q, keyPress, KeyCommand::None},
                      CommandCase{"AltEnterAfterWinOnlyTogglesFullscreen", wonMatch, GLFW_KEY_ENTER, keyPress,
                                  KeyCommand::Fullscreen, alt},
                      CommandCase{"AltKeypadEnterTogglesFullscreen", keyboardMatch, GLFW_KEY_KP_ENTER, keyPress,
                                  KeyCommand::Fullscreen, alt},
                      CommandCase{"AltEnterReleaseAfterWinIsNothing", wonMatch, GLFW_KEY_ENTER, keyRelease,
                                  KeyCommand::None, alt},
                      CommandCase{"AltEnterRepeatIsNothing", demo, GLFW_KEY_ENTER, keyRepeat, KeyCommand::None, alt},
                      CommandCase{"ShiftEnterAfterWinStillRestarts", wonMatch, GLFW_KEY_ENTER, keyPress,
                                  KeyCommand::Restart, 0x0001},
                      CommandCase{"PrintScreenInDemo", demo, GLFW_KEY_PRINT_SCREEN, keyPress, KeyCommand::Screenshot},
                      CommandCase{"PrintScreenReleaseIsNothing", keyboardMatch, GLFW_KEY_PRINT_SCREEN, keyRelease,
                                  KeyCommand::None},
                      CommandCase{"MinusLowersVolume", keyboardMatch, GLFW_KEY_MINUS, keyPress, KeyCommand::VolumeDown},
                      CommandCase{"KeypadMinusLowersVolume", gamepadMatch, GLFW_KEY_KP_SUBTRACT, keyPress,
                                  KeyCommand::VolumeDown},
                      CommandCase{"EqualsRaisesVolume", wonMatch, GLFW_KEY_EQUAL, keyPress, KeyCommand::VolumeUp},
                      CommandCase{"ShiftEqualsIsPlusAndRaisesVolume", keyboardMatch, GLFW_KEY_EQUAL, keyPress,
                                  KeyCommand::VolumeUp, 0x0001},
                      CommandCase{"KeypadPlusRaisesVolume", demo, GLFW_KEY_KP_ADD, keyPress, KeyCommand::VolumeUp},
                      CommandCase{"MMutes", gamepadMatch, GLFW_KEY_M, keyPress, KeyCommand::Mute},
                      CommandCase{"MRepeatIsNothing", gamepadMatch, GLFW_KEY_M, keyRepeat, KeyCommand::None},
                      CommandCase{"PPausesKeyboardMatch", keyboardMatch, GLFW_KEY_P, keyPress, KeyCommand::Pause},
                      CommandCase{"RSwitchesTheRadar", keyboardMatch, GLFW_KEY_R, keyPress, KeyCommand::Radar},
                      CommandCase{"RSwitchesTheRadarOfPads", gamepadMatch, GLFW_KEY_R, keyPress, KeyCommand::Radar},
                      CommandCase{"RSwitchesTheRadarWhilePaused", pausedKeyboardMatch, GLFW_KEY_R, keyPress,
                                  KeyCommand::Radar},
                      CommandCase{"RRepeatIsNothing", keyboardMatch, GLFW_KEY_R, keyRepeat, KeyCommand::None},
                      CommandCase{"PPausesDemo", demo, GLFW_KEY_P, keyPress, KeyCommand::Pause},
                      CommandCase{"PResumes", pausedKeyboardMatch, GLFW_KEY_P, keyPress, KeyCommand::Pause},
                      CommandCase{"PausedKeepsDrivingKeys", pausedKeyboardMatch, GLFW_KEY_W, keyRelease,
                                  KeyCommand::Drive},
                      CommandCase{"PausedIgnoresK", pausedKeyboardMatch, GLFW_KEY_K, keyPress, KeyCommand::None},
                      CommandCase{"PausedIgnoresKindKeys", pausedKeyboardMatch, GLFW_KEY_2, keyPress,
                                  KeyCommand::None},
                      CommandCase{"PausedKeepsFKeys", pausedKeyboardMatch, GLFW_KEY_F3, keyPress,
                                  KeyCommand::Switch}),
    [](const auto& testCase) { return testCase.param.name; });

// `keyCommandFor` answers `SetKind` without saying which kind; this mapping supplies it. Key 5,
// the first number past the four kinds, must give `None` rather than run on into another value.
TEST(KindKeys, SelectScissorsRockPaperDuck) {
    using velkor::kindForKey;
    using velkor::scene::Kind;
    EXPECT_EQ(kindForKey(GLFW_KEY_1), Kind::Scissors);
    EXPECT_EQ(kindForKey(GLFW_KEY_2), Kind::Rock);
    EXPECT_EQ(kindForKey(GLFW_KEY_3), Kind::Paper);
    EXPECT_EQ(kindForKey(GLFW_KEY_4), Kind::Duck);
    EXPECT_EQ(kindForKey(GLFW_KEY_5), Kind::None);
}

}  // namespace
