/*
 * Checks how a recording turns time into frames and reports on itself. Seconds become a frame
 * count at sixty a second, and the shorter of two optional durations gives the frame limit. That
 * limit feeds the time left in the progress text, while a separate rule decides from the frame
 * count when a line is due.
 */
#include "app/recording_progress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using velkor::recordingFrameCount;
using velkor::recordingFrameLimit;
using velkor::recordingProgressText;

// Even 0.001 s, which is 0.06 of a frame, gives one frame, so a positive duration does not end in
// an empty recording. With neither duration given there is no limit, which differs from a limit of
// zero.
TEST(RecordingFrames, CountsSixtyPerSecondAndStopsAtTheShorterLimit) {
    EXPECT_EQ(recordingFrameCount(10.0), 600);
    EXPECT_EQ(recordingFrameCount(0.5), 30);
    EXPECT_EQ(recordingFrameCount(1.0 / 120.0), 1);
    EXPECT_EQ(recordingFrameCount(0.001), 1);

    const struct {
        std::optional<double> recordSeconds;
        std::optional<double> demoSeconds;
        std::optional<int> frames;
    } cases[] = {
        {std::nullopt, std::nullopt, std::nullopt},
        {10.0, std::nullopt, 600},
        {std::nullopt, 120.0, 7200},
        {10.0, 120.0, 600},
        {200.0, 120.0, 7200},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(recordingFrameLimit(testCase.recordSeconds, testCase.demoSeconds), testCase.frames);
    }
}

// Recorded seconds are frames / 60, while the rate uses wall time. For 150 frames in 50 s that is
// 2.5 s at 3.0 frames/s, and the 7050 frames still missing take 2350 s, or 39 min 10 s. Zero wall
// time must give a rate of 0.0 instead of a division by zero.
TEST(RecordingProgress, SaysSecondsRecordedRateAndTimeLeft) {
    const struct {
        int frames;
        double wallSeconds;
        std::optional<int> limit;
        std::string text;
    } cases[] = {
        {150, 50.0, 7200, "Recording: 2.5 s, 3.0 frames/s, about 39 min 10 s left"},
        {600, 20.0, 900, "Recording: 10.0 s, 30.0 frames/s, about 10 s left"},
        {600, 20.0, std::nullopt, "Recording: 10.0 s, 30.0 frames/s"},
        // Too early to tell how long the rest takes.
        {2, 0.5, 900, "Recording: 0.0 s, 4.0 frames/s"},
        {0, 0.0, 900, "Recording: 0.0 s, 0.0 frames/s"},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(recordingProgressText(testCase.frames, testCase.wallSeconds, testCase.limit), testCase.text);
    }
}

// A line is due sixty frames after the last one, or at the end if the final count has not been
// printed yet.
TEST(RecordingProgress, PrintsEachSecondAndTheEndOnce) {
    const struct {
        const char* name;
        int frames;
        int framesOfLastLine;
        bool end;
        bool due;
    } cases[] = {
        {"within a second", 59, 0, false, false},
        {"a second is full", 60, 0, false, true},
        {"the next frame", 61, 60, false, false},
        {"the end within a second", 75, 60, true, true},
        {"the end on a full second already told", 600, 600, true, false},
        {"the end on a full second not yet told", 600, 540, true, true},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(velkor::progressLineDue(testCase.frames, testCase.framesOfLastLine, testCase.end), testCase.due)
            << testCase.name;
    }
}

}  // namespace
