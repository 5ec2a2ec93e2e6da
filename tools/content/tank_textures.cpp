/*
 * Paints the tank's pictures procedurally, texel by texel, with colour, height and glow, and
 * writes them as texture sets. The costly armour pattern does not depend on the paint, so
 * writeTankTextures() computes it once and each look only colours it. The small functions each
 * paint one material from a pixel position, and a Canvas runs them over the rectangles of the
 * atlas tables that the models also use. Positions within a rectangle count from its own corner,
 * so centres and sizes in pixels depend on the rectangles' sizes.
 */
#include "tank_textures.h"

#include "noise.h"
#include "paint.h"
#include "tank_atlas.h"
#include "texture_set.h"

#include <cmath>
#include <string>
#include <vector>

namespace velkor::content {

namespace {

// At this size the edges of the atlas rectangles fall on whole pixels, for example 0.625 at 640.
constexpr int atlasSize = 1024;

// The kind-independent part of the armour: where the camouflage is dark or light, the panel
// seams, rivets, scratches and grime.
struct ArmourTexel {
    float dark, light, seam, rivet, scratch, grime, relief;
};

// Distance in metres to the nearest scratch, or 1 when none is near. Each grid cell holds at most
// one scratch, derived from its hashed coordinates, so the result is repeatable without a stored
// list.
float scratchAt(glm::vec2 m) {
    const float cellSize = 0.55f;
    const glm::vec2 cell = glm::floor(m / cellSize);
    float nearest = 1.0f;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            const int cx = static_cast<int>(cell.x) + dx, cy = static_cast<int>(cell.y) + dy;
            if (hashUnit(cx, cy, 7, 91u) > 0.45f) {
                continue;
            }
            const glm::vec2 a = (glm::vec2(cx, cy) + glm::vec2(hashUnit(cx, cy, 1, 91u), hashUnit(cx, cy, 2, 91u))) * cellSize;
            const float angle = hashUnit(cx, cy, 3, 91u) * 6.2831853f;
            // At most 0.38, shorter than a cell. A scratch can therefore reach only into the next
            // cell, which is why a search of 3 by 3 cells is enough.
            const float length = 0.08f + 0.3f * hashUnit(cx, cy, 4, 91u);
            nearest = std::min(nearest, segmentDistance(m, a, a + length * glm::vec2(std::cos(angle), std::sin(angle))));
        }
    }
    return nearest;
}

ArmourTexel armourTexel(glm::vec2 pixel) {
    // About 89 pixels, so the 768 pixels of the armour rectangle cover 8.6 m.
    const float pixelsPerMetre = atlasSize * tankAtlas.armourScale;
    const glm::vec2 m = pixel / pixelsPerMetre;
    ArmourTexel t{};
    // Camouflage blotches with crisp but anti-aliased borders, warped so they do not look round.
    const glm::vec2 warp(fbm(m * 0.9f, 3, 5u), fbm(m * 0.9f + 17.0f, 3, 6u));
    const float camo = fbm(m / 2.1f + warp * 0.8f, 4, 11u);
    // With the edges given high to low the ramp falls: fully dark below 0.44, none above 0.455.
    // The light blotches begin only at 0.565, so the two never overlap and the base colour shows
    // between them.
    t.dark = smoothstep(0.455f, 0.44f, camo);
    t.light = smoothstep(0.565f, 0.58f, camo);
    // Welded plates: rows of 1 m, each row cut into plates of 1.3 m with its own offset.
    const float row = std::floor(m.y / 1.0f);
    const float shift = hashUnit(static_cast<int>(row), 0, 0, 23u) * 1.3f;
    // Distance in pixels to the nearest whole metre: at m.y = 2.3 it is 0.3 m, about 27 pixels.
    // Working in pixels keeps the seams equally thin whatever the scale.
    const float across = std::abs(m.y - std::round(m.y / 1.0f) * 1.0f) * pixelsPerMetre;
    const float u = m.x + shift;
    const float along = std::abs(u - std::round(u / 1.3f) * 1.3f) * pixelsPerMetre;
    const float seamDistance = std::min(across, along);
    t.seam = 1.0f - smoothstep(0.6f, 1.8f, seamDistance);
    // Rivet rows five pixels either side of each horizontal seam, every fourteen pixels.
    const float rowOffset = std::abs(across - 5.5f);
    // Distance to the middle of the 14-pixel step: pixel.x = 10 lies in the first step, whose
    // middle is 7, so it gives 3.
    const float rivetX = std::abs(pixel.x - (std::floor(pixel.x / 14.0f) + 0.5f) * 14.0f);
    t.rivet = smoothstep(2.6f, 1.2f, std::sqrt(rowOffset * rowOffset + rivetX * rivetX));
    t.scratch = 1.0f - smoothstep(0.002f, 0.006f, scratchAt(m));
    t.grime = fbm(m * 3.0f, 4, 31u);
    t.relief = fbm(m * 12.0f, 2, 37u);
    return t;
}

