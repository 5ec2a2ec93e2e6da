/*
 * Opens an invisible GLFW window, makes its context current on the calling thread and loads the GL
 * functions through GLEW, throwing std::runtime_error when a step fails.
 */
#include "tests/support/gl_context.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <stdexcept>

namespace velkor::test {

GlContext::GlContext(int width, int height) {
    if (glfwInit() != GLFW_TRUE) {
        throw std::runtime_error("glfwInit failed (is DISPLAY set? run under xvfb-run -s \"-noreset\")");
    }
    // Hints affect only windows created after them.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 4);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 5);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_DEPTH_BITS, 24);
    glfwWindowHint(GLFW_STENCIL_BITS, 8);
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    window_ = glfwCreateWindow(width, height, "Velkor test", nullptr, nullptr);
    if (window_ == nullptr) {
        // A constructor that throws gets no destructor call, so GLFW is shut down here.
        glfwTerminate();
        throw std::runtime_error("could not create a GL 4.5 core window");
    }
    glfwMakeContextCurrent(window_);
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) {
        throw std::runtime_error("glewInit failed");
    }
    // glewInit can leave an error flag set in a core context; reading it keeps it out of later
    // checks.
    glGetError();
}

GlContext::~GlContext() {
    glfwDestroyWindow(window_);
    glfwTerminate();
}

}  // namespace velkor::test
