#pragma once
namespace velkor {

struct WindowSize {
    int width;
    int height;
};

// The size of the current window as GLFW reports it now (the size globals without a window).
WindowSize readWindowSize();

}  // namespace velkor
