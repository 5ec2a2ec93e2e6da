#pragma once
// Setting the quality level and the render scale of a running game.

#include "app/launch_options.h"

#include <optional>

namespace velkor {

// Draws the scene at `scale` of each region's size from the next frame on.
void setRenderScale(float scale);

// Sets the level's switches (as their function keys would) and the start scale: the one asked
// for, else the level's. Prints one line naming both.
void applyQuality(QualityLevel level, std::optional<float> requestedScale);

// From now on the scale adapts (between the controller's limits) to hold `targetFps`.
void holdFrameRate(int targetFps);

// Holds the frame rate: feeds each frame's drawing time to the scale controller and applies and
// prints every change. Does nothing without a target.
void adaptRenderScale(double frameSeconds);

}  // namespace velkor
