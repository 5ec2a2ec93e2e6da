#pragma once
// The quality levels: each is a fixed set of the render switches behind the function keys, the
// share of each screen region the scene is drawn at and the passes' detail; `auto` picks one
// for the renderer the game draws with.

#include "core/game_state.h"
#include "core/picture_detail.h"
#include "app/launch_options.h"

#include <optional>
#include <string>
#include <string_view>

namespace velkor {

struct QualityPreset {
    bool shadows;
    bool normalMapping;
    bool ssao;
    bool bloom;
    bool depthOfField;
    float renderScale;
    PictureDetail detail = fasterPicture;
    // With a frame rate to hold, the scale follows it between the two limits.
    std::optional<int> targetFps;
    float minScale = 0.5f;
    float maxScale = 1.0f;
};

// The one table of the levels; `auto` stands for its software rasteriser's row (on a graphics
// card it is `ultra`, see chooseQuality).
QualityPreset qualityPreset(QualityLevel level);

// "low", "medium", "high", "ultra" or "auto".
std::string qualityName(QualityLevel level);

// Whether the GL renderer's name is one of a driver that draws on the processor (Mesa's
// llvmpipe, softpipe and swrast, SwiftShader, Microsoft's basic renderer, ...).
bool softwareRenderer(std::string_view glRenderer);

// The level the game draws at: the one asked for, or for `auto` `ultra` on a graphics card and
// the software row on a renderer that draws on the processor.
QualityLevel chooseQuality(QualityLevel asked, std::string_view glRenderer);

// `settings` with the preset's five effect switches and passes' detail.
RenderSettings withPreset(RenderSettings settings, const QualityPreset& preset);

}  // namespace velkor
