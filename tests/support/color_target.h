#pragma once
// A small off-screen RGBA8 colour target (no depth), bound and cleared to black on creation,
// whose pixels tests read back.

#include "render/gl_handle.h"

#include <glm/glm.hpp>

namespace velkor::test {

class ColorTarget {
public:
    explicit ColorTarget(int size);
    ~ColorTarget();
    ColorTarget(const ColorTarget&) = delete;
    ColorTarget& operator=(const ColorTarget&) = delete;

    int size() const { return size_; }
    // The colour at (x, y) from the bottom left, each channel 0..1.
    glm::vec3 pixel(int x, int y) const;

private:
    int size_;
    gl::Framebuffer framebuffer_;
    gl::Texture color_;
};

}  // namespace velkor::test
