#pragma once

#include "mesh.h"

#include <array>

namespace velkor::content {

// Where each surface of the tank's hull, turret and barrel finds its paint in the shared
// 1024 x 1024 tank picture. Models and the painter both read this table.
struct TankAtlas {
    UvRect armour{{0.0f, 0.0f}, {0.75f, 0.75f}};
    UvRect steel{{0.75f, 0.0f}, {1.0f, 0.25f}};
    UvRect rubber{{0.75f, 0.25f}, {1.0f, 0.5f}};
    UvRect lens{{0.75f, 0.5f}, {1.0f, 0.625f}};
    UvRect stripe{{0.75f, 0.625f}, {1.0f, 0.75f}};
    UvRect grille{{0.0f, 0.75f}, {0.375f, 1.0f}};
    UvRect exhaust{{0.375f, 0.75f}, {0.75f, 1.0f}};
    UvRect hatch{{0.75f, 0.75f}, {1.0f, 1.0f}};
    // Texture units per metre of armour: the 4.3 m half-width of the armour rectangle spans
    // the whole tank from its centre.
    float armourScale = 0.375f / 4.3f;
};

inline const TankAtlas tankAtlas{};

// The road wheel's 512 x 512 picture: the painted face seen from the side (mapped flat, 0.62 m
// from the centre to the rectangle's edge), the tyre's running surface, and bare steel.
struct WheelAtlas {
    UvRect disc{{0.0f, 0.0f}, {0.75f, 0.75f}};
    UvRect tyre{{0.0f, 0.75f}, {0.75f, 1.0f}};
    UvRect bolt{{0.75f, 0.0f}, {1.0f, 0.25f}};
    float discScale = 0.375f / 0.62f;
};

inline const WheelAtlas wheelAtlas{};

// The paint of one tank look. Index 0 is the neutral look, 1 to 4 the kinds scissors (red),
// rock (green), paper (blue) and duck (yellow): the game selects a look by kind value.
struct KindPaint {
    glm::vec3 base;
    glm::vec3 dark;
    glm::vec3 light;
    glm::vec3 glow;
};

inline const std::array<KindPaint, 5> kindPaints{{
    {{0.42f, 0.44f, 0.31f}, {0.26f, 0.28f, 0.19f}, {0.57f, 0.55f, 0.42f}, {0.85f, 0.80f, 0.55f}},
    {{0.68f, 0.14f, 0.11f}, {0.40f, 0.07f, 0.06f}, {0.84f, 0.33f, 0.26f}, {1.00f, 0.22f, 0.16f}},
    {{0.22f, 0.54f, 0.19f}, {0.11f, 0.32f, 0.10f}, {0.44f, 0.70f, 0.33f}, {0.30f, 1.00f, 0.28f}},
    {{0.16f, 0.34f, 0.72f}, {0.08f, 0.17f, 0.44f}, {0.40f, 0.56f, 0.88f}, {0.30f, 0.48f, 1.00f}},
    {{0.92f, 0.76f, 0.10f}, {0.68f, 0.50f, 0.05f}, {0.99f, 0.90f, 0.42f}, {1.00f, 0.88f, 0.15f}},
}};

}  // namespace velkor::content
