#include "icon.h"

#include "noise.h"
#include "tank_atlas.h"

#include <array>
#include <vector>

namespace velkor::content {

namespace {

constexpr int iconSize = 256;
// Each pixel is the mean of samples x samples points, which smooths every edge.
constexpr int samples = 4;

struct Layer {
    bool inside = false;
    glm::vec3 colour{0.0f};
};

float roundedSquareDistance(glm::vec2 p, glm::vec2 centre, glm::vec2 halfSize, float radius) {
    const glm::vec2 q = glm::abs(p - centre) - halfSize + radius;
    return glm::length(glm::max(q, 0.0f)) + glm::min(glm::max(q.x, q.y), 0.0f) - radius;
}

// Inside a convex polygon whose corners run clockwise on the screen (y down).
bool insidePolygon(glm::vec2 p, const std::vector<glm::vec2>& corners) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 a = corners[i];
        const glm::vec2 b = corners[(i + 1) % corners.size()];
        if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0.0f) {
            return false;
        }
    }
    return true;
}

// Lighter at the top of a part than at its bottom, as if lit from above.
glm::vec3 shaded(const KindPaint& paint, float y, float top, float bottom) {
    const float t = glm::clamp((y - top) / (bottom - top), 0.0f, 1.0f);
    return glm::mix(paint.light, paint.dark, t);
}

glm::vec3 background(glm::vec2 p) {
    const float t = p.y / iconSize;
    const glm::vec3 sky = glm::mix(glm::vec3(0.10f, 0.16f, 0.28f), glm::vec3(0.03f, 0.05f, 0.10f), t);
    // A warm light behind the tank lifts it off the night.
    const float glow = glm::exp(-glm::dot(p - glm::vec2(128.0f, 140.0f), p - glm::vec2(128.0f, 140.0f)) / (2.0f * 70.0f * 70.0f));
    const float grain = 0.92f + 0.16f * fbm(p * 0.03f, 3, 11u);
    return (sky + glow * glm::vec3(0.55f, 0.38f, 0.16f)) * grain;
}

// The tank, seen from its left side with the gun to the right; nothing outside it.
Layer tank(glm::vec2 p) {
    const KindPaint& olive = kindPaints[0];
    const glm::vec3 steel(0.46f, 0.47f, 0.44f);
    const glm::vec3 rubber(0.10f, 0.10f, 0.10f);
    const std::array<float, 5> wheelsX = {60.0f, 94.0f, 128.0f, 162.0f, 196.0f};
    for (float x : wheelsX) {
        const float distance = glm::length(p - glm::vec2(x, 178.0f));
        if (distance < 5.0f) {
            return {true, rubber};
        }
        if (distance < 15.0f) {
            return {true, steel * (1.15f - 0.5f * distance / 15.0f)};
        }
    }
    if (roundedSquareDistance(p, {128.0f, 178.0f}, {96.0f, 24.0f}, 24.0f) < 0.0f) {
        return {true, rubber + 0.05f * (1.0f - (p.y - 154.0f) / 48.0f)};
    }
    if (insidePolygon(p, {{150.0f, 103.0f}, {228.0f, 103.0f}, {228.0f, 112.0f}, {150.0f, 112.0f}}) ||
        insidePolygon(p, {{226.0f, 99.0f}, {242.0f, 99.0f}, {242.0f, 116.0f}, {226.0f, 116.0f}})) {
        return {true, shaded({steel, steel * 0.55f, steel * 1.3f, steel}, p.y, 99.0f, 116.0f)};
    }
    // The stripe along the hull in the colours of scissors, rock and paper.
    if (p.y > 136.0f && p.y < 143.0f && p.x > 58.0f && p.x < 204.0f) {
        const int kind = 1 + glm::clamp(static_cast<int>((p.x - 58.0f) / (146.0f / 3.0f)), 0, 2);
        return {true, kindPaints[static_cast<std::size_t>(kind)].glow};
    }
    if (insidePolygon(p, {{56.0f, 122.0f}, {200.0f, 122.0f}, {232.0f, 138.0f}, {218.0f, 156.0f}, {40.0f, 156.0f},
                          {30.0f, 138.0f}})) {
        return {true, shaded(olive, p.y, 122.0f, 156.0f)};
    }
    if (glm::length(p - glm::vec2(110.0f, 93.0f)) < 9.0f) {
        return {true, olive.dark};
    }
    const glm::vec2 dome = (p - glm::vec2(118.0f, 124.0f)) / glm::vec2(50.0f, 36.0f);
    if (p.y <= 124.0f && glm::dot(dome, dome) < 1.0f) {
        return {true, shaded(olive, p.y, 88.0f, 124.0f) * 1.08f};
    }
    return {};
}

// Colour with coverage at one point: the rounded square and the tank on it.
glm::vec4 sample(glm::vec2 p) {
    if (roundedSquareDistance(p, glm::vec2(iconSize * 0.5f), glm::vec2(iconSize * 0.5f - 6.0f), 40.0f) > 0.0f) {
        return glm::vec4(0.0f);
    }
    const Layer part = tank(p);
    return glm::vec4(part.inside ? part.colour : background(p), 1.0f);
}

}  // namespace

Image gameIcon() {
    Image image(iconSize, iconSize, 4);
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) {
            glm::vec3 colour(0.0f);
            float coverage = 0.0f;
            for (int sy = 0; sy < samples; ++sy) {
                for (int sx = 0; sx < samples; ++sx) {
                    const glm::vec2 at(x + (sx + 0.5f) / samples, y + (sy + 0.5f) / samples);
                    const glm::vec4 s = sample(at);
                    colour += glm::vec3(s) * s.a;
                    coverage += s.a;
                }
            }
            float* texel = image.at(x, y);
            // Straight alpha; clear texels keep the square's edge colour so scaling shows no dark seam.
            const glm::vec3 straight = coverage > 0.0f ? colour / coverage : glm::vec3(0.03f, 0.05f, 0.10f);
            texel[0] = glm::clamp(straight.r, 0.0f, 1.0f);
            texel[1] = glm::clamp(straight.g, 0.0f, 1.0f);
            texel[2] = glm::clamp(straight.b, 0.0f, 1.0f);
            texel[3] = coverage / (samples * samples);
        }
    }
    return image;
}

void writeGameIcon(const std::filesystem::path& folder) { writeImage(folder / "velkor.png", gameIcon()); }

}  // namespace velkor::content