// Row by row, sampled at pixel centres. writeTankLook() indexes the result with the same width, so
// the two must agree.
std::vector<ArmourTexel> armourPattern(int width, int height) {
    std::vector<ArmourTexel> pattern;
    pattern.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pattern.push_back(armourTexel(glm::vec2(x + 0.5f, y + 0.5f)));
        }
    }
    return pattern;
}

Texel paintedArmour(const ArmourTexel& a, const KindPaint& paint) {
    // The order is the layering: camouflage, grime, seams, rivets, and scratches last so that bare
    // metal shows through all of them.
    glm::vec3 c = glm::mix(paint.base, paint.dark, a.dark);
    c = glm::mix(c, paint.light, a.light);
    c *= 0.82f + 0.3f * a.grime;
    c = glm::mix(c, c * 0.45f, a.seam);
    c = glm::mix(c, c * 1.18f + 0.04f, a.rivet);
    c = glm::mix(c, glm::vec3(0.58f, 0.57f, 0.54f), a.scratch * 0.7f);
    Texel t;
    t.colour = c;
    // Before relief, a plain plate lies at 0.55, a seam at 0.23 and a rivet at 0.90.
    t.height = 0.55f + 0.05f * a.relief - 0.32f * a.seam + 0.35f * a.rivet - 0.05f * a.scratch;
    return t;
}

Texel steel(glm::vec2 p) {
    // The noise runs 30 times slower along x than along y, which draws it out into horizontal
    // streaks.
    const float brushed = fbm(glm::vec2(p.x * 0.02f, p.y * 0.6f), 3, 41u);
    Texel t;
    t.colour = glm::vec3(0.30f, 0.31f, 0.33f) * (0.8f + 0.4f * brushed);
    t.height = 0.5f + 0.05f * brushed;
    return t;
}

Texel rubber(glm::vec2 p) {
    const float n = fbm(p * 0.2f, 3, 43u);
    Texel t;
    t.colour = glm::vec3(0.09f, 0.09f, 0.095f) * (0.8f + 0.5f * n);
    t.height = 0.5f + 0.1f * n;
    return t;
}

Texel grille(glm::vec2 p, const KindPaint& paint) {
    const float slat = std::fmod(p.y, 16.0f);
    // Each 16-pixel step rises over 3 pixels, stays flat to 9, falls to 12 and leaves a dark gap
    // of 4.
    const float profile = smoothstep(0.0f, 3.0f, slat) * smoothstep(12.0f, 9.0f, slat);
    Texel t;
    t.colour = glm::mix(glm::vec3(0.03f), paint.dark * (0.9f + 0.2f * fbm(p * 0.05f, 2, 47u)), profile);
    t.height = 0.15f + 0.75f * profile;
    return t;
}

// Metal of one colour blotched with a second and stained in places with a third; the first
// blotches give the relief.
struct StainedMetal {
    glm::vec3 metal, blotch, stain;
    // Noise steps per pixel: a smaller value gives larger patches.
    float blotchScale, stainScale;
    float blotchFrom, stainFrom;  // noise levels where blotches and stains begin
    uint32_t seed;
};

Texel stainedMetal(glm::vec2 p, const StainedMetal& m) {
    const float blotch = fbm(p * m.blotchScale, 4, m.seed);
    // The shifted position and the second seed keep the stains from following the blotches.
    const float stain = fbm(p * m.stainScale + 5.0f, 3, m.seed + 1u);
    Texel t;
    t.colour = glm::mix(m.metal, m.blotch, smoothstep(m.blotchFrom, m.blotchFrom + 0.2f, blotch));
    t.colour = glm::mix(t.colour, m.stain, smoothstep(m.stainFrom, m.stainFrom + 0.15f, stain));
    t.height = 0.4f + 0.3f * blotch;
    return t;
}

