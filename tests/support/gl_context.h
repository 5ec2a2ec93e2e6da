#pragma once
// A hidden window with an OpenGL 4.5 core context for tests that need GL (run under Xvfb).

struct GLFWwindow;

namespace velkor::test {

class GlContext {
public:
    GlContext(int width = 256, int height = 256);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    GLFWwindow* window() const { return window_; }

private:
    GLFWwindow* window_ = nullptr;
};

}  // namespace velkor::test
