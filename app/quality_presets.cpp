/*
 * Turns a quality level into concrete render switches, a scale and a detail setting. chooseQuality
 * comes first, because it settles Auto by the renderer's name; qualityPreset then gives the
 * level's row and withPreset copies its switches into the settings. Handing an unresolved Auto to
 * qualityPreset yields the software row even on a graphics card.
 */
#include "app/quality_presets.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace velkor {

namespace {

// Shadows and normal mapping are on at every level.
QualityPreset withEffects(bool ssao, bool bloom, bool depthOfField, float renderScale) {
    // Fields not set here keep their defaults from the struct: the faster detail and no target
    // frame rate. Only Ultra changes the detail, and only the software row sets a frame rate.
    QualityPreset preset{};
    preset.shadows = true;
    preset.normalMapping = true;
    preset.ssao = ssao;
    preset.bloom = bloom;
    preset.depthOfField = depthOfField;
    preset.renderScale = renderScale;
    return preset;
}

// Without a graphics card: every effect with the faster passes, the scale following 25 frames
// a second from where one player settles on a 2-core machine, down to a quarter of the region.
QualityPreset softwarePreset() {
    QualityPreset preset = withEffects(true, true, true, 0.4f);
    preset.targetFps = 25;
    // The default lower limit of 0.5 would lie above the starting scale of 0.4, so this row needs
    // its own.
    preset.minScale = 0.25f;
    preset.maxScale = 1.0f;
    return preset;
}

}  // namespace

QualityPreset qualityPreset(QualityLevel level) {
    //                       ssao   bloom  depthOfField scale
    switch (level) {
    case QualityLevel::Low:
        return withEffects(false, false, false, 0.5f);
    case QualityLevel::Medium:
        return withEffects(false, true, false, 0.7f);
    case QualityLevel::High:
        return withEffects(true, true, true, 0.8f);
    case QualityLevel::Auto:
        return softwarePreset();
    case QualityLevel::Ultra:
        // Ultra leaves the switch and is built below, which also gives a value outside the enum a
        // result.
        break;
    }
    QualityPreset ultra = withEffects(true, true, true, 1.0f);
    ultra.detail = fullPicture;
    return ultra;
}

std::string qualityName(QualityLevel level) {
    switch (level) {
    case QualityLevel::Low:
        return "low";
    case QualityLevel::Medium:
        return "medium";
    case QualityLevel::High:
        return "high";
    case QualityLevel::Auto:
        return "auto";
    case QualityLevel::Ultra:
        break;
    }
    return "ultra";
}

bool softwareRenderer(std::string_view glRenderer) {
    std::string name(glRenderer);
    // The list below is in lower case, so new entries must be too. The unsigned char parameter
    // matters because tolower is undefined for negative values other than EOF.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    constexpr std::array<std::string_view, 7> processorDrivers = {
        "llvmpipe", "softpipe", "swrast", "software", "swiftshader", "basic render", "gdi generic"};
    // A match anywhere in the name is enough. An empty name matches nothing and so counts as a
    // graphics card.
    return std::any_of(processorDrivers.begin(), processorDrivers.end(),
                       [&](std::string_view driver) { return name.find(driver) != std::string::npos; });
}

QualityLevel chooseQuality(QualityLevel asked, std::string_view glRenderer) {
    // A level asked for by name is kept even on a software renderer; Auto stays Auto only there.
    if (asked != QualityLevel::Auto || softwareRenderer(glRenderer)) {
        return asked;
    }
    return QualityLevel::Ultra;
}

// The render scale, target frame rate and scale limits are not copied, so callers must read them
// from the preset itself.
RenderSettings withPreset(RenderSettings settings, const QualityPreset& preset) {
    settings.shadows = preset.shadows;
    settings.normalMapping = preset.normalMapping;
    settings.ssao = preset.ssao;
    settings.bloom = preset.bloom;
    settings.depthOfField = preset.depthOfField;
    settings.detail = preset.detail;
    return settings;
}

}  // namespace velkor
