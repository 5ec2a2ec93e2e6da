#pragma once

#include "image.h"
#include "mesh.h"

#include <functional>

namespace velkor::content {

// What one texel of a material carries before it is split into the four pictures.
struct Texel {
    glm::vec3 colour{0.5f};
    float height = 0.5f;
    glm::vec3 glow{0.0f};
};

// A material's pictures painted together so that colour, relief and glow stay in register.
struct Canvas {
    Image colour;
    Image height;
    Image glow;

    Canvas(int width, int height);
    // Calls paint for every texel of the rectangle with the texel's position in pixels,
    // measured from the rectangle's top-left corner.
    void fill(const UvRect& rect, const std::function<Texel(glm::vec2 pixel)>& paint);
    void set(int x, int y, const Texel& texel);
};

// Distance from point p to the segment a-b.
float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b);

}  // namespace velkor::content
