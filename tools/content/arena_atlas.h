#pragma once

#include "mesh.h"

namespace velkor::content {

// The boundary sign's 1024 x 1024 picture: the board's face, its frame and post.
struct SignAtlas {
    UvRect board{{0.0f, 0.0f}, {1.0f, 0.4f}};
    UvRect frame{{0.0f, 0.45f}, {0.5f, 0.7f}};
    UvRect post{{0.0f, 0.75f}, {1.0f, 1.0f}};
    UvRect lamp{{0.55f, 0.45f}, {1.0f, 0.7f}};
};

// The sculpture's 512 x 512 picture: bronze, stone and the four kind colours.
struct ArtAtlas {
    UvRect bronze{{0.0f, 0.0f}, {0.5f, 1.0f}};
    UvRect stone{{0.5f, 0.0f}, {1.0f, 0.5f}};
    UvRect orbs[4] = {{{0.5f, 0.5f}, {0.75f, 0.75f}},
                      {{0.75f, 0.5f}, {1.0f, 0.75f}},
                      {{0.5f, 0.75f}, {0.75f, 1.0f}},
                      {{0.75f, 0.75f}, {1.0f, 1.0f}}};
};

inline const SignAtlas signAtlas{};
inline const ArtAtlas artAtlas{};

}  // namespace velkor::content
