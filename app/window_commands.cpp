/*
 * Holds the window and the screenshot queue between openWindowCommands and closeWindowCommands,
 * and forwards the player's commands to them. A screenshot is only requested on the key press; the
 * work happens in afterFrameDrawn.
 */
#include "app/window_commands.h"

#include "app/display_mode.h"
#include "core/game_state.h"
#include "app/screenshot.h"

#include <memory>

namespace velkor {

namespace {

GLFWwindow* commandWindow = nullptr;
std::unique_ptr<Screenshots> screenshots;

}  // namespace

void openWindowCommands(GLFWwindow* window, const std::filesystem::path& screenshotFolder) {
    commandWindow = window;
    screenshots = std::make_unique<Screenshots>(screenshotFolder);
}

void closeWindowCommands() {
    screenshots.reset();
    commandWindow = nullptr;
}

void toggleWindowFullscreen() {
    toggleFullscreen(commandWindow);
}

void takeScreenshot() {
    // Before opening and after closing, a request does nothing.
    if (screenshots != nullptr) {
        screenshots->request();
    }
}

void afterFrameDrawn() {
    if (screenshots != nullptr) {
        screenshots->afterFrame(windowWidth, windowHeight);
    }
}

}  // namespace velkor
