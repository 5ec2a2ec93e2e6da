#pragma once
// The quality levels: each is a fixed set of the render switches behind the function keys
// and the share of each screen region the scene is drawn at.

#include "core/game_state.h"
#include "app/launch_options.h"

#include <optional>
#include <string>
#include <vector>

namespace velkor {

struct QualityPreset {
    bool shadows;
    bool normalMapping;
    bool ssao;
    bool bloom;
    bool depthOfField;
    float renderScale;
};

// The one table of the levels.
QualityPreset qualityPreset(QualityLevel level);

// "low", "medium", "high" or "ultra".
std::string qualityName(QualityLevel level);

// The function keys to press once each, in order, to bring `current` to the preset's switches.
std::vector<int> switchKeysForPreset(const RenderSettings& current, const QualityPreset& preset);

// The scale the game starts with: the one asked for on the command line, else the level's.
float startRenderScale(const QualityPreset& preset, std::optional<float> requested);

}  // namespace velkor
