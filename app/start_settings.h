#pragma once
// What a run starts with, as one value built in order: the defaults, then the quality level's
// preset, then the options asked for.

#include "app/launch_options.h"
#include "app/render_scale_controller.h"
#include "core/game_state.h"

#include <optional>

namespace velkor {

struct StartSettings {
    RenderSettings render;
    float renderScale = 1.0f;
    // With a frame rate to hold, the scale follows it between the limits.
    std::optional<int> targetFps;
    ScaleControllerLimits scaleLimits;
};

// The settings for `level` (already chosen for the renderer) and the options: a render scale
// asked for replaces the level's and holds still, unless a frame rate is asked for as well; a
// frame rate asked for replaces the level's.
StartSettings startSettings(QualityLevel level, const LaunchOptions& options);

}  // namespace velkor
