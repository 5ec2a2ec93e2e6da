/*
 * Converts between seconds of video, frame counts and the progress line, keeping no state of its
 * own. The recorder passes in its counters and remembers which frame its last line told.
 */
#include "app/recording_progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace velkor {

namespace {

std::string durationText(double seconds) {
    // Rounding comes before the comparison, so 59.7 gives "1 min 0 s" and not "60 s".
    const long whole = std::lround(std::max(seconds, 0.0));
    if (whole < 60) {
        return std::to_string(whole) + " s";
    }
    return std::to_string(whole / 60) + " min " + std::to_string(whole % 60) + " s";
}

}  // namespace

int recordingFrameCount(double seconds) {
    const double frames = std::round(seconds * recordingFramesPerSecond);
    // The clamp works on doubles because casting a value too large for int is undefined; 0.001 s
    // rounds to 0 frames and becomes 1.
    return static_cast<int>(std::clamp(frames, 1.0, double(longestRecordingSeconds) * recordingFramesPerSecond));
}

std::optional<int> recordingFrameLimit(std::optional<double> recordSeconds, std::optional<double> demoSeconds) {
    std::optional<int> limit;
    for (const std::optional<double>& seconds : {recordSeconds, demoSeconds}) {
        if (seconds) {
            const int frames = recordingFrameCount(*seconds);
            limit = limit ? std::min(*limit, frames) : frames;
        }
    }
    return limit;
}

std::string recordingProgressText(int framesRecorded, double wallSeconds, std::optional<int> frameLimit) {
    char text[96];
    const double seconds = static_cast<double>(framesRecorded) / recordingFramesPerSecond;
    const double rate = wallSeconds > 0.0 ? framesRecorded / wallSeconds : 0.0;
    std::snprintf(text, sizeof text, "Recording: %.1f s, %.1f frames/s", seconds, rate);
    std::string line = text;
    // With 600 of 3600 frames done in 20 s the rate is 30, so 3000 / 30 gives "about 1 min 40 s
    // left".
    if (frameLimit && rate > 0.0 && wallSeconds >= 1.0) {
        line += ", about " + durationText((*frameLimit - framesRecorded) / rate) + " left";
    }
    return line;
}

bool progressLineDue(int framesRecorded, int framesOfLastLine, bool end) {
    if (framesRecorded == framesOfLastLine) {
        return false;
    }
    return end || framesRecorded % recordingFramesPerSecond == 0;
}

}  // namespace velkor
