#include "app/quality_presets.h"

#include <GLFW/glfw3.h>

namespace velkor {

QualityPreset qualityPreset(QualityLevel level) {
    //                        shadows normalMap ssao   bloom  depthOfField scale
    switch (level) {
    case QualityLevel::Low:
        return {true, true, false, false, false, 0.5f};
    case QualityLevel::Medium:
        return {true, true, false, true, false, 0.7f};
    case QualityLevel::High:
        return {true, true, true, true, true, 0.8f};
    case QualityLevel::Ultra:
        break;
    }
    return {true, true, true, true, true, 1.0f};
}

std::string qualityName(QualityLevel level) {
    switch (level) {
    case QualityLevel::Low:
        return "low";
    case QualityLevel::Medium:
        return "medium";
    case QualityLevel::High:
        return "high";
    case QualityLevel::Ultra:
        break;
    }
    return "ultra";
}

std::vector<int> switchKeysForPreset(const RenderSettings& current, const QualityPreset& preset) {
    struct Switch {
        bool now;
        bool wanted;
        int key;
    };
    const Switch switches[] = {
        {current.shadows, preset.shadows, GLFW_KEY_F6},
        {current.normalMapping, preset.normalMapping, GLFW_KEY_F7},
        {current.ssao, preset.ssao, GLFW_KEY_F9},
        {current.bloom, preset.bloom, GLFW_KEY_F11},
        {current.depthOfField, preset.depthOfField, GLFW_KEY_F12},
    };
    std::vector<int> keys;
    for (const Switch& entry : switches) {
        if (entry.now != entry.wanted) {
            keys.push_back(entry.key);
        }
    }
    return keys;
}

float startRenderScale(const QualityPreset& preset, std::optional<float> requested) {
    return requested.value_or(preset.renderScale);
}

}  // namespace velkor
