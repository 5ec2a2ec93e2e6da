#pragma once
// Windowed or fullscreen on the primary monitor at its current mode (--fullscreen, Alt+Enter).
// Going back to a window restores its size and place from before.

struct GLFWwindow;

namespace velkor {

struct WindowPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// A window of the given size centred on a monitor of the given size (at the monitor's origin
// when it does not fit).
WindowPlacement centredPlacement(int monitorWidth, int monitorHeight, int width, int height);

// Opens the game's window: fullscreen on the primary monitor when asked and possible (the
// window of `width` x `height` is then what Alt+Enter goes back to), else a window of that size.
// Sets windowWidth and windowHeight to the size it got. Nothing when GLFW gives no window.
GLFWwindow* openGameWindow(int width, int height, bool fullscreen);

// Alt+Enter: fullscreen to window or window to fullscreen, with a console line.
void toggleFullscreen(GLFWwindow* window);

}  // namespace velkor
