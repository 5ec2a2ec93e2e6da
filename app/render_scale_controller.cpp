/*
 * Decides from measured frame times whether the render scale moves. observeFrame() gathers a
 * window in the caller's ScaleController, reduces it to a median and asks nextRenderScale() for
 * the next scale; the caller applies the result and passes the current scale back in with the next
 * frame.
 */
#include "app/render_scale_controller.h"

#include <algorithm>
#include <cmath>

namespace velkor {

double medianFrameSeconds(std::vector<double> frames) {
    if (frames.empty()) {
        return 0.0;
    }
    // An even count takes the upper of the two middle values: 20 frames give index 10, the 11th
    // smallest. The vector is a copy, so reordering it leaves the caller's frames alone.
    const auto middle = frames.begin() + static_cast<std::ptrdiff_t>(frames.size() / 2);
    std::nth_element(frames.begin(), middle, frames.end());
    return *middle;
}

namespace {

// Whole hundredths, so repeated steps do not drift away from the printed values.
float onStepGrid(float scale) { return std::round(scale * 100.0f) / 100.0f; }

// Whether a window's median frame time is too slow for the target by more than the margin.
bool tooSlow(double medianSeconds, int targetFps, const ScaleControllerLimits& limits) {
    // At 30 fps with a margin of 0.05 the limit is 33.3 ms * 1.05 = 35 ms.
    return targetFps > 0 && medianSeconds > 1.0 / targetFps * (1.0 + limits.slowMargin);
}

}  // namespace

float nextRenderScale(float scale, double medianSeconds, int targetFps, const ScaleControllerLimits& limits) {
    if (targetFps <= 0 || medianSeconds <= 0.0) {
        return scale;
    }
    const double target = 1.0 / targetFps;
    const float current = std::clamp(scale, limits.minScale, limits.maxScale);
    if (tooSlow(medianSeconds, targetFps, limits)) {
        return onStepGrid(std::max(limits.minScale, current - limits.step));
    }
    const float larger = std::min(limits.maxScale, current + limits.step);
    // Cost is taken to grow with the pixel count, the square of the scale. From 0.80 to 0.85 that
    // is 0.7225 / 0.64 = 1.13, so at 30 fps the median must be below about 28 ms to step up.
    const double growth = static_cast<double>(larger) * larger / (static_cast<double>(current) * current);
    if (medianSeconds * growth < target * (1.0 - limits.fastMargin)) {
        return onStepGrid(larger);
    }
    return current;
}

bool targetOutOfReach(float scale, double medianSeconds, int targetFps, const ScaleControllerLimits& limits) {
    return scale <= limits.minScale + 1e-4f && tooSlow(medianSeconds, targetFps, limits);
}

std::optional<float> observeFrame(ScaleController& controller, float scale, double frameSeconds) {
    controller.recentFrames.push_back(frameSeconds);
    if (static_cast<int>(controller.recentFrames.size()) < controller.limits.windowFrames) {
        return std::nullopt;
    }
    const double median = medianFrameSeconds(controller.recentFrames);
    // Cleared even if the scale stays, so windows do not overlap.
    controller.recentFrames.clear();
    if (!controller.outOfReachSeconds && targetOutOfReach(scale, median, controller.targetFps, controller.limits)) {
        controller.outOfReachSeconds = median;
    }
    const float next = nextRenderScale(scale, median, controller.targetFps, controller.limits);
    if (std::fabs(next - scale) < 1e-4f) {
        return std::nullopt;
    }
    return next;
}

}  // namespace velkor
