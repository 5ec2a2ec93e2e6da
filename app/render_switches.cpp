#include "app/render_switches.h"

#include <GLFW/glfw3.h>

namespace velkor {

namespace {

SwitchChange flip(bool& flag, const char* label, SwitchEffect effect = SwitchEffect::None) {
    flag = !flag;
    return {std::string(label) + (flag ? "1" : "0"), effect};
}

}  // namespace

std::optional<SwitchChange> applySwitchKey(int key, RenderSettings& settings) {
    switch (key) {
    case GLFW_KEY_F1:
        return SwitchChange{};
    case GLFW_KEY_F2:
        return flip(settings.showFrameTime, "Display Frame Time: ");
    case GLFW_KEY_F3:
        return flip(settings.wireframe, "Wire Frame Mode: ", SwitchEffect::PolygonMode);
    case GLFW_KEY_F4:
        return flip(settings.bilinearFiltering, "Texture Sampling Quality - Nearest Neighbor(0)/Bilinear(1): ",
                    SwitchEffect::TextureFilters);
    case GLFW_KEY_F5:
        settings.mipmapMode = settings.mipmapMode + 1 >= 3 ? 0 : settings.mipmapMode + 1;
        return SwitchChange{"Mip Mapping-Quality - Off(0)/Nearest Neighbor(1)/Linear(2): " +
                                std::to_string(settings.mipmapMode),
                            SwitchEffect::TextureFilters};
    case GLFW_KEY_F6:
        return flip(settings.shadows, "Shadows: ", SwitchEffect::ShadowUniform);
    case GLFW_KEY_F7:
        return flip(settings.normalMapping, "NormalMapping: ", SwitchEffect::NormalMapUniform);
    case GLFW_KEY_F8:
        return flip(settings.frustumCulling, "Viewfrustum-Culling: ");
    case GLFW_KEY_F9:
        return flip(settings.ssao, "SSAO: ");
    case GLFW_KEY_F10:
        return flip(settings.showCulledCount, "View Frustum Counter: ");
    case GLFW_KEY_F11:
        return flip(settings.bloom, "Bloom: ", SwitchEffect::ProgramOnly);
    case GLFW_KEY_F12:
        return flip(settings.depthOfField, "Depth of Field: ", SwitchEffect::DepthOfFieldUniform);
    default:
        return std::nullopt;
    }
}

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
