/*
 * Sorts the registered lights into the shader's three kinds of term. lightTerms walks the list in
 * order: a directional light goes to addDirectional, which either adds it to the ambient sum or
 * gives it a slot, and the rest go to addCone. The counts double as the next free slot, and a
 * light that finds its array full is skipped.
 */
#include "render/light_terms.h"

#include "render/light_list.h"

#include <cmath>

namespace velkor {

namespace {

// Where a directional light shines along: its direction, or from its position towards the
// origin when it has none.
glm::vec3 directionalTravel(const LightRecord& light) {
    return light.direction == glm::vec3(0.0f) ? -light.position : light.direction;
}

void addDirectional(LightTerms& terms, const LightRecord& light, bool first) {
    const glm::vec3 travel = directionalTravel(light);
    // A zero travel vector has to leave here, since normalizing it below would divide by zero.
    if (light.coneAngle == 0.0f || travel == glm::vec3(0.0f)) {
        terms.ambient += light.color;
        return;
    }
    if (terms.directionalCount == maxDirectionalTerms) {
        return;
    }
    const auto slot = static_cast<std::size_t>(terms.directionalCount++);
    terms.directionalToLight[slot] = glm::vec4(glm::normalize(-travel), first ? 1.0f : 0.0f);
    terms.directionalColors[slot] = light.color;
}

void addCone(LightTerms& terms, const LightRecord& light) {
    if (terms.coneCount == maxConeTerms) {
        return;
    }
    const auto slot = static_cast<std::size_t>(terms.coneCount++);
    const float halfAngle = 0.5f * light.coneAngle;
    const bool allRound = light.direction == glm::vec3(0.0f) || halfAngle >= 180.0f;
    // A 60 degree cone has a half angle of 30, so outer is cos 30 = 0.866 and inner is cos 24 =
    // 0.914. The all-round values lie below any cosine and still keep inner above outer.
    const float outer = allRound ? -3.0f : std::cos(glm::radians(halfAngle));
    const float inner = allRound ? -2.0f : std::cos(glm::radians(halfAngle * (1.0f - coneSoftness)));
    const glm::vec3 axis = allRound ? glm::vec3(0.0f) : glm::normalize(light.direction);
    terms.conePositions[slot] = glm::vec4(light.position, light.attenuation);
    terms.coneColors[slot] = glm::vec4(light.color, inner);
    terms.coneAxes[slot] = glm::vec4(axis, outer);
}

}  // namespace

LightTerms lightTerms(const std::vector<LightRecord*>& lights) {
    LightTerms terms;
    const LightRecord* first = firstDirectionalLight(lights);
    for (const LightRecord* light : lights) {
        if (isDirectional(*light)) {
            addDirectional(terms, *light, light == first);
        } else {
            addCone(terms, *light);
        }
    }
    return terms;
}

}  // namespace velkor
