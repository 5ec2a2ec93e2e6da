#pragma once
// Dynamic resolution: the render scale follows the measured frame time so that the game holds
// a frame rate. It moves in small steps, only after a full window of frames at the current
// scale, and only up when the larger scale is expected to still hold the rate, so it settles
// instead of pumping.

#include <optional>
#include <vector>

namespace velkor {

struct ScaleControllerLimits {
    float minScale = 0.5f;
    float maxScale = 1.0f;
    float step = 0.05f;
    // Frames measured at one scale before it may change.
    int windowFrames = 20;
    // Slower than the target by more than this share: step down.
    float slowMargin = 0.05f;
    // Step up only when the frame at the larger scale is expected this much faster than the target.
    float fastMargin = 0.05f;
};

struct ScaleController {
    int targetFps = 30;
    ScaleControllerLimits limits;
    // Frame times in seconds since the scale last changed (or the window last filled).
    std::vector<double> recentFrames;
    // The median frame time of the first window found too slow at the smallest scale: from
    // then on the target is known to be out of reach.
    std::optional<double> outOfReachSeconds;
};

// The median of a window of frame times (0 for none).
double medianFrameSeconds(std::vector<double> frames);

// The scale for a measured median frame time: one step down when too slow, one step up when
// the larger scale (whose cost grows with its pixel count) still holds the target, else the same.
float nextRenderScale(float scale, double medianSeconds, int targetFps, const ScaleControllerLimits& limits);

// Whether the target cannot be held at all: the scale is at its smallest and a window's median
// frame time is still too slow for it.
bool targetOutOfReach(float scale, double medianSeconds, int targetFps, const ScaleControllerLimits& limits);

// Records one frame; when the window is full, decides and starts a new window. Returns the new
// scale when it changes; the first window that finds the target out of reach sets
// outOfReachSeconds.
std::optional<float> observeFrame(ScaleController& controller, float scale, double frameSeconds);

}  // namespace velkor
