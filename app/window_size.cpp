/*
 * Asks GLFW for the size of the window whose context is current on the calling thread.
 */
#include "app/window_size.h"

#include "core/game_state.h"

#include <GLFW/glfw3.h>

namespace velkor {

WindowSize readWindowSize() {
    WindowSize size{windowWidth, windowHeight};
    if (GLFWwindow* window = glfwGetCurrentContext()) {
        glfwGetWindowSize(window, &size.width, &size.height);
    }
    return size;
}

}  // namespace velkor
