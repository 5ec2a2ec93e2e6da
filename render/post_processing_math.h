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
// The fewest work groups of `tile` x `tile` texels that cover a region (a pass whose invocations
// walk their group's texels in strides). A software rasteriser pays for every group it starts,
// so the passes that work on one viewport's part of an image start no more than they need.
GroupCounts groupsCovering(glm::ivec2 region, int tile);

}  // namespace velkor
