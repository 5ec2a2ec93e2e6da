/*
 * Paints the pictures for the sign and the sculpture. A Canvas holds colour, height and glow
 * layers; each fill runs a small function over one atlas rectangle and stores the Texel it
 * returns. When all rectangles and any text are done, the layers are moved into a TextureSet and
 * written, so the canvas must not be used after that. Each noise call has its own seed, so that
 * the patterns do not line up with each other.
 */
#include "arena_textures.h"

#include "arena_atlas.h"
#include "noise.h"
#include "paint.h"
#include "tank_atlas.h"
#include "text.h"
#include "texture_set.h"

#include <cmath>

namespace velkor::content {

namespace {

// Works in pixels, with p.y growing downwards from the board's top edge. The steps build on each
// other: stripes, then dirt, then chips, so dirt also darkens the stripes while chips stay clear
// of it.
Texel hazardBoard(glm::vec2 p, float boardHeight) {
    Texel t;
    t.colour = glm::vec3(0.98f, 0.8f, 0.1f) * (0.92f + 0.1f * fbm(p * 0.02f, 3, 3u));
    t.height = 0.5f;
    const float band = 56.0f;
    if (p.y < band || p.y > boardHeight - band) {
        // The offset keeps the sum positive, since fmod would return a negative remainder for a
        // negative sum. Each 90-pixel period is black from about 46 to 88 and yellow for the rest,
        // with two-pixel soft edges. The second smoothstep has its edges in falling order to make
        // the closing ramp.
        const float stripe = std::fmod(p.x + p.y + 4096.0f, 90.0f);
        const float black = smoothstep(44.0f, 46.0f, stripe) * smoothstep(90.0f, 88.0f, stripe);
        t.colour = glm::mix(t.colour, glm::vec3(0.05f), black);
    }
    // Weathering: dirt creeping up from the lower edge and a few chips.
    const float dirt = smoothstep(boardHeight * 0.55f, boardHeight, p.y) * fbm(p * 0.015f, 4, 5u);
    t.colour *= 1.0f - 0.5f * dirt;
    // Only noise above 0.72 makes a chip, and the narrow range up to 0.76 gives it a sharp edge. A
    // full chip lowers the height from 0.5 to 0.3.
    const float chip = smoothstep(0.72f, 0.76f, fbm(p * 0.05f, 3, 7u));
    t.colour = glm::mix(t.colour, glm::vec3(0.45f, 0.44f, 0.42f), chip);
    t.height -= 0.2f * chip;
    return t;
}

void writeSign(const std::filesystem::path& folder) {
    const int size = 1024;
    Canvas canvas(size, size);
    // The board takes 0.4 of the picture, so this is 409.6 pixels. Stripes, dirt and text
    // positions all follow from it.
    const float boardHeight = signAtlas.board.size().y * size;
    canvas.fill(signAtlas.board, [&](glm::vec2 p) { return hazardBoard(p, boardHeight); });
    canvas.fill(signAtlas.frame, [](glm::vec2 p) {
        Texel t;
        t.colour = glm::vec3(0.2f, 0.21f, 0.22f) * (0.8f + 0.4f * fbm(p * 0.05f, 3, 9u));
        return t;
    });
    canvas.fill(signAtlas.post, [](glm::vec2 p) {
        // The noise changes 20 times faster along y than along x, which draws it out into fibres
        // along x. Below, it also shifts the rings' phase by up to 12 radians, so that they waver
        // instead of running straight.
        const float grain = fbm(glm::vec2(p.x * 0.01f, p.y * 0.2f), 4, 11u);
        const float rings = 0.5f + 0.5f * std::sin(p.y * 0.4f + grain * 12.0f);
        Texel t;
        t.colour = glm::mix(glm::vec3(0.3f, 0.19f, 0.1f), glm::vec3(0.48f, 0.32f, 0.18f), rings * 0.6f + grain * 0.4f);
        t.height = 0.4f + 0.2f * rings;
        return t;
    });
    canvas.fill(signAtlas.lamp, [](glm::vec2) {
        Texel t;
        t.colour = glm::vec3(1.0f, 0.2f, 0.12f);
        t.glow = glm::vec3(1.0f, 0.12f, 0.06f);
        return t;
    });
    TextStyle title;
    title.pixelSize = 124;
    title.top = glm::vec3(0.08f);
    title.bottom = glm::vec3(0.02f);
    // The text must follow the board's fill, which would otherwise paint over it. Only the colour
    // layer is passed, so the letters neither rise from the board nor glow.
    drawText(canvas.colour, "ARENA LIMIT", {size * 0.5f, boardHeight * 0.4f}, title);
    TextStyle warning;
    warning.pixelSize = 60;
    warning.top = warning.bottom = glm::vec3(0.75f, 0.06f, 0.04f);
    drawText(canvas.colour, "TURN BACK OR EXPLODE", {size * 0.5f, boardHeight * 0.72f}, warning);
    writeTextureSet(folder, "sign", ".png",
                    TextureSet{std::move(canvas.colour), std::move(canvas.height), std::move(canvas.glow), 3.0f, false});
}

void writeArt(const std::filesystem::path& folder) {
    Canvas canvas(512, 512);
    canvas.fill(artAtlas.bronze, [](glm::vec2 p) {
        const float sheen = 0.5f + 0.5f * std::sin(p.y * 0.05f + 3.0f * fbm(p * 0.01f, 3, 13u));
        const float patina = smoothstep(0.55f, 0.7f, fbm(p * 0.02f, 4, 17u));
        Texel t;
        t.colour = glm::mix(glm::vec3(0.5f, 0.32f, 0.14f), glm::vec3(0.95f, 0.75f, 0.4f), sheen);
        t.colour = glm::mix(t.colour, glm::vec3(0.25f, 0.55f, 0.45f), patina * 0.8f);
        t.height = 0.5f + 0.1f * patina;
        // Tied to sheen, so the bright bands of the metal are also the ones that glow most.
        t.glow = glm::vec3(0.06f, 0.04f, 0.01f) * sheen;
        return t;
    });
    canvas.fill(artAtlas.stone, [](glm::vec2 p) {
        // Hashing whole pixel coordinates gives each pixel its own value, unlike the smooth cloud
        // noise. Only values above 0.93 add a light grain.
        const float speckle = hashUnit(static_cast<int>(p.x), static_cast<int>(p.y), 0, 19u);
        const float cloud = fbm(p * 0.02f, 4, 23u);
        Texel t;
        t.colour = glm::vec3(0.16f, 0.16f, 0.18f) * (0.7f + 0.6f * cloud) + glm::vec3(0.25f) * smoothstep(0.93f, 0.99f, speckle);
        t.height = 0.5f + 0.05f * cloud;
        return t;
    });
    for (int i = 0; i < 4; ++i) {
        // Entry 0 of kindPaints is skipped. Orb i takes entry i + 1, and artInstallation uses the
        // same i for the rectangle, so the order must match there.
        const glm::vec3 glow = kindPaints[static_cast<size_t>(i) + 1].glow;
        canvas.fill(artAtlas.orbs[i], [glow](glm::vec2 p) {
            Texel t;
            // Capped at 1 because a glow component may be larger; the glow layer below keeps the
            // uncapped value.
            t.colour = glm::min(glow * (0.85f + 0.15f * fbm(p * 0.05f, 2, 29u)), glm::vec3(1.0f));
            t.glow = glow * 0.9f;
            return t;
        });
    }
    writeTextureSet(folder, "art_installation", ".png",
                    TextureSet{std::move(canvas.colour), std::move(canvas.height), std::move(canvas.glow), 3.0f, false});
}

}  // namespace

void writeArenaTextures(const std::filesystem::path& folder) {
    writeSign(folder);
    writeArt(folder);
}

}  // namespace velkor::content
