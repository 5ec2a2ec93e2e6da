#include "app/render_scale.h"

#include "core/game_state.h"
#include "app/input.h"
#include "app/quality_presets.h"
#include "render/render_resources.h"
#include "app/render_scale_controller.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace velkor {

namespace {

// Only with a frame rate to hold.
std::optional<ScaleController> scaleController;

// Formatted apart, so the console's number format stays as it was for every later line.
void printScale(const char* label, float scale) {
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", static_cast<double>(scale));
    std::cout << label << value << " (" << sceneWidth << "x" << sceneHeight << " per view)";
}

}  // namespace

void setRenderScale(float scale) {
    renderScale = scale;
    updateViewportSize();
    if (viewportWidth > 0 && viewportHeight > 0) {
        resizeSceneTargets();
    }
}

void applyQuality(QualityLevel level, std::optional<float> requestedScale) {
    const QualityPreset preset = qualityPreset(level);
    for (const int key : switchKeysForPreset(renderSettings, preset)) {
        flipRenderSwitch(key);
    }
    setRenderScale(startRenderScale(preset, requestedScale));
    std::cout << "Quality: " << qualityName(level);
    printScale(", render scale ", renderScale);
    std::cout << std::endl;
}

void holdFrameRate(int targetFps) {
    scaleController = ScaleController{};
    scaleController->targetFps = targetFps;
    const ScaleControllerLimits& limits = scaleController->limits;
    setRenderScale(std::clamp(renderScale, limits.minScale, limits.maxScale));
    std::cout << "Target " << targetFps << " fps: render scale adapts from " << limits.minScale << " to "
              << limits.maxScale << std::endl;
}

void adaptRenderScale(double frameSeconds) {
    if (!scaleController) {
        return;
    }
    const std::optional<float> next = observeFrame(*scaleController, renderScale, frameSeconds);
    if (!next) {
        return;
    }
    setRenderScale(*next);
    printScale("Render scale: ", renderScale);
    std::cout << " to hold " << scaleController->targetFps << " fps" << std::endl;
}

}  // namespace velkor
