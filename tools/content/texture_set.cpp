/*
 * Derives a material's companion pictures and writes them beside its diffuse picture under a
 * shared base name. writeTextureSet feeds the same height picture to normalMapFromHeight and
 * toRgb, so normals and bump describe one relief, and an empty glow picture is skipped.
 */
#include "texture_set.h"

namespace velkor::content {

namespace {

int clampOrWrap(int v, int size, bool tiles) {
    if (tiles) {
        // A remainder keeps the sign of the dividend, so size is added before the second one: -1
        // with size 1024 becomes 1023, the opposite border.
        return (v % size + size) % size;
    }
    return v < 0 ? 0 : (v >= size ? size - 1 : v);
}

}  // namespace

Image normalMapFromHeight(const Image& height, float strength, bool tiles) {
    Image normals(height.width, height.height, 3);
    for (int y = 0; y < height.height; ++y) {
        for (int x = 0; x < height.width; ++x) {
            auto h = [&](int dx, int dy) {
                return height.value(clampOrWrap(x + dx, height.width, tiles),
                                    clampOrWrap(y + dy, height.height, tiles));
            };
            const float dx = (h(1, 0) - h(-1, 0)) * 0.5f;
            // Rows run downwards in the picture while +y of the normal points up.
            const float dyUp = (h(0, -1) - h(0, 1)) * 0.5f;
            // The normal leans away from the rise: heights 0.4 on the left and 0.6 on the right
            // give dx 0.1, and strength 2.5 makes x -0.25 before normalising.
            const glm::vec3 n = glm::normalize(glm::vec3(-dx * strength, -dyUp * strength, 1.0f));
            normals.setRgb(x, y, n * 0.5f + 0.5f);
        }
    }
    return normals;
}

Image toRgb(const Image& grey) {
    Image rgb(grey.width, grey.height, 3);
    for (int y = 0; y < grey.height; ++y) {
        for (int x = 0; x < grey.width; ++x) {
            rgb.setRgb(x, y, glm::vec3(grey.value(x, y)));
        }
    }
    return rgb;
}

void writeTextureSet(const std::filesystem::path& folder, const std::string& name,
                     const std::string& extension, const TextureSet& set) {
    writeImage(folder / (name + extension), set.diffuse);
    writeImage(folder / (name + "n" + extension),
               normalMapFromHeight(set.height, set.normalStrength, set.tiles));
    if (set.glow.width > 0) {
        writeImage(folder / (name + "b" + extension), set.glow);
    }
    writeImage(folder / (name + "bump" + extension), toRgb(set.height));
}

}  // namespace velkor::content
