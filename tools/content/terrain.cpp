#include "terrain.h"

#include "noise.h"
#include "paint.h"
#include "terrain_shape.h"
#include "texture_set.h"

#include <cmath>

namespace velkor::content {

namespace {

constexpr int groundSize = 1024;

// Tropical grass with dry tufts, bare sandy earth and pebbles; every noise wraps at the picture's
// border because the game repeats it a hundred times across the arena.
Texel groundTexel(glm::vec2 p) {
    const glm::vec2 q = p / static_cast<float>(groundSize);
    const float lush = fbm(q * 4.0f, 4, 101u, 4);
    const float dry = smoothstep(0.56f, 0.68f, fbm(q * 3.0f + 0.3f, 4, 103u, 3));
    const float bare = smoothstep(0.6f, 0.7f, fbm(q * 2.0f + 0.7f, 5, 107u, 2));
    const float blades = fbm(q * 128.0f, 2, 109u, 128);
    const float fine = fbm(q * 256.0f, 1, 113u, 256);
    const float pebble = smoothstep(0.16f, 0.09f, cellDistance(q * 48.0f, 127u, 48)) * bare;
    Texel t;
    glm::vec3 grass = glm::mix(glm::vec3(0.2f, 0.36f, 0.08f), glm::vec3(0.36f, 0.52f, 0.14f), lush);
    grass *= 0.75f + 0.5f * blades;
    grass = glm::mix(grass, glm::vec3(0.55f, 0.52f, 0.26f) * (0.8f + 0.4f * blades), dry * 0.8f);
    const glm::vec3 earth = glm::mix(glm::vec3(0.46f, 0.38f, 0.26f), glm::vec3(0.62f, 0.55f, 0.4f), fine);
    t.colour = glm::mix(grass, earth, bare);
    t.colour = glm::mix(t.colour, glm::vec3(0.52f, 0.5f, 0.47f) * (0.8f + 0.3f * fine), pebble);
    t.height = glm::mix(0.45f + 0.35f * blades, 0.3f + 0.15f * fine, bare) + 0.35f * pebble;
    return t;
}

}  // namespace

Image heightmapImage() {
    const int n = heightmapResolution;
    Image image(n, n, 1);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const float h = designedGroundHeight(heightmapColumnX(j), heightmapRowZ(i));
            const float level = std::round(h / terrainMaxHeight * 255.0f) / 255.0f;
            image.setValue(j, n - 1 - i, level);
        }
    }
    return image;
}

void writeTerrain(const std::filesystem::path& folder) {
    writeImage(folder / "heightmap.png", heightmapImage());
    Canvas canvas(groundSize, groundSize);
    canvas.fill({{0.0f, 0.0f}, {1.0f, 1.0f}}, groundTexel);
    writeTextureSet(folder, "ground12", ".jpg",
                    TextureSet{std::move(canvas.colour), std::move(canvas.height), Image(), 2.5f, true});
}

}  // namespace velkor::content
