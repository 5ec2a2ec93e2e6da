/*
 * Layers the preset and the player's options over the default render settings. The scale limits
 * come from the preset even when the options name a scale.
 */
#include "app/start_settings.h"

#include "app/quality_presets.h"

namespace velkor {

StartSettings startSettings(QualityLevel level, const LaunchOptions& options) {
    const QualityPreset preset = qualityPreset(level);
    StartSettings settings;
    settings.render = withPreset(RenderSettings{}, preset);
    settings.renderScale = options.renderScale.value_or(preset.renderScale);
    // A scale of 0.8 asked for without a frame rate leaves no target here, even if the preset has
    // one.
    settings.targetFps = options.targetFps ? options.targetFps : options.renderScale ? std::nullopt : preset.targetFps;
    settings.scaleLimits.minScale = preset.minScale;
    settings.scaleLimits.maxScale = preset.maxScale;
    return settings;
}

}  // namespace velkor
