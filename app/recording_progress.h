#pragma once
// The recorder's bookkeeping as plain functions: how many frames a recording takes and the
// progress line it prints.

#include <limits>
#include <optional>
#include <string>

namespace velkor {

constexpr int recordingFramesPerSecond = 60;
constexpr double recordingFrameStep = 1.0 / recordingFramesPerSecond;
// The longest recording a frame limit can hold, in whole seconds (its frames are counted in an
// int): a little over 414 days.
constexpr int longestRecordingSeconds = std::numeric_limits<int>::max() / recordingFramesPerSecond;

// Frames in `seconds` of video, rounded to the nearest frame (at least one, at most what
// longestRecordingSeconds holds).
int recordingFrameCount(double seconds);

// Where a recording stops: the shorter of --record-seconds and the demo's length, each when
// given; nothing when neither is (a match recorded until Escape).
std::optional<int> recordingFrameLimit(std::optional<double> recordSeconds, std::optional<double> demoSeconds);

// "Recording: 12.5 s, 3.2 frames/s, about 9 min 45 s left" (nothing about the time left without a
// limit or before the first wall second has gone by).
std::string recordingProgressText(int framesRecorded, double wallSeconds, std::optional<int> frameLimit);

// Into a file or a pipe the progress goes out once for every second of video and once at the
// end, unless the line for that very frame was the last one printed.
bool progressLineDue(int framesRecorded, int framesOfLastLine, bool end);

}  // namespace velkor
