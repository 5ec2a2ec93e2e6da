#include "app/display_loss.h"

#include <X11/Xlib.h>

#include <cstdlib>
#include <iostream>

// GLFW's own declaration (glfw3native.h) comes with headers of X extensions the game does not use.
extern "C" Display* glfwGetX11Display();

namespace velkor {

namespace {

// Xlib calls this first, then the display's exit handler: it only keeps Xlib's own raw text
// off the console.
int sayNothing(Display*) {
    return 0;
}

}  // namespace

void DisplayLossExit::watch(GLFWwindow* window) {
    Display* display = glfwGetX11Display();
    if (window == nullptr || display == nullptr) {
        return;
    }
    XSetIOErrorHandler(sayNothing);
    XSetIOErrorExitHandler(
        display, [](Display*, void* self) { static_cast<DisplayLossExit*>(self)->end(); }, this);
}

void DisplayLossExit::end() {
    // Releasing may reach the lost display again (a driver that draws through it); the second
    // time, the process ends at once.
    if (!ending_) {
        ending_ = true;
        std::cerr << message << std::endl;
        release_();
    }
    std::cout.flush();
    std::cerr.flush();
    // Not std::exit: the libraries' exit handlers would talk to the display once more.
    std::_Exit(1);
}

}  // namespace velkor
