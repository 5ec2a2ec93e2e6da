/*
 * Opens the game's window and switches it between windowed and fullscreen. Both functions share
 * one saved placement: opening in fullscreen stores a centred one, and each later switch to
 * fullscreen stores where the window was. Leaving fullscreen reads it back.
 */
#include "app/display_mode.h"

#include "core/game_state.h"

#include <GLFW/glfw3.h>

#include <iostream>

namespace velkor {

namespace {

// Where the window goes when it leaves fullscreen.
WindowPlacement windowed;

const char* const title = "Velkor";

void printSize(const char* mode, int width, int height) {
    std::cout << mode << ": " << width << " x " << height << std::endl;
}

// Only useful while the window is not fullscreen; otherwise the saved placement would be the
// monitor's.
void rememberPlacement(GLFWwindow* window) {
    glfwGetWindowPos(window, &windowed.x, &windowed.y);
    glfwGetWindowSize(window, &windowed.width, &windowed.height);
}

}  // namespace

// Each axis is handled on its own: 1024 x 768 on 1920 x 1080 gives x = 448 and y = 156, and an
// axis that does not fit starts at 0.
WindowPlacement centredPlacement(int monitorWidth, int monitorHeight, int width, int height) {
    const int x = monitorWidth > width ? (monitorWidth - width) / 2 : 0;
    const int y = monitorHeight > height ? (monitorHeight - height) / 2 : 0;
    return {x, y, width, height};
}

GLFWwindow* openGameWindow(int width, int height, bool fullscreen) {
    windowed = {0, 0, width, height};
    GLFWmonitor* monitor = fullscreen ? glfwGetPrimaryMonitor() : nullptr;
    // The mode is null both when fullscreen was not asked for and when no monitor was found, so
    // the test after creation covers both. GLFW owns the mode, so it is not freed.
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (fullscreen && mode == nullptr) {
        std::cout << "No monitor to fill: playing in a window" << std::endl;
    }
    GLFWwindow* window = glfwCreateWindow(width, height, title, nullptr, nullptr);
    if (window == nullptr || mode == nullptr) {
        return window;
    }
    // Opened as a window first and then switched, exactly as Alt+Enter does: a window made
    // fullscreen from the start does not show its picture right once it becomes a window.
    windowed = centredPlacement(mode->width, mode->height, width, height);
    glfwSetWindowPos(window, windowed.x, windowed.y);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    // The window now has the monitor's size, not the requested one, so the shared size must
    // follow.
    windowWidth = mode->width;
    windowHeight = mode->height;
    printSize("Fullscreen", windowWidth, windowHeight);
    return window;
}

void toggleFullscreen(GLFWwindow* window) {
    if (window == nullptr) {
        return;
    }
    // GLFW reports a monitor only for a fullscreen window, so no separate flag is needed that
    // could drift from the real state.
    if (glfwGetWindowMonitor(window) != nullptr) {
        glfwSetWindowMonitor(window, nullptr, windowed.x, windowed.y, windowed.width, windowed.height, GLFW_DONT_CARE);
        printSize("Windowed", windowed.width, windowed.height);
        return;
    }
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) {
        std::cout << "No monitor to fill: staying in a window" << std::endl;
        return;
    }
    // Must come before the switch, after which GLFW would report the fullscreen position and size.
    rememberPlacement(window);
    glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    printSize("Fullscreen", mode->width, mode->height);
}

}  // namespace velkor
