/*
 * Turns the start settings into a render scale and then adapts that scale to a frame rate.
 * startQuality() sets the first scale and, when there is a target, has holdFrameRate() create the
 * controller. From then on adaptRenderScale() passes each frame time to observeFrame() and sends a
 * changed scale through setRenderScale(), which stores the shared renderScale and resizes the
 * scene targets.
 */
#include "app/render_scale.h"

#include "core/game_state.h"
#include "app/quality_presets.h"
#include "render/render_resources.h"
#include "app/render_scale_controller.h"
#include "app/software_filtering.h"
#include "render/gl_renderer.h"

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

// Said once: the smallest scale is still too slow for the frame rate asked for (formatted apart
// like the scale).
void reportOutOfReach(const ScaleController& controller) {
    char line[128];
    std::snprintf(line, sizeof line, "Target %d fps cannot be reached: %.1f ms a frame at the lowest render scale %.2f",
                  controller.targetFps, *controller.outOfReachSeconds * 1000.0,
                  static_cast<double>(controller.limits.minScale));
    std::cout << line << std::endl;
}

}  // namespace

void setRenderScale(float scale) {
    renderScale = scale;
    updateViewportSize();
    // Read after updateViewportSize() has run. With a width or height of zero the scale is still
    // stored, but the targets keep their size.
    if (viewportWidth > 0 && viewportHeight > 0) {
        resizeSceneTargets();
    }
}

void prepareDriverFor(QualityLevel asked) {
    if (qualityPreset(asked).detail.cheapTextureFiltering) {
        requestCheapSoftwareFiltering();
    }
}

QualityLevel qualityForRenderer(QualityLevel asked) {
    return chooseQuality(asked, glRendererName());
}

void startQuality(QualityLevel asked, QualityLevel level, const StartSettings& settings) {
    setRenderScale(settings.renderScale);
    std::cout << "Quality: " << qualityName(level);
    printScale(", render scale ", renderScale);
    if (asked == QualityLevel::Auto && level == QualityLevel::Auto) {
        std::cout << ": " << glRendererName() << " draws on the processor, so every effect is on with the faster "
                  << "passes and the scale follows the frame rate; --quality ultra draws the full picture";
    } else if (asked == QualityLevel::Auto) {
        std::cout << ": auto chose it for " << glRendererName();
    }
    std::cout << std::endl;
    if (settings.targetFps) {
        holdFrameRate(*settings.targetFps, settings.scaleLimits);
    }
}

void holdFrameRate(int targetFps, const ScaleControllerLimits& limits) {
    // A fresh controller drops the frame times and the out-of-reach finding of an earlier target,
    // so the new target is judged and reported anew.
    scaleController = ScaleController{};
    scaleController->targetFps = targetFps;
    scaleController->limits = limits;
    // A start scale of 0.4 with limits 0.5 to 1.0 becomes 0.5 here. std::clamp needs minScale to
    // be no larger than maxScale.
    setRenderScale(std::clamp(renderScale, limits.minScale, limits.maxScale));
    std::cout << "Target " << targetFps << " fps: render scale adapts from " << limits.minScale << " to "
              << limits.maxScale << std::endl;
}

void adaptRenderScale(double frameSeconds) {
    if (!scaleController) {
        return;
    }
    // Read before observeFrame(), which may set the value: the report is printed just for the
    // window that sets it.
    const bool knownOutOfReach = scaleController->outOfReachSeconds.has_value();
    const std::optional<float> next = observeFrame(*scaleController, renderScale, frameSeconds);
    if (!knownOutOfReach && scaleController->outOfReachSeconds) {
        reportOutOfReach(*scaleController);
    }
    // The report has to come before this return, because at the smallest scale a slow window
    // yields no new scale.
    if (!next) {
        return;
    }
    setRenderScale(*next);
    printScale("Render scale: ", renderScale);
    std::cout << " to hold " << scaleController->targetFps << " fps" << std::endl;
}

}  // namespace velkor
