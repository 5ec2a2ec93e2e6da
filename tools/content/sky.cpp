#include "sky.h"

#include "noise.h"

#include <cmath>

namespace velkor::content {

namespace {

const glm::vec3 sunDirection = glm::normalize(glm::vec3(100.0f, 100.0f, -200.0f));
const glm::vec3 zenithColour(0.11f, 0.35f, 0.78f);
const glm::vec3 horizonColour(0.66f, 0.82f, 0.95f);
const glm::vec3 seaNear(0.1f, 0.42f, 0.52f);
const glm::vec3 seaDeep(0.02f, 0.13f, 0.25f);

// Clouds lie on a plane one unit above the eye; frequencies are per unit of that plane. The
// octaves stop where they would be finer than a texel, which keeps the horizon free of noise.
float cloudDensity(glm::vec2 p, float footprint, int maxOctaves) {
    float sum = 0.0f, amplitude = 0.5f, frequency = 1.6f;
    const glm::vec2 warp(valueNoise(p * 0.8f, 211u), valueNoise(p * 0.8f + 31.0f, 223u));
    p += warp * 0.5f;
    for (int octave = 0; octave < maxOctaves; ++octave) {
        const float cyclesPerTexel = frequency * footprint;
        const float weight = smoothstep(0.5f, 0.25f, cyclesPerTexel);
        if (weight <= 0.0f) {
            sum += amplitude * 0.5f;
        } else {
            const float n = valueNoise(p * frequency, 227u + static_cast<uint32_t>(octave) * 7u);
            sum += amplitude * glm::mix(0.5f, n, weight);
        }
        amplitude *= 0.5f;
        frequency *= 2.05f;
    }
    return sum;
}

glm::vec3 skyAbove(glm::vec3 d, float pixelAngle) {
    const float elevation = std::max(d.y, 0.0f);
    glm::vec3 colour = glm::mix(zenithColour, horizonColour, std::pow(1.0f - elevation, 3.5f));
    const float toSun = std::max(glm::dot(d, sunDirection), 0.0f);
    colour += glm::vec3(1.0f, 0.85f, 0.6f) * (0.22f * std::pow(toSun, 8.0f) + 0.45f * std::pow(toSun, 180.0f));
    // Cumulus clouds on a plane; the projection makes them crowd together towards the horizon.
    const float lift = elevation + 0.06f;
    const glm::vec2 plane = glm::vec2(d.x, d.z) / lift * 1.3f;
    const float footprint = pixelAngle * 1.3f / (lift * lift);
    const float density = cloudDensity(plane, footprint, 7);
    const float cover = smoothstep(0.5f, 0.68f, density) * smoothstep(0.0f, 0.1f, elevation);
    if (cover > 0.0f) {
        const glm::vec2 towardsSun = glm::normalize(glm::vec2(sunDirection.x, sunDirection.z)) * 0.12f;
        const float shade = smoothstep(0.45f, 0.8f, cloudDensity(plane + towardsSun, footprint * 2.0f, 4));
        glm::vec3 cloud = glm::mix(glm::vec3(1.0f, 0.99f, 0.96f), glm::vec3(0.58f, 0.64f, 0.74f), shade * 0.85f);
        cloud += glm::vec3(0.35f, 0.3f, 0.2f) * std::pow(toSun, 24.0f) * (1.0f - shade);
        colour = glm::mix(colour, cloud, cover);
    }
    // Haze thickens towards the horizon.
    colour = glm::mix(colour, horizonColour * 1.05f, std::pow(1.0f - elevation, 24.0f) * 0.7f);
    // The sun's disc, with a soft rim one texel wide.
    const float sunRadius = 0.0175f;
    const float angle = std::acos(std::min(glm::dot(d, sunDirection), 1.0f));
    colour = glm::mix(colour, glm::vec3(1.0f, 1.0f, 0.97f), smoothstep(sunRadius + pixelAngle, sunRadius, angle));
    return colour;
}

glm::vec3 seaBelow(glm::vec3 d) {
    const float depth = std::max(-d.y, 0.0f);
    glm::vec3 colour = glm::mix(seaNear, seaDeep, smoothstep(0.0f, 0.45f, depth));
    // Glitter where the sun is mirrored in the waves.
    const glm::vec3 mirrored(d.x, -d.y, d.z);
    const float glint = std::pow(std::max(glm::dot(mirrored, sunDirection), 0.0f), 60.0f);
    const float waves = valueNoise(glm::vec2(d.x, d.z) / (depth + 0.02f) * 40.0f, 241u);
    colour += glm::vec3(1.0f, 0.95f, 0.8f) * glint * (0.4f + 0.8f * waves);
    // A bright haze band where sea and sky meet.
    return glm::mix(colour, horizonColour * 1.05f, std::exp(-depth * 60.0f) * 0.7f);
}

}  // namespace

glm::vec3 cubeFaceDirection(int face, float sc, float tc) {
    switch (face) {
        case 0: return {1.0f, -tc, -sc};
        case 1: return {-1.0f, -tc, sc};
        case 2: return {sc, 1.0f, tc};
        case 3: return {sc, -1.0f, -tc};
        case 4: return {sc, -tc, 1.0f};
        default: return {-sc, -tc, -1.0f};
    }
}

glm::vec3 skyColour(glm::vec3 direction, float pixelAngle) {
    const glm::vec3 d = glm::normalize(direction);
    return d.y >= 0.0f ? skyAbove(d, pixelAngle) : seaBelow(d);
}

Image skyFace(int face, int size) {
    Image image(size, size, 3);
    const float step = 2.0f / static_cast<float>(size - 1);
    for (int row = 0; row < size; ++row) {
        // Picture rows run from the top; FreeImage stores the bottom row first, which GL gets first.
        const float tc = -1.0f + step * static_cast<float>(size - 1 - row);
        for (int column = 0; column < size; ++column) {
            const float sc = -1.0f + step * static_cast<float>(column);
            const glm::vec3 direction = cubeFaceDirection(face, sc, tc);
            const float lengthSquared = glm::dot(direction, direction);
            // Angle one texel spans here: the face plane stretches away from its middle.
            const float pixelAngle = step / lengthSquared;
            image.setRgb(column, row, glm::clamp(skyColour(direction, pixelAngle), 0.0f, 1.0f));
        }
    }
    return image;
}

void writeSkyFace(const std::filesystem::path& folder, int face) {
    writeImage(folder / ("TropicalSunnyDay" + skyFaceNames[face] + "2048.png"), skyFace(face, skyFaceSize));
}

}  // namespace velkor::content
