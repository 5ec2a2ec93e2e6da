/*
 * Feeds argument lists to parseLaunchOptions and checks the three parts of its result: the options
 * read, the arguments left over and an error text. Good input must leave the error empty; bad
 * input must give one exact message, checked row by row from a table. The last tests tie the
 * longest recording to the frame count it produces and look for the option names in the usage
 * text.
 */
#include "app/launch_options.h"

#include "app/recording_progress.h"

#include <gtest/gtest.h>

using velkor::Difficulty;
using velkor::parseLaunchOptions;
using velkor::QualityLevel;

namespace {

using Args = std::vector<std::string>;

TEST(LaunchOptions, TakesOptionsOutAndLeavesTheArgumentTable) {
    // Options stand between the plain arguments here, one with its value as a separate word and
    // one joined by an equals sign. What is left must keep its order, with the program name still
    // first.
    const auto parsed = parseLaunchOptions({"velkor", "--bots", "2", "800", "--difficulty=hard", "600", "demo"});
    ASSERT_FALSE(parsed.error);
    EXPECT_EQ(parsed.remaining, (Args{"velkor", "800", "600", "demo"}));
    EXPECT_EQ(parsed.options.bots, 2);
    EXPECT_EQ(parsed.options.difficulty, Difficulty::Hard);
}

TEST(LaunchOptions, ValuesAndDefaults) {
    const auto none = parseLaunchOptions({"velkor"});
    EXPECT_EQ(none.options.volume, 100);
    EXPECT_EQ(none.options.quality, QualityLevel::Auto);
    EXPECT_FALSE(none.options.renderScale);
    // Volume 0 and render scale 0.25 are the lowest values accepted, so this also covers the lower
    // bounds.
    const auto parsed = parseLaunchOptions({"velkor", "-h", "--volume", "0", "--mute", "--quality", "low",
                                            "--render-scale", "0.25", "--target-fps", "30", "--record",
                                            "demo.mp4", "--record-seconds", "2.5", "--fullscreen", "--version",
                                            "--gamepad-mappings", "pads.txt"});
    ASSERT_FALSE(parsed.error);
    const auto& o = parsed.options;
    EXPECT_TRUE(o.help && o.mute && o.fullscreen && o.version);
    EXPECT_EQ(o.volume, 0);
    EXPECT_EQ(o.quality, QualityLevel::Low);
    EXPECT_FLOAT_EQ(*o.renderScale, 0.25f);
    EXPECT_EQ(*o.targetFps, 30);
    EXPECT_EQ(*o.recordFile, "demo.mp4");
    EXPECT_DOUBLE_EQ(*o.recordSeconds, 2.5);
    EXPECT_EQ(*o.gamepadMappings, "pads.txt");
    EXPECT_EQ(parsed.remaining, Args{"velkor"});
}

// One row of the table: a full argument list, program name included, and the whole message
// expected for it.
struct BadCase {
    Args args;
    const char* message;
};

class BadOptions : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadOptions, OneClearLine) {
    const auto parsed = parseLaunchOptions(GetParam().args);
    // Has to be an ASSERT: the next line dereferences the optional, which is undefined when it is
    // empty.
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(*parsed.error, GetParam().message);
}

// The rows cover unknown names, missing, unwanted and empty values, trailing characters and
// numbers out of range. NaN needs its own row because every ordered comparison with it is false,
// so a test for too small or too large would let it pass. 1e400 is beyond what a double can hold.
INSTANTIATE_TEST_SUITE_P(
    Table, BadOptions,
    ::testing::Values(
        BadCase{{"velkor", "--nope"}, "Error: unknown option --nope."},
        BadCase{{"velkor", "--bots", "4"}, "Error: --bots 4: expected a whole number from 0 to 3."},
        BadCase{{"velkor", "--bots", "1x"}, "Error: --bots 1x: expected a whole number from 0 to 3."},
        BadCase{{"velkor", "--bots"}, "Error: --bots needs a value (0-3)."},
        BadCase{{"velkor", "--difficulty", "insane"}, "Error: --difficulty insane: expected easy, normal or hard."},
        BadCase{{"velkor", "--quality", "extreme"}, "Error: --quality extreme: expected low, medium, high, ultra or auto."},
        BadCase{{"velkor", "--render-scale", "3"}, "Error: --render-scale 3: expected a number from 0.25 to 1.0."},
        BadCase{{"velkor", "--render-scale", "nan"}, "Error: --render-scale nan: expected a number from 0.25 to 1.0."},
        BadCase{{"velkor", "--volume", "101"}, "Error: --volume 101: expected a whole number from 0 to 100."},
        BadCase{{"velkor", "--mute=1"}, "Error: --mute takes no value."},
        BadCase{{"velkor", "--record="}, "Error: --record \"\": expected a file name."},
        BadCase{{"velkor", "--record-seconds", "-1"},
                "Error: --record-seconds -1: expected a number of seconds above 0, at most 35791394."},
        // Past what a frame count holds: more than 2^31 frames at 60 a second.
        BadCase{{"velkor", "--record-seconds", "40000000"},
                "Error: --record-seconds 40000000: expected a number of seconds above 0, at most 35791394."},
        BadCase{{"velkor", "--record-seconds", "35791395"},
                "Error: --record-seconds 35791395: expected a number of seconds above 0, at most 35791394."},
        BadCase{{"velkor", "--record-seconds", "1e400"},
                "Error: --record-seconds 1e400: expected a number of seconds above 0, at most 35791394."}));

TEST(LaunchOptions, LongestRecordingIsTakenWhole) {
    const auto parsed = parseLaunchOptions({"velkor", "--record-seconds", "35791394"});
    ASSERT_FALSE(parsed.error);
    // 35791394 seconds at 60 frames each are 2147483640 frames, 7 below the largest 32-bit signed
    // integer. One second more would give 2147483700 and overflow it.
    EXPECT_EQ(velkor::recordingFrameCount(*parsed.options.recordSeconds), 2147483640);
}

TEST(LaunchOptions, UsageListsEveryOptionAndTheArgumentTable) {
    const std::string usage = velkor::launchUsage();
    // The blank after --record matters: without it the entry for --record-seconds would satisfy
    // the search too.
    for (const char* name : {"-h, --help", "--version", "--fullscreen", "--volume", "--mute", "--gamepad-mappings",
                             "--bots", "--difficulty", "--quality", "--render-scale", "--target-fps", "--record ",
                             "--record-seconds", "--save-settings", "<width> <height> <anything>"}) {
        EXPECT_NE(usage.find(name), std::string::npos) << name;
    }
}

}  // namespace
