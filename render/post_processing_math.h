#pragma once
// The numbers the post-processing passes are built on: the occlusion kernel and the work groups.

#include <glm/glm.hpp>

#include <array>

namespace velkor {

// The 32 SSAO sample vectors (MT19937 seeded with 42); the same on every run.
std::array<glm::vec4, 32> makeSsaoKernel();

struct GroupCounts {
    int x;
    int y;
};
// Work groups over the window for a tile size (16 for SSAO and bloom, 32 for the bloom blur).
GroupCounts computeGroups(int windowWidth, int windowHeight, int tile);

}  // namespace velkor