Texel exhaust(glm::vec2 p) {
    return stainedMetal(p, {{0.42f, 0.2f, 0.09f}, {0.2f, 0.13f, 0.09f}, {0.05f, 0.045f, 0.045f}, 0.03f, 0.012f, 0.4f, 0.5f, 53u});
}

Texel hatch(glm::vec2 p, const KindPaint& paint) {
    const glm::vec2 c = p - glm::vec2(128.0f);
    const float r = glm::length(c);
    const float angle = std::atan2(c.y, c.x);
    // Folds the angle onto the nearest of twelve bolts and multiplies by r, giving the distance
    // along the arc in pixels. Together with the distance from radius 86 this makes each bolt
    // round.
    const float boltAngle = std::abs(std::remainder(angle, 6.2831853f / 12.0f)) * r;
    Texel t;
    t.colour = glm::mix(paint.base, paint.dark, 0.3f) * (0.85f + 0.25f * fbm(p * 0.04f, 3, 61u));
    // The lid is raised inside radius 96, and a narrow groove at 100 sets it off from the plate
    // around it.
    t.height = 0.5f + 0.3f * smoothstep(100.0f, 96.0f, r) - 0.3f * smoothstep(4.0f, 0.0f, std::abs(r - 100.0f));
    const float bolt = smoothstep(4.0f, 2.0f, std::sqrt(boltAngle * boltAngle + (r - 86.0f) * (r - 86.0f)));
    t.colour = glm::mix(t.colour, glm::vec3(0.5f, 0.5f, 0.48f), bolt);
    t.height += 0.3f * bolt;
    return t;
}

Texel lens(glm::vec2 p) {
    // The rectangle is 256 by 128 pixels, so r reaches 1 at its upper and lower edges; beyond that
    // the clamp keeps the edge colour.
    const float r = glm::length(p - glm::vec2(128.0f, 64.0f)) / 64.0f;
    Texel t;
    t.colour = glm::mix(glm::vec3(1.0f, 0.98f, 0.88f), glm::vec3(0.8f, 0.76f, 0.62f), std::min(r, 1.0f));
    t.glow = glm::vec3(1.0f, 0.92f, 0.72f) * (1.0f - 0.4f * std::min(r, 1.0f));
    return t;
}

Texel stripe(const KindPaint& paint) {
    Texel t;
    t.colour = glm::min(paint.glow * 0.95f, glm::vec3(1.0f));
    t.glow = paint.glow * 0.75f;
    return t;
}

void writeTankLook(const std::filesystem::path& folder, int kind, const std::vector<ArmourTexel>& armour) {
    const KindPaint& paint = kindPaints[static_cast<size_t>(kind)];
    const TankAtlas& a = tankAtlas;
    Canvas canvas(atlasSize, atlasSize);
    const int armourWidth = static_cast<int>(a.armour.size().x * atlasSize);
    canvas.fill(a.armour, [&](glm::vec2 p) {
        // The pattern is stored by rows, so truncating the position gives the pixel's row and
        // column.
        return paintedArmour(armour[static_cast<size_t>(p.y) * armourWidth + static_cast<size_t>(p.x)], paint);
    });
    canvas.fill(a.steel, steel);
    canvas.fill(a.rubber, rubber);
    canvas.fill(a.lens, lens);
    canvas.fill(a.stripe, [&](glm::vec2) { return stripe(paint); });
    canvas.fill(a.grille, [&](glm::vec2 p) { return grille(p, paint); });
    canvas.fill(a.exhaust, exhaust);
    canvas.fill(a.hatch, [&](glm::vec2 p) { return hatch(p, paint); });
    // The canvas gives its buffers away here, so this has to be the last use of it.
    writeTextureSet(folder, "tank_kind" + std::to_string(kind), ".png",
                    TextureSet{std::move(canvas.colour), std::move(canvas.height), std::move(canvas.glow), 3.0f, false});
}

