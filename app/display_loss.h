#pragma once
// When the connection to the display breaks (the window destroyed from outside with xkill, the
// X server gone), Xlib prints a raw "XIO: fatal IO error" and ends the process there, without
// the game's shutdown. While watched, that ends the game with one clear line instead, after
// `release` has closed what must be closed (the recording, the sound device), with status 1.

struct GLFWwindow;

namespace velkor {

class DisplayLossExit {
public:
    // `release` may not use GL or the window: they went with the display.
    explicit DisplayLossExit(void (*release)()) : release_(release) {}
    DisplayLossExit(const DisplayLossExit&) = delete;
    DisplayLossExit& operator=(const DisplayLossExit&) = delete;

    // Watches the connection `window` is drawn through; nothing when it is not an X11 window.
    // This object must outlive the connection (until glfwTerminate).
    void watch(GLFWwindow* window);

    static constexpr const char* message =
        "ERROR: The connection to the display was lost (the window was destroyed from outside, or the X server "
        "ended).";

private:
    [[noreturn]] void end();

    void (*release_)();
    bool ending_ = false;
};

}  // namespace velkor
