/*
 * Plain arithmetic with no OpenGL calls: a seeded set of sample vectors with z from 0 to 1, and
 * the number of groups a dispatch needs.
 */
#include "render/post_processing_math.h"

#include <algorithm>
#include <random>

namespace velkor {

std::array<glm::vec4, 32> makeSsaoKernel() {
    std::mt19937 generator(42);
    std::uniform_real_distribution<float> distribution(-1.0f, 1.0f);
    std::array<glm::vec4, 32> kernel{};
    for (int i = 0; i < static_cast<int>(kernel.size()); ++i) {
        const float x = distribution(generator);
        const float y = distribution(generator);
        const float z = (distribution(generator) + 1.0f) * 0.5f;
        glm::vec3 sample = glm::normalize(glm::vec3(x, y, z));
        sample *= (distribution(generator) + 1.0f) * 0.5f;
        // Later samples lie farther out, so most of them test the close neighbourhood.
        const float fraction = static_cast<float>(i) * 0.03125f;
        // The factor runs from 0.1 at i = 0 to about 0.94 at i = 31.
        sample *= 0.1f + 0.9f * fraction * fraction;
        kernel[i] = glm::vec4(sample, 1.0f);
    }
    return kernel;
}

GroupCounts groupsCovering(glm::ivec2 region, int localSize) {
    // Rounds up: with a localSize of 8, a length of 17 gives (17 + 7) / 8 = 3 groups, and a
    // negative length counts as 0.
    const auto cover = [localSize](int length) { return (std::max(length, 0) + localSize - 1) / localSize; };
    return {cover(region.x), cover(region.y)};
}

}  // namespace velkor
