#pragma once
// The render switches behind the function keys: which flag each key flips, the console line
// that reports the new state, and the GL work the change needs.

#include "core/game_state.h"

#include <array>
#include <optional>
#include <string>

namespace velkor {

// The GL work that follows a switch change (done by the input code, which owns the GL side).
enum class SwitchEffect {
    None,
    PolygonMode,         // lines or fill for front and back faces
    TextureFilters,      // root applyTextureFilters()
    ShadowUniform,       // "doShadowing"
    NormalMapUniform,    // "doNormalMapping"
    DepthOfFieldUniform, // "depthOfField"
    ProgramOnly,         // the lit program made current, nothing else
};

struct SwitchChange {
    // The console line without its line end (F1 has several: see helpLines).
    std::string line;
    SwitchEffect effect = SwitchEffect::None;
};

// Flips the setting of a function key F2 to F12 and reports it; F1 changes nothing and has
// no single line. No value for any other key.
std::optional<SwitchChange> applySwitchKey(int key, RenderSettings& settings);

// The lines F1 prints, in order.
const std::array<const char*, 15>& helpLines();

}  // namespace velkor
