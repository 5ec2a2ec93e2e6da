#pragma once
// What the player does to the window itself: fullscreen and back (Alt+Enter) and screenshots
// (PrintScreen), read back later in a frame's life. The window's owner (the game loop) opens
// and closes this.

#include <filesystem>

struct GLFWwindow;

namespace velkor {

// After the GL context is current. Screenshots are saved in `screenshotFolder`.
void openWindowCommands(GLFWwindow* window, const std::filesystem::path& screenshotFolder);
// Before the context goes: finishes screenshots in flight.
void closeWindowCommands();

// Alt+Enter: fullscreen on the primary monitor, or back to the window as it was.
void toggleWindowFullscreen();

// Saves the next finished frame as a PNG in the screenshot folder.
void takeScreenshot();

// After a frame is drawn and before buffers swap.
void afterFrameDrawn();

}  // namespace velkor
