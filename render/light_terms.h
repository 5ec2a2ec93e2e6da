#pragma once
// The lights as the lit shader takes them, worked out once per upload instead of for every
// pixel: the even fill of the ambient lights summed into one colour, the directional lights
// with their way towards the light, and the cone lights with their cone's cosines.

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace velkor {

struct LightRecord;

// Room in the lit shader's arrays; the arena has at most ten lights, of which two directional.
constexpr int maxDirectionalTerms = 4;
constexpr int maxConeTerms = 16;

struct LightTerms {
    // Sum of the directional lights that light evenly (no cone, or nowhere to shine along).
    glm::vec3 ambient{0.0f};
    int directionalCount = 0;
    // xyz the unit vector towards the light, w 1 for the first directional light of the list
    // (the one whose shadow map is read), 0 for the others.
    std::array<glm::vec4, maxDirectionalTerms> directionalToLight{};
    std::array<glm::vec3, maxDirectionalTerms> directionalColors{};
    int coneCount = 0;
    // xyz position, w attenuation.
    std::array<glm::vec4, maxConeTerms> conePositions{};
    // rgb colour, a the cosine of the inner cone (full light inside it).
    std::array<glm::vec4, maxConeTerms> coneColors{};
    // xyz the unit axis, w the cosine of the outer cone (no light outside it). A light without
    // an axis or with a cone of 360 degrees or more shines all round: both cosines lie below -1.
    std::array<glm::vec4, maxConeTerms> coneAxes{};
};

// Soft rim of a cone light, as a share of its half angle.
constexpr float coneSoftness = 0.2f;

// Lights past the arrays' room are left out.
LightTerms lightTerms(const std::vector<LightRecord*>& lights);

}  // namespace velkor
