#pragma once
// The render switches behind the function keys: which flag each key sets, the console line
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

// The on / off switches behind the function keys F2 to F12 (F5's mipmap mode has three states).
enum class RenderSwitch {
    FrameTime,
    Wireframe,
    BilinearFiltering,
    Shadows,
    NormalMapping,
    FrustumCulling,
    Ssao,
    CulledCount,
    Bloom,
    DepthOfField,
};

// Sets a switch and reports it as its function key does.
SwitchChange setRenderSwitch(RenderSettings& settings, RenderSwitch which, bool on);
// Sets the mipmap mode (0 off, 1 nearest, 2 linear) and reports it as F5 does.
SwitchChange setMipmapMode(RenderSettings& settings, int mode);

// A function key F2 to F12 sets its switch to the other state (F5 the next mode, back to 0 after
// 2) and reports it; F1 changes nothing and has no single line. No value for any other key.
std::optional<SwitchChange> applySwitchKey(int key, RenderSettings& settings);

// The lines F1 prints, in order.
const std::array<const char*, 15>& helpLines();

}  // namespace velkor
