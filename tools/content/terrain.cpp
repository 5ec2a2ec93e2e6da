#include "terrain.h"

#include "noise.h"
#include "paint.h"
#include "terrain_shape.h"
#include "texture_set.h"

#include <cmath>

namespace velkor::content {

namespace {

constexpr int groundSize = 1024;

// Tropical grass with dry tufts and specks of bare earth. The game repeats the picture every
// 4.3 m, a hundred times across the arena, so nothing in it may stand out on its own: the
// variation is fine-grained and every noise wraps at the picture's border.
Texel groundTexel(glm::vec2 p) {
    const glm::vec2 q = p / static_cast<float>(groundSize);
    const float lush = fbm(q * 16.0f, 4, 101u, 16);
    const float dry = smoothstep(0.55f, 0.75f, fbm(q * 24.0f + 0.3f, 3, 103u, 24));
    const float earth = smoothstep(0.62f, 0.72f, fbm(q * 40.0f + 0.7f, 3, 107u, 40));
    const float blades = fbm(q * 256.0f, 2, 109u, 256);
    const float tufts = fbm(q * 96.0f, 2, 113u, 96);
    Texel t;
    glm::vec3 grass = glm::mix(glm::vec3(0.23f, 0.39f, 0.09f), glm::vec3(0.34f, 0.5f, 0.13f), lush);
    grass *= 0.72f + 0.38f * blades + 0.15f * tufts;
    grass = glm::mix(grass, glm::vec3(0.5f, 0.5f, 0.24f) * (0.8f + 0.4f * blades), dry * 0.45f);
    t.colour = glm::mix(grass, glm::vec3(0.45f, 0.38f, 0.26f) * (0.85f + 0.3f * blades), earth * 0.6f);
    t.height = 0.3f + 0.4f * blades + 0.25f * tufts - 0.15f * earth;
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
