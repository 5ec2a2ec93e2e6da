#include "app/recording_progress.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using velkor::recordingFrameCount;
using velkor::recordingFrameLimit;
using velkor::recordingProgressText;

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

}  // namespace
