#pragma once
// Starting the quality level and setting the render scale of a running game.

#include "app/launch_options.h"
#include "app/render_scale_controller.h"
#include "app/start_settings.h"

#include <optional>

namespace velkor {

// Draws the scene at `scale` of each region's size from the next frame on.
void setRenderScale(float scale);

// Before the GL driver loads: asks the software rasteriser for its cheaper texture filtering
// when the level asked for draws the faster passes.
void prepareDriverFor(QualityLevel asked);

// Once the window is open: the level to draw at, `auto` chosen for the context's renderer.
QualityLevel qualityForRenderer(QualityLevel asked);

// After the set-up (which built the scene with `settings.render`): the start scale, one line
// naming the level and the scale (and, for `auto`, why), and the frame rate to hold, if any.
void startQuality(QualityLevel asked, QualityLevel level, const StartSettings& settings);

// From now on the scale adapts (between the limits) to hold `targetFps`.
void holdFrameRate(int targetFps, const ScaleControllerLimits& limits = {});

// Holds the frame rate: feeds each frame's drawing time to the scale controller and applies and
// prints every change. Does nothing without a target.
void adaptRenderScale(double frameSeconds);

}  // namespace velkor
