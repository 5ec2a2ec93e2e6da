#pragma once
// The light list of a light manager: registration in order, removal that closes the gap,
// the directional light whose shadow map the lit program reads, and the texels the lights
// reach the shaders as.

#include "render/light_manager.h"

#include <glm/glm.hpp>

#include <vector>

namespace velkor {

// Attenuation exactly 0 marks a directional light (0.0002 is a headlight, not the sun).
inline bool isDirectional(const LightRecord& light) { return light.attenuation == 0.0f; }

// Appends the record and gives it its position in the list.
void appendLight(std::vector<LightRecord*>& lights, LightRecord& record);
// Takes the record out; later records move one place forward. Nothing happens when the
// record is not in the list.
void removeLight(std::vector<LightRecord*>& lights, LightRecord& record);

// The first directional light in list order, or none.
LightRecord* firstDirectionalLight(const std::vector<LightRecord*>& lights);

// One texel per light, in list order.
struct LightTexels {
    std::vector<glm::vec4> positions;   // xyz position, w 1
    std::vector<glm::vec4> colors;      // rgb colour, a attenuation
    std::vector<glm::vec4> directions;  // xyz direction, w cone angle in degrees
};
LightTexels lightTexels(const std::vector<LightRecord*>& lights);

}  // namespace velkor