Texel wheelDisc(glm::vec2 p) {
    const float pixelsPerMetre = 512.0f * wheelAtlas.discScale;
    const glm::vec2 m = (p - glm::vec2(192.0f)) / pixelsPerMetre;
    const float r = glm::length(m);
    const float angle = std::atan2(m.y, m.x);
    Texel t;
    const float grime = fbm(p * 0.05f, 3, 67u);
    if (r > 0.41f) {
        t = rubber(p);
        // The product of a rising and a falling ramp leaves a raised ring on the tyre wall, full
        // between 0.52 and 0.54 m.
        t.height = 0.5f + 0.2f * smoothstep(0.5f, 0.52f, r) * smoothstep(0.56f, 0.54f, r);
        return t;
    }
    t.colour = glm::vec3(0.3f, 0.31f, 0.24f) * (0.8f + 0.35f * grime);
    t.height = 0.5f;
    // Rim lip, hub and six lightening holes.
    const float lip = smoothstep(0.37f, 0.385f, r);
    t.colour = glm::mix(t.colour, glm::vec3(0.42f, 0.42f, 0.36f), lip);
    t.height += 0.2f * lip;
    const float hub = smoothstep(0.18f, 0.17f, r);
    t.colour = glm::mix(t.colour, glm::vec3(0.36f, 0.36f, 0.37f) * (0.85f + 0.3f * grime), hub);
    const float sector = 6.2831853f / 6.0f;
    // Folds the angle into -30 to 30 degrees, so the one hole tested at radius 0.275 appears six
    // times.
    const float holeAngle = std::remainder(angle, sector);
    const glm::vec2 local(r * std::cos(holeAngle) - 0.275f, r * std::sin(holeAngle));
    const float hole = smoothstep(0.062f, 0.055f, glm::length(local));
    t.colour = glm::mix(t.colour, glm::vec3(0.025f), hole);
    t.height -= 0.45f * hole;
    return t;
}

void writeWheelTexture(const std::filesystem::path& folder) {
    Canvas canvas(512, 512);
    // Rubber goes down first over the whole picture; the fills after it replace their own
    // rectangles, and the space left over stays rubber.
    canvas.fill({{0.0f, 0.0f}, {1.0f, 1.0f}}, rubber);
    canvas.fill(wheelAtlas.disc, wheelDisc);
    canvas.fill(wheelAtlas.tyre, [](glm::vec2 p) {
        Texel t = rubber(p);
        // Distance from the middle of each 24-pixel step: at p.x = 36 it is 0, the crest of a
        // ridge 4 pixels wide.
        const float tread = std::abs(std::fmod(p.x, 24.0f) - 12.0f);
        t.height = 0.5f + 0.15f * smoothstep(2.0f, 0.0f, tread);
        return t;
    });
    canvas.fill(wheelAtlas.bolt, steel);
    writeTextureSet(folder, "tank_wheel", ".png",
                    TextureSet{std::move(canvas.colour), std::move(canvas.height), std::move(canvas.glow), 3.0f, false});
}

void writeTrackTexture(const std::filesystem::path& folder) {
    Canvas canvas(256, 256);
    // Dark steel with rust, polished where the ground wears it.
    canvas.fill({{0.0f, 0.0f}, {1.0f, 1.0f}}, [](glm::vec2 p) {
        return stainedMetal(p, {{0.2f, 0.19f, 0.18f}, {0.33f, 0.2f, 0.12f}, {0.4f, 0.39f, 0.37f}, 0.04f, 0.02f, 0.5f, 0.66f, 71u});
    });
    writeTextureSet(folder, "tank_track", ".png",
                    TextureSet{std::move(canvas.colour), std::move(canvas.height), std::move(canvas.glow), 3.0f, false});
}

}  // namespace

void writeTankTextures(const std::filesystem::path& folder) {
    const int armourSize = static_cast<int>(tankAtlas.armour.size().x * atlasSize);
    const std::vector<ArmourTexel> armour = armourPattern(armourSize, armourSize);
    // Runs over kindPaints, while writeTankModels() names five looks by a fixed count, so adding a
    // paint means changing both.
    for (int kind = 0; kind < static_cast<int>(kindPaints.size()); ++kind) {
        writeTankLook(folder, kind, armour);
    }
    writeWheelTexture(folder);
    writeTrackTexture(folder);
}

}  // namespace velkor::content
