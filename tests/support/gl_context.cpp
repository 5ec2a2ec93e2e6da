#include "tests/support/gl_context.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace velkor::test {

GlContext::GlContext(int width, int height) {
    // Under a busy Xvfb the display now and then refuses one connection; a moment later it
    // takes it again.
    bool initialised = glfwInit() == GLFW_TRUE;
    for (int attempt = 0; attempt < 5 && !initialised; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        initialised = glfwInit() == GLFW_TRUE;
    }
    if (!initialised) {
        throw std::runtime_error("glfwInit failed (is DISPLAY set? run under xvfb-run)");
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(width, height, "Velkor test", nullptr, nullptr);
    if (window_ == nullptr) {
        glfwTerminate();
        throw std::runtime_error("could not create a GL 4.5 core window");
    }
    glfwMakeContextCurrent(window_);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        throw std::runtime_error("glewInit failed");
    }
    glGetError();
}

GlContext::~GlContext() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

}  // namespace velkor::test
