#pragma once

#include "mesh.h"

namespace velkor::content {

// Rectangles of the four item pictures (512 x 512 each; the paper's is the page itself).
struct ScissorsAtlas {
    UvRect blade{{0.0f, 0.0f}, {0.5f, 1.0f}};
    UvRect handle{{0.5f, 0.0f}, {1.0f, 0.5f}};
    UvRect screw{{0.5f, 0.5f}, {1.0f, 1.0f}};
};

struct RockAtlas {
    UvRect stone{{0.0f, 0.0f}, {0.75f, 1.0f}};
    UvRect crystal{{0.75f, 0.0f}, {1.0f, 1.0f}};
    float stoneScale = 0.11f;  // texture units per metre
};

struct PaperAtlas {
    UvRect page{{0.0f, 0.0f}, {1.0f, 1.0f}};
    UvRect edge{{0.02f, 0.96f}, {0.06f, 0.99f}};  // blank paper below the last line
};

struct DuckAtlas {
    UvRect body{{0.0f, 0.0f}, {0.5f, 0.5f}};
    UvRect beak{{0.5f, 0.0f}, {1.0f, 0.5f}};
    UvRect eye{{0.0f, 0.5f}, {0.5f, 1.0f}};
    UvRect shine{{0.5f, 0.5f}, {1.0f, 1.0f}};
};

inline const ScissorsAtlas scissorsAtlas{};
inline const RockAtlas rockAtlas{};
inline const PaperAtlas paperAtlas{};
inline const DuckAtlas duckAtlas{};

}  // namespace velkor::content
