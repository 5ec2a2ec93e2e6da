/*
 * Maps function keys to changes in RenderSettings and describes each change to the caller.
 * applySwitchKey() works out the new state and passes it to setRenderSwitch() or setMipmapMode(),
 * which store it and return the console line with the GL work still to be done. Nothing is printed
 * and no GL call is made here.
 */
#include "app/render_switches.h"

#include <GLFW/glfw3.h>

#include <algorithm>

namespace velkor {

namespace {

// The flag is a pointer to a RenderSettings member, so one row can read and write its bool in
// whichever settings object is passed in.
struct SwitchRow {
    RenderSwitch which;
    int key;
    bool RenderSettings::*flag;
    const char* label;
    SwitchEffect effect;
};

// The one table of the switches: key, flag, the line's start and the GL work.
constexpr std::array<SwitchRow, 10> switchRows = {{
    {RenderSwitch::FrameTime, GLFW_KEY_F2, &RenderSettings::showFrameTime, "Display Frame Time: ", SwitchEffect::None},
    {RenderSwitch::Wireframe, GLFW_KEY_F3, &RenderSettings::wireframe, "Wire Frame Mode: ", SwitchEffect::PolygonMode},
    {RenderSwitch::BilinearFiltering, GLFW_KEY_F4, &RenderSettings::bilinearFiltering,
     "Texture Sampling Quality - Nearest Neighbor(0)/Bilinear(1): ", SwitchEffect::TextureFilters},
    {RenderSwitch::Shadows, GLFW_KEY_F6, &RenderSettings::shadows, "Shadows: ", SwitchEffect::ShadowUniform},
    {RenderSwitch::NormalMapping, GLFW_KEY_F7, &RenderSettings::normalMapping, "NormalMapping: ",
     SwitchEffect::NormalMapUniform},
    {RenderSwitch::FrustumCulling, GLFW_KEY_F8, &RenderSettings::frustumCulling, "Viewfrustum-Culling: ",
     SwitchEffect::None},
    {RenderSwitch::Ssao, GLFW_KEY_F9, &RenderSettings::ssao, "SSAO: ", SwitchEffect::None},
    {RenderSwitch::CulledCount, GLFW_KEY_F10, &RenderSettings::showCulledCount, "View Frustum Counter: ",
     SwitchEffect::None},
    {RenderSwitch::Bloom, GLFW_KEY_F11, &RenderSettings::bloom, "Bloom: ", SwitchEffect::ProgramOnly},
    {RenderSwitch::DepthOfField, GLFW_KEY_F12, &RenderSettings::depthOfField, "Depth of Field: ",
     SwitchEffect::DepthOfFieldUniform},
}};

const SwitchRow& rowFor(RenderSwitch which) {
    // The result is dereferenced without an end check, which relies on each RenderSwitch value
    // having a row. A new enumerator needs its row in switchRows, and the array's size raised with
    // it.
    return *std::find_if(switchRows.begin(), switchRows.end(), [&](const SwitchRow& row) { return row.which == which; });
}

}  // namespace

SwitchChange setRenderSwitch(RenderSettings& settings, RenderSwitch which, bool on) {
    const SwitchRow& row = rowFor(which);
    // Member access binds tighter than .*, so this reads row.flag first and then applies it to
    // settings.
    settings.*row.flag = on;
    return {std::string(row.label) + (on ? "1" : "0"), row.effect};
}

SwitchChange setMipmapMode(RenderSettings& settings, int mode) {
    // The mode is stored as given, so the range 0 to 2 is the caller's to keep.
    settings.mipmapMode = mode;
    return SwitchChange{"Mip Mapping-Quality - Off(0)/Nearest Neighbor(1)/Linear(2): " + std::to_string(mode),
                        SwitchEffect::TextureFilters};
}

std::optional<SwitchChange> applySwitchKey(int key, RenderSettings& settings) {
    if (key == GLFW_KEY_F1) {
        // An empty change still counts as a value, which tells the caller that F1 was handled;
        // nullopt means the key belongs to no switch.
        return SwitchChange{};
    }
    if (key == GLFW_KEY_F5) {
        // Mode 2 gives 2 + 1 >= 3 and wraps to 0, while 0 and 1 move up by one. F5 is handled
        // apart because the table's rows hold on / off flags.
        return setMipmapMode(settings, settings.mipmapMode + 1 >= 3 ? 0 : settings.mipmapMode + 1);
    }
    for (const SwitchRow& row : switchRows) {
        if (row.key == key) {
            return setRenderSwitch(settings, row.which, !(settings.*row.flag));
        }
    }
    return std::nullopt;
}

// The length 15 is also part of the header's declaration, so adding a line means changing both.
const std::array<const char*, 15>& helpLines() {
    static const std::array<const char*, 15> lines{
        "--- Help ---",
        "Please open ./Models/help.png for keymapping and game rules information",
        "F1 - Help",
        "F2 - Frame Time on / off",
        "F3 - Wire Frame on / off",
        "F4 - Textur - Sampling - Quality: Nearest Neighbor / Bilinear",
        "F5 - Mip Mapping - Quality : Off / Nearest Neighbor / Linear",
        "F6 - Shadows on / off",
        "F7 - NormalMapping on / off",
        "F8 - Viewfrustum - Culling on / off",
        "F9 - SSAO on / off",
        "F10 - View Frustum Counter on / off",
        "F11 - Bloom on / off",
        "F12 - Depth of Field on / off",
        "Start with --quality low|medium|high|ultra, --render-scale 0.25-1.0 or --target-fps N to trade picture for speed",
    };
    return lines;
}

}  // namespace velkor
