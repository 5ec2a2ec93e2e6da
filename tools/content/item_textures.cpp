/*
 * Paints the pictures that the item models are wrapped in. Each writer creates its own canvas and
 * fills the rectangles of item_atlas.h with a function that gives colour, height and glow for one
 * pixel. Then writeCanvas hands the three layers over as a texture set. The models take their
 * coordinates from the same rectangles, so both sides follow when the atlas changes. Noise with
 * fixed seeds makes the patterns repeat from run to run.
 */
#include "item_textures.h"

#include "item_atlas.h"
#include "noise.h"
#include "paint.h"
#include "text.h"
#include "texture_set.h"

#include <cmath>

namespace velkor::content {

namespace {

// Moves the layers out of the canvas, so this must be the last use of it.
void writeCanvas(const std::filesystem::path& folder, const std::string& name, Canvas& canvas, float strength) {
    writeTextureSet(folder, name, ".png",
                    TextureSet{std::move(canvas.colour), std::move(canvas.height), std::move(canvas.glow), strength, false});
}

Texel flat(glm::vec3 colour, glm::vec3 glow, glm::vec2 p, uint32_t seed, float grain) {
    Texel t;
    const float n = fbm(p * 0.03f, 3, seed);
    // Noise of 0.5 leaves the colour as it is; a grain of 0.06 lets it vary between 0.94 and 1.06
    // for noise from 0 to 1.
    t.colour = colour * (1.0f - grain + 2.0f * grain * n);
    t.glow = glow;
    t.height = 0.5f + 0.1f * n;
    return t;
}

void writeScissors(const std::filesystem::path& folder) {
    Canvas canvas(512, 512);
    canvas.fill(scissorsAtlas.blade, [](glm::vec2 p) {
        // Polished steel: long soft reflections along the blade and fine grinding marks.
        const float band = 0.5f + 0.5f * std::sin(p.y * 0.035f + 2.0f * fbm(p * 0.01f, 2, 3u));
        // Noise runs 50 times faster across the blade than along it, which draws it out into fine
        // lengthwise streaks.
        const float brushed = fbm(glm::vec2(p.x * 0.5f, p.y * 0.01f), 2, 5u);
        Texel t;
        t.colour = glm::mix(glm::vec3(0.42f, 0.44f, 0.48f), glm::vec3(0.9f, 0.92f, 0.95f), band) * (0.9f + 0.2f * brushed);
        t.height = 0.5f + 0.05f * brushed;
        t.glow = glm::vec3(0.06f, 0.06f, 0.07f);
        return t;
    });
    canvas.fill(scissorsAtlas.handle, [](glm::vec2 p) {
        return flat({0.85f, 0.1f, 0.07f}, {0.4f, 0.04f, 0.03f}, p, 7u, 0.06f);
    });
    canvas.fill(scissorsAtlas.screw, [](glm::vec2 p) {
        Texel t = flat({0.55f, 0.56f, 0.58f}, glm::vec3(0.0f), p, 9u, 0.1f);
        // p counts from the rectangle's own corner, so 128 is the middle of this 256 pixel square.
        // With the larger edge first, smoothstep falls: the slot is full within 4 pixels of the
        // centre line and gone at 6.
        const float slot = smoothstep(6.0f, 4.0f, std::abs(p.y - 128.0f)) * smoothstep(60.0f, 56.0f, std::abs(p.x - 128.0f));
        t.colour = glm::mix(t.colour, glm::vec3(0.1f), slot);
        t.height -= 0.3f * slot;
        return t;
    });
    writeCanvas(folder, "item_scissors", canvas, 3.0f);
}

void writeRock(const std::filesystem::path& folder) {
    Canvas canvas(512, 512);
    canvas.fill(rockAtlas.stone, [](glm::vec2 p) {
        // With 512 pixels and 0.11 texture units per metre, a metre is about 56 pixels. Working in
        // metres keeps the pattern's size on the rock when stoneScale changes.
        const float m = 1.0f / (512.0f * rockAtlas.stoneScale);  // metres per pixel
        const glm::vec2 q = p * m;
        const float grain = fbm(q * 6.0f, 4, 13u);
        // The difference of two shifted cell patterns passes through zero along thin lines, and
        // these become the cracks. The slow noise in the next line lets them show only in patches.
        const float crack = cellDistance(q * 2.2f, 17u) - cellDistance(q * 2.2f + 0.37f, 17u);
        const float cracks = smoothstep(0.025f, 0.0f, std::abs(crack)) * smoothstep(0.35f, 0.6f, fbm(q * 0.8f, 2, 21u));
        const float moss = smoothstep(0.5f, 0.62f, fbm(q * 1.3f + 3.0f, 4, 19u));
        const float lichen = smoothstep(0.07f, 0.05f, cellDistance(q * 7.0f, 23u));
        Texel t;
        t.colour = glm::mix(glm::vec3(0.36f, 0.35f, 0.33f), glm::vec3(0.58f, 0.56f, 0.52f), grain);
        t.colour = glm::mix(t.colour, glm::vec3(0.2f, 0.42f, 0.12f) * (0.8f + 0.4f * grain), moss);
        // Lichen fades out where moss grows, so the two do not mix.
        t.colour = glm::mix(t.colour, glm::vec3(0.62f, 0.7f, 0.35f), lichen * (1.0f - moss));
        t.colour *= 1.0f - 0.45f * cracks;
        // With grain, cracks and moss each from 0 to 1, the height stays between 0.05 and 0.83, so
        // nothing is cut off.
        t.height = 0.35f + 0.4f * grain - 0.3f * cracks + 0.08f * moss;
        t.glow = glm::vec3(0.03f, 0.1f, 0.02f) * moss;
        return t;
    });
    canvas.fill(rockAtlas.crystal, [](glm::vec2 p) {
        const float facet = fbm(p * 0.02f, 3, 29u);
        Texel t;
        t.colour = glm::mix(glm::vec3(0.15f, 0.75f, 0.3f), glm::vec3(0.6f, 1.0f, 0.65f), facet);
        t.glow = glm::vec3(0.2f, 0.85f, 0.3f) * (0.6f + 0.4f * facet);
        t.height = 0.5f;
        return t;
    });
    writeCanvas(folder, "item_rock", canvas, 4.0f);
}

void writePaper(const std::filesystem::path& folder) {
    // 724 / 512 is 1.414, the same proportion as the sheet of 2.1 by 2.97 in paperItem, so the
    // writing is not stretched.
    const int width = 512, height = 724;
    Canvas canvas(width, height);
    const glm::vec3 ink(0.12f, 0.25f, 0.75f);
    canvas.fill(paperAtlas.page, [&](glm::vec2 p) {
        Texel t;
        const float fibre = fbm(glm::vec2(p.x * 0.15f, p.y * 0.04f), 3, 31u);
        t.colour = glm::vec3(0.97f, 0.97f, 0.94f) * (0.96f + 0.05f * fibre);
        t.height = 0.5f + 0.04f * fibre;
        t.glow = glm::vec3(0.06f, 0.07f, 0.12f);
        // Rules fall where the remainder is 15: at y 135, 165, 195 and so on, down to 675. Between
        // 110 and 120 the remainder is negative and far from 15, so no stray rule appears there.
        const float lineY = std::fmod(p.y - 120.0f, 30.0f);
        if (p.y > 110.0f && p.y < height - 40.0f) {
            const float rule = smoothstep(1.6f, 0.6f, std::abs(lineY - 15.0f));
            t.colour = glm::mix(t.colour, glm::vec3(0.5f, 0.65f, 0.95f), rule);
            t.glow += glm::vec3(0.05f, 0.1f, 0.35f) * rule;
        }
        const float margin = smoothstep(1.8f, 0.8f, std::abs(p.x - 74.0f));
        t.colour = glm::mix(t.colour, glm::vec3(0.9f, 0.35f, 0.35f), margin);
        // Holes are painted after the rules so that they cover them; their centres lie at about y
        // 145, 362 and 579, left of the margin line at 74.
        for (float holeY : {0.2f, 0.5f, 0.8f}) {
            const float hole = smoothstep(15.0f, 13.0f, glm::length(p - glm::vec2(34.0f, holeY * height)));
            t.colour = glm::mix(t.colour, glm::vec3(0.3f, 0.3f, 0.32f), hole);
            t.height -= 0.4f * hole;
        }
        return t;
    });
    TextStyle title;
    title.pixelSize = 78;
    title.top = title.bottom = ink;
    // Text has to follow the fill, which would paint over it. It goes into the colour layer only
    // and leaves height and glow alone.
    drawText(canvas.colour, "PAPER", {width * 0.55f, 62.0f}, title);
    TextStyle hand;
    hand.font = regularFont;
    hand.pixelSize = 26;
    hand.top = hand.bottom = ink;
    const char* lines[] = {"Paper covers rock.", "Scissors cut paper.", "Rock breaks scissors.", "",
                           "The duck beats them all", "for a little while!"};
    // Starting at 162 with the same step of 30 as the rules keeps each line's y 3 pixels above a
    // rule: 162 over 165, 192 over 195.
    float y = 162.0f;
    for (const char* line : lines) {
        drawText(canvas.colour, line, {90.0f, y}, hand, Anchor::Left);
        y += 30.0f;
    }
    writeCanvas(folder, "item_paper", canvas, 3.0f);
}

void writeDuck(const std::filesystem::path& folder) {
    Canvas canvas(512, 512);
    canvas.fill(duckAtlas.body, [](glm::vec2 p) { return flat({1.0f, 0.83f, 0.08f}, {0.28f, 0.22f, 0.02f}, p, 37u, 0.04f); });
    canvas.fill(duckAtlas.beak, [](glm::vec2 p) { return flat({1.0f, 0.45f, 0.05f}, {0.2f, 0.07f, 0.0f}, p, 41u, 0.05f); });
    canvas.fill(duckAtlas.eye, [](glm::vec2 p) { return flat({0.03f, 0.03f, 0.04f}, glm::vec3(0.0f), p, 43u, 0.1f); });
    // A grain of 0 keeps the highlight pure white.
    canvas.fill(duckAtlas.shine, [](glm::vec2 p) { return flat({1.0f, 1.0f, 1.0f}, {0.6f, 0.6f, 0.6f}, p, 47u, 0.0f); });
    writeCanvas(folder, "item_duck", canvas, 2.0f);
}

}  // namespace

void writeItemTextures(const std::filesystem::path& folder) {
    writeScissors(folder);
    writeRock(folder);
    writePaper(folder);
    writeDuck(folder);
}

}  // namespace velkor::content
