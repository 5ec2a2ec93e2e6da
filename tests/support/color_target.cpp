/*
 * Builds a square framebuffer with one texture attached and reads single pixels back from it; the
 * constructor leaves the framebuffer bound and the viewport set, so drawing can start at once.
 */
#include "tests/support/color_target.h"

#include <array>

namespace velkor::test {

ColorTarget::ColorTarget(int size) : size_(size), framebuffer_(gl::genFramebuffer()), color_(gl::genTexture()) {
    glBindTexture(GL_TEXTURE_2D, color_.get());
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size, size);
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_.get());
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_.get(), 0);
    glViewport(0, 0, size, size);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

// Unbinds before the members are destroyed, which happens after this body.
ColorTarget::~ColorTarget() { glBindFramebuffer(GL_FRAMEBUFFER, 0); }

glm::vec3 ColorTarget::pixel(int x, int y) const {
    std::array<unsigned char, 4> rgba{};
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_.get());
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Maps a byte of 255 to 1.0 and one of 51 to 0.2.
    return glm::vec3(rgba[0], rgba[1], rgba[2]) / 255.0f;
}

}  // namespace velkor::test
