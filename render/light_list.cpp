/*
 * Maintains a manager's ordered list of borrowed light records and turns it into shader texels.
 * appendLight and removeLight adjust the records' indices as the list changes, and lightTexels
 * packs the list into three arrays whose entries at one position belong to the same light.
 */
#include "render/light_list.h"

#include <algorithm>

namespace velkor {

void appendLight(std::vector<LightRecord*>& lights, LightRecord& record) {
    lights.push_back(&record);
    record.index = static_cast<std::int32_t>(lights.size()) - 1;
}

void removeLight(std::vector<LightRecord*>& lights, LightRecord& record) {
    // The record's index is a hint; the record itself decides, so a stale index cannot
    // take another light out.
    const auto found = std::find(lights.begin(), lights.end(), &record);
    if (found == lights.end()) {
        return;
    }
    // Runs before the erase, which would invalidate these iterators. Taking out the second of four
    // lights turns the later indices 2 and 3 into 1 and 2.
    for (auto later = found + 1; later != lights.end(); ++later) {
        --(*later)->index;
    }
    lights.erase(found);
}

LightRecord* firstDirectionalLight(const std::vector<LightRecord*>& lights) {
    const auto found = std::find_if(lights.begin(), lights.end(),
                                    [](const LightRecord* light) { return isDirectional(*light); });
    return found != lights.end() ? *found : nullptr;
}

LightTexels lightTexels(const std::vector<LightRecord*>& lights) {
    LightTexels texels;
    texels.positions.reserve(lights.size());
    texels.colors.reserve(lights.size());
    texels.directions.reserve(lights.size());
    for (const LightRecord* light : lights) {
        texels.positions.emplace_back(light->position, 1.0f);
        texels.colors.emplace_back(light->color, light->attenuation);
        texels.directions.emplace_back(light->direction, light->coneAngle);
    }
    return texels;
}

}  // namespace velkor
